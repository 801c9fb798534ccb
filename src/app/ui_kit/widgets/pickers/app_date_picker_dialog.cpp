/*
 * Lets the user pick one date or a range and reports the outcome once through onClosed. The
 * constructor builds the fixed frame, and render() then pushes the current state into the pills
 * and the calendar. Taps, year picks and Clear change that state and call render() again. The body
 * shows either the month calendar or the year grid. Confirm, the close button and a press on the
 * barrier all end in finish(). The dialog does not remove itself: showIn() wraps the callback to
 * dispose of its layer, while other owners do this themselves.
 */
#include "ui_kit/widgets/pickers/app_date_picker_dialog.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "ui_kit/widgets/scopes/widget_clock.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/range_pill.h"
#include "ui_kit/widgets/pickers/month_calendar.h"
#include "ui_kit/widgets/pickers/year_grid.h"

namespace {
// The round close button of the header: 28 across on the high surface container.
class CloseCircle : public QWidget {
public:
    CloseCircle(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("datePickerClose"));
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        p.setPen(Qt::NoPen);
        p.setBrush(s.surfaceContainerHigh);
        p.drawEllipse(rect());
        KitIcons::paint(p, QRectF(6.5, 6.5, 15, 15), QStringLiteral("x"), s.outline);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // A release outside the circle does nothing, so a press can be cancelled by sliding off.
        if (rect().contains(e->position().toPoint()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};

// The dimmed layer behind a shown picker; a press on it closes the picker.
class Barrier : public QWidget {
public:
    explicit Barrier(QWidget* window) : QWidget(window) { setGeometry(window->rect()); }
    void setOnPress(std::function<void()> onPress) { onPress_ = std::move(onPress); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 90)); }
    void mousePressEvent(QMouseEvent* e) override {
        // A press that the dialog leaves unhandled travels up to this parent widget. childAt()
        // then finds the dialog at that point, so just presses on the bare layer close the picker.
        if (childAt(e->position().toPoint()) == nullptr && onPress_) onPress_();
    }

private:
    std::function<void()> onPress_;
};
}  // namespace

AppDatePickerDialog::AppDatePickerDialog(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("appDatePickerDialog"));
    Clock& clock = widgetClock(parent, options_.clock);
    const QDateTime now = clock.now().toLocalTime();
    today_ = now.date();
    firstDay_ = QDate(2020, 1, 1);
    // 31536000 seconds are 365 days: from 10 January 2024 the last day is 9 January 2025, as 2024
    // is a leap year.
    lastDay_ = now.addSecs(31536000).date();
    if (options_.mode == AppDateMode::single) selected_ = options_.initialStart;
    // Also set in single mode, where confirm() reads selected_ instead.
    start_ = options_.initialStart;
    end_ = options_.initialEnd;
    // The focused day decides the month first shown, and later the month kept when a year is
    // picked.
    focused_ = options_.initialStart.value_or(today_);

    // An embedded picker gets no width, shadow or background of its own; those belong to its host.
    if (!options_.embedded) {
        setFixedWidth(400);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(60);
        shadow->setOffset(0, 24);
        const QColor themed = ctx::colorScheme(parent).shadow;
        // A theme without a valid shadow colour falls back to black.
        shadow->setColor(withAlpha(themed.isValid() ? themed : QColor(Qt::black), 0.2));
        setGraphicsEffect(shadow);
    }
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(options_.embedded ? QMargins(20, 4, 20, 20) : QMargins(20, 20, 20, 20));
    column_->setSpacing(0);
    // Keeps the dialog from being smaller than its contents need, also after the year grid
    // replaces the calendar.
    column_->setSizeConstraint(QLayout::SetMinimumSize);
    auto* header = new QHBoxLayout;
    auto* titleText = new KitText(title(), TextRole::titleSmall, this);
    titleText->setObjectName(QStringLiteral("datePickerTitle"));
    titleText->setWeight(800);
    header->addWidget(titleText, 1);
    header->addWidget(new CloseCircle([this] { close(); }, this));
    column_->addLayout(header);
    // Single mode creates no pill row, and render() tests pills_ for that.
    if (options_.mode == AppDateMode::range) {
        column_->addSpacing(12);
        pillsRow_ = new QWidget(this);
        pills_ = new QHBoxLayout(pillsRow_);
        pills_->setContentsMargins(0, 0, 0, 0);
        pills_->setSpacing(0);
        column_->addWidget(pillsRow_);
    }
    column_->addSpacing(12);
    // Holds the calendar and, while it is open, the year grid.
    body_ = new QWidget(this);
    body_->setLayout(new QVBoxLayout);
    body_->layout()->setContentsMargins(0, 0, 0, 0);
    column_->addWidget(body_);
    column_->addSpacing(16);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    auto* clearButton = new AppActionButton(ctx::tr2(this, QStringLiteral("Clear"), QStringLiteral("مسح")),
                                            [this] { clear(); },
                                            AppActionButton::Options{.icon = QStringLiteral("filter"),
                                                                     .filled = true,
                                                                     .style = AppButtonStyles::secondaryStyle(),
                                                                     .isLoading = false,
                                                                     .enabled = true,
                                                                     .iconColor = {}},
                                            this);
    clearButton->setObjectName(QStringLiteral("datePickerClear"));
    auto* confirmButton = new AppActionButton(ctx::tr2(this, QStringLiteral("Confirm"), QStringLiteral("تأكيد")),
                                              [this] { confirm(); },
                                              AppActionButton::Options{.icon = {},
                                                                       .filled = true,
                                                                       .style = AppButtonStyles::primaryStyle(),
                                                                       .isLoading = false,
                                                                       .enabled = true,
                                                                       .iconColor = {}},
                                              this);
    confirmButton->setObjectName(QStringLiteral("datePickerConfirm"));
    actions->addWidget(clearButton, 1);
    actions->addWidget(confirmButton, 1);
    column_->addLayout(actions);
    // Has to come last: the first render() creates the calendar inside body_ and fills the pill
    // row.
    render();
}

