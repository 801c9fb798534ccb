/*
 * Lets the user pick a due day on three scrolling columns and sends it with the time of day it had
 * before. A row change in DayWheel is turned into a valid date, the columns are refilled to fit
 * it, and the callback passes it to DateModalContent, which updates chosen_ and the line above the
 * wheel. Pressing the button formats chosen_, lets the confirm function turn it into an edit
 * request and passes that to the base class's send.
 */
#include "features/task_management/view/widget/modal/modal_content/date_modal_content.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include "ui_kit/widgets/bidi_text.h"
#include "features/task_management/view/widget/task_button.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/theme_follower.h"

// A start value before the first allowed day is raised to it, so the columns have a row for its
// month and day.
DayWheel::DayWheel(QDate first, QDate value, std::function<void(QDate)> onChange, QWidget* parent)
    : QWidget(parent), first_(first), value_(std::max(first, value)), onChange_(std::move(onChange)) {
    setObjectName(QStringLiteral("dayWheel"));
    setFixedHeight(220);
    setLayoutDirection(Qt::LeftToRight);  // year, month, day read as a date in both languages
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (int i = 0; i < 3; ++i) {
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("wheelColumn%1").arg(i));
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);  // rows snap into place
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setFrameShape(QFrame::NoFrame);
        connect(list, &QListWidget::currentRowChanged, this, [this, i](int row) {
            // Clearing and refilling a list also emits currentRowChanged. Without the filling_
            // test those signals would be read as picks and start another refill; row is -1 when
            // the list has no current row.
            if (filling_ || row < 0) return;
            const int picked = columns_[i]->item(row)->data(Qt::UserRole).toInt();
            int y = value_.year(), m = value_.month(), d = value_.day();
            if (i == 0) y = picked;
            if (i == 1) m = picked;
            if (i == 2) d = picked;
            // The day is cut to the new month's length before the date is built: from 2025-01-31,
            // picking month 2 gives 2025-02-28 rather than an invalid date.
            d = std::min(d, QDate(y, m, 1).daysInMonth());
            setValue(QDate(y, m, d));
            if (onChange_) onChange_(value_);
        });
        row->addWidget(list, 1);
        columns_[i] = list;
    }
    fill();
}

void DayWheel::setValue(QDate value) {
    // A pick can still land before the first day: with first_ 2025-03-15 and value 2026-01-10,
    // picking 2025 gives 2025-01-10, which becomes 2025-03-15.
    value_ = std::max(first_, value);
    fill();
}

void DayWheel::fill() {
    filling_ = true;
    auto put = [](QListWidget* list, int from, int to, int selected) {
        list->clear();
        for (int v = from; v <= to; ++v) {
            // Giving the list as parent appends the item and makes the list its owner. The label
            // is padded to two digits, so 3 shows as 03, while the number itself is read back from
            // UserRole.
            auto* item = new QListWidgetItem(QString::number(v).rightJustified(2, QLatin1Char('0')), list);
            item->setData(Qt::UserRole, v);
            item->setTextAlignment(Qt::AlignCenter);
            if (v == selected) list->setCurrentItem(item);
        }
        if (list->currentItem()) list->scrollToItem(list->currentItem(), QAbstractItemView::PositionAtCenter);
    };
    put(columns_[0], first_.year(), first_.year() + 1, value_.year());
    // The lower bounds apply only at the start of the range. With first_ 2025-03-15, the value
    // 2025-03-20 offers months 3 to 12 and days 15 to 31, 2025-04-02 offers days 1 to 30, and a
    // value in 2026 offers months from 1.
    const bool firstYear = value_.year() == first_.year();
    put(columns_[1], firstYear ? first_.month() : 1, 12, value_.month());
    const bool firstMonth = firstYear && value_.month() == first_.month();
    put(columns_[2], firstMonth ? first_.day() : 1, value_.daysInMonth(), value_.day());
    filling_ = false;
}

DateModalContent::DateModalContent(TasksBloc& bloc, const QString& title, std::optional<QDateTime> dueDate,
                                   QDateTime now, Confirm confirm, QWidget* parent)
    : ModificationContent(bloc, title, QStringLiteral("calendar"), parent),
      confirm_(std::move(confirm)),
      // Due dates are kept in UTC: the wheel, the line and the text sent are the user's local time.
      chosen_((dueDate ? *dueDate : now).toLocalTime()) {
    setObjectName(QStringLiteral("dateModalContent"));
    const QDate today = now.toLocalTime().date();
    // An overdue date stays selectable: due on 1 March with today 10 March, the wheel starts at 1
    // March. Otherwise it starts today, since DayWheel would raise the old date.
    const QDate first = dueDate ? std::min(today, chosen_.date()) : today;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    dateLine_ = new KitText(QString(), TextRole::titleMedium, body);
    dateLine_->setObjectName(QStringLiteral("dateLine"));
    dateLine_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(dateLine_);
    wheel_ = new DayWheel(first, chosen_.date(), [this](QDate day) {
        // Only the date part changes, so a task due at 14:30 is still due at 14:30 on the new day.
        chosen_.setDate(day);
        dateLine_->setText(bidi::ltr(chosen_.toString(QStringLiteral("yyyy-MM-dd"))));
    }, body);
    column->addWidget(wheel_);
    send_ = taskButton(true, [this] { press(); });
    send_->setObjectName(QStringLiteral("dateSend"));
    setBody(body, send_);
    ThemeFollower::install(this, [this] { retranslate(); });
}

void DateModalContent::retranslate() {
    dateLine_->setText(bidi::ltr(chosen_.toString(QStringLiteral("yyyy-MM-dd"))));
    send_->setLabel(ctx::tr2(this, QStringLiteral("Send"), QStringLiteral("إرسال")));
}

void DateModalContent::press() {
    if (isBusy() || !confirm_) return;
    send(confirm_(chosen_.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
}

void DateModalContent::onBusy(bool busy) { send_->setLoading(busy); }