// Shows the picker centred on a dimming layer over the window. The dialog is a child of the layer
// and dies with it, so the returned pointer must not be used after closing.
AppDatePickerDialog* AppDatePickerDialog::showIn(QWidget* window, Options options) {
    auto* layer = new Barrier(window);
    const auto closed = options.onClosed;
    // The QPointer covers a layer already destroyed along with its window. Deletion is deferred
    // because this runs inside a call from the dialog, which the layer owns. The caller's own
    // callback comes after that and gets the same result.
    options.onClosed = [layer = QPointer<QWidget>(layer), closed](std::optional<DatePickerResult> result) {
        if (layer) layer->deleteLater();
        if (closed) closed(result);
    };
    auto* dialog = new AppDatePickerDialog(std::move(options), layer);
    layer->setOnPress([dialog] { dialog->close(); });
    // The size must be settled before centring. A 400 x 500 dialog in a 1000 x 700 window goes to
    // (300, 100); one taller than the window starts at y = 0.
    dialog->adjustSize();
    dialog->move((layer->width() - dialog->width()) / 2, std::max(0, (layer->height() - dialog->height()) / 2));
    layer->show();
    layer->raise();
    return dialog;
}

QString AppDatePickerDialog::title() const {
    return options_.mode == AppDateMode::range ? ctx::tr2(this, QStringLiteral("Select Date Range"), QStringLiteral("اختر الفترة"))
                                               : ctx::tr2(this, QStringLiteral("Select Date"), QStringLiteral("اختر التاريخ"));
}

// An absent date becomes an empty string, which the pill texts replace with their placeholder.
QString AppDatePickerDialog::dateText(const std::optional<QDate>& date) {
    return date ? date->toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

QString AppDatePickerDialog::startPillText() const {
    const QString t = dateText(start_);
    return t.isEmpty() ? ctx::tr2(this, QStringLiteral("Start"), QStringLiteral("بدأت")) : t;
}

QString AppDatePickerDialog::endPillText() const {
    const QString t = dateText(end_);
    return t.isEmpty() ? ctx::tr2(this, QStringLiteral("End"), QStringLiteral("انتهت")) : t;
}

QString AppDatePickerDialog::rangeChevron() const {
    return layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron-left") : QStringLiteral("chevron-right");
}

// Brings the widgets in line with the state. The pills are rebuilt on each call, while the
// calendar is created once and then updated.
void AppDatePickerDialog::render() {
    if (pills_) {
        while (QLayoutItem* item = pills_->takeAt(0)) {
            // takeAt() hands over the layout item but not its widget, so both are deleted.
            delete item->widget();
            delete item;
        }
        auto* startPill = new RangePill(startPillText(), startPillActive(), pillsRow_);
        startPill->setObjectName(QStringLiteral("startPill"));
        // Takes the opposite of the start pill's flag, so exactly one of the two is active.
        auto* endPill = new RangePill(endPillText(), !startPillActive(), pillsRow_);
        endPill->setObjectName(QStringLiteral("endPill"));
        class Chevron : public QWidget {
        public:
            Chevron(QString glyph, QWidget* parent) : QWidget(parent), glyph_(std::move(glyph)) { setFixedSize(32, 16); }

        protected:
            void paintEvent(QPaintEvent*) override {
                QPainter p(this);
                p.setRenderHint(QPainter::Antialiasing);
                KitIcons::paint(p, QRectF(8, 0, 16, 16), glyph_, ctx::colorScheme(this).outlineVariant);
            }

        private:
            QString glyph_;
        };
        pills_->addWidget(startPill, 1);
        pills_->addWidget(new Chevron(rangeChevron(), pillsRow_), 0, Qt::AlignVCenter);
        pills_->addWidget(endPill, 1);
    }
    MonthCalendar::Marks marks;
    if (options_.mode == AppDateMode::single) marks.selected = selected_;
    else {
        marks.rangeStart = start_;
        marks.rangeEnd = end_;
    }
    // The calendar is hidden while the year grid is open, so its update waits until pickYear()
    // renders again. The pills above are already current, for example after Clear.
    if (yearGrid_) return;
    if (!calendar_) {
        MonthCalendar::Options o;
        o.firstDay = firstDay_;
        o.lastDay = lastDay_;
        o.today = today_;
        o.onDayTapped = [this](const QDate& d) { tapDay(d); };
        // Paging through months records the focus without a render, so the year grid opens from
        // the month on view.
        o.onMonthChanged = [this](const QDate& d) { focused_ = d; };
        o.onTitleTapped = [this] { showYearGrid(); };
        calendar_ = new MonthCalendar(focused_, o, body_);
        body_->layout()->addWidget(calendar_);
    }
    calendar_->setFocusedDay(focused_);
    calendar_->setMarks(marks);
}

// Applies a tap to the selection. In range mode, starting empty, tapping 10, 5, 12 and 20 gives
// start 10, then start 5, then 5 to 12, then a new range starting at 20 with no end.
void AppDatePickerDialog::tapDay(const QDate& day) {
    // Days outside the allowed span change nothing.
    if (day < firstDay_ || day > lastDay_) return;
    focused_ = day;
    if (options_.mode == AppDateMode::single) {
        selected_ = day;
    } else if (!start_ || (start_ && end_)) {
        start_ = day;
        end_.reset();
    } else if (day < *start_) {
        start_ = day;
    } else {
        // Tapping the start day again lands here and gives a one-day range.
        end_ = day;
    }
    render();
}

// Swaps the calendar for a grid of the years from the first to the last allowed day. The calendar
// is hidden, not deleted, so pickYear() can bring it back.
void AppDatePickerDialog::showYearGrid() {
    if (yearGrid_) return;
    calendar_->hide();
    yearGrid_ = new YearGrid(firstDay_.year(), lastDay_.year(), focused_.year(), today_.year(),
                             [this](int y) { pickYear(y); }, body_);
    body_->layout()->addWidget(yearGrid_);
}

void AppDatePickerDialog::pickYear(int year) {
    // Day 1 exists in every month. Keeping the day could fail: 29 February 2024 has no match in
    // 2023.
    focused_ = QDate(year, focused_.month(), 1);
    if (yearGrid_) {
        yearGrid_->hide();
        // This runs from the grid's own callback, so the grid cannot be deleted on the spot.
        yearGrid_->deleteLater();
        // Must be reset before render(), which returns early while a grid is set.
        yearGrid_ = nullptr;
    }
    calendar_->show();
    render();
}

// Empties the choice but leaves the picker open and the focused month as it was; nothing is
// reported until Confirm.
void AppDatePickerDialog::clear() {
    selected_.reset();
    start_.reset();
    end_.reset();
    render();
}

// Confirming with nothing chosen still reports a result, one with absent dates. A range with just
// a start is passed on without an end.
void AppDatePickerDialog::confirm() {
    if (options_.mode == AppDateMode::single) finish(DatePickerResult{selected_, std::nullopt});
    else finish(DatePickerResult{start_, end_});
}

// Reports no result at all, which tells the receiver that the picker was dismissed. Despite
// sharing a name with QWidget::close(), it hides nothing.
void AppDatePickerDialog::close() { finish(std::nullopt); }

void AppDatePickerDialog::finish(std::optional<DatePickerResult> result) {
    // Later calls are dropped, such as a barrier press while the layer awaits deletion. The flag
    // is set before the callback, so a callback that calls close() does not report twice.
    if (finished_) return;
    finished_ = true;
    if (options_.onClosed) options_.onClosed(result);
}

void AppDatePickerDialog::paintEvent(QPaintEvent*) {
    if (options_.embedded) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ctx::colorScheme(this).surface);
    p.drawRoundedRect(QRectF(rect()), 16, 16);
}
