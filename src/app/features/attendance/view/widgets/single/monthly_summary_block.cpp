/*
 * Draws one line per entry of a fixed status table, with a dot, a label and a count. The
 * constructor creates the widgets in table order, and setHistory stores the data and calls
 * retranslate, which fills them. The table, the labels and the counts share one index, so their
 * order and size must stay in step. Until a history is set, the counts are 0 and the title names
 * month 1.
 */
#include "features/attendance/view/widgets/single/monthly_summary_block.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "features/attendance/domain/entities/attendance_status.h"
#include "features/attendance/domain/entities/attendance_time.h"
#include "features/attendance/view/widgets/single/employee_text.h"
#include "ui_kit/widgets/bidi_text.h"
#include "core/constant/app_localizations.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_dot.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/theme_follower.h"

const std::array<MonthlySummaryBlock::Row, 6>& MonthlySummaryBlock::rows() {
    // The order here is the order on screen. Another status also means raising the size of 6 here
    // and in the header's arrays. The last member picks the counter that the row reads.
    static const std::array<Row, 6> table{{
        {"complete", "Complete", "مكتمل", &StatusCounts::complete},
        {"absent", "Absent", "غياب", &StatusCounts::absent},
        {"incomplete", "Incomplete", "غير مكتمل", &StatusCounts::incomplete},
        {"missing-checkout", "Missing Checkout", "تسجيل خروج مفقود", &StatusCounts::missingCheckout},
        {"holiday", "Holiday", "إجازة رسمية", &StatusCounts::holiday},
        {"time-off", "Day Off", "يوم عطلة", &StatusCounts::timeOff},
    }};
    return table;
}

MonthlySummaryBlock::MonthlySummaryBlock(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("monthlySummaryBlock"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 12, 4);
    column->setSpacing(8);
    title_ = employee_text::text(TextRole::labelMedium, this, 700);
    title_->setObjectName(QStringLiteral("monthlySummaryTitle"));
    title_->setMaxLines(2);  // a long month name goes to a second line in the narrow column
    title_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    column->addWidget(title_);
    for (std::size_t i = 0; i < rows().size(); ++i) {
        const Row& row = rows()[i];
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        const QString status = QString::fromLatin1(row.status);
        // The status is captured by value, since the colour function is kept beyond this loop
        // pass.
        line->addWidget(new AppDot(7, [status](const QWidget* w) { return attendanceStatusColor(status, ctx::isDark(w)); }, this));
        labels_[i] = employee_text::text(TextRole::bodySmall, this);
        line->addWidget(labels_[i], 1);
        counts_[i] = employee_text::text(TextRole::bodySmall, this, 600);
        counts_[i]->setObjectName(QStringLiteral("summaryCount_") + QString::fromLatin1(row.status));
        counts_[i]->setFamily(QStringLiteral("monospace"));
        line->addWidget(counts_[i]);
        column->addLayout(line);
    }
    ThemeFollower::install(this, [this] { retranslate(); });
}

// Pads with zeros to two digits but never cuts: 0 gives "00", 7 gives "07" and 123 gives "123".
QString MonthlySummaryBlock::countText(int count) { return QStringLiteral("%1").arg(count, 2, 10, QLatin1Char('0')); }

void MonthlySummaryBlock::setHistory(const EmpAttendanceHist& history, int month) {
    history_ = history;
    // An out-of-range month is pulled to the nearest end: 0 becomes 1 and 13 becomes 12.
    month_ = std::clamp(month, 1, 12);
    retranslate();
}

QString MonthlySummaryBlock::titleText() const { return title_->text(); }
// at() throws std::out_of_range for a row of 6 or more.
QString MonthlySummaryBlock::countTextAt(std::size_t row) const { return counts_.at(row)->text(); }
QColor MonthlySummaryBlock::countColorAt(std::size_t row) const { return counts_.at(row)->color(); }

void MonthlySummaryBlock::retranslate() {
    const bool arabic = !ctx::loc(this).isEnglish();
    title_->setText(ctx::tr2(this, QStringLiteral("MONTHLY SUMMARY"), QStringLiteral("ملخص الشهر")) + u' ' +
                    attendance_time::localizedMonthName(QLocale(ctx::locale(this)), month_));
    for (std::size_t i = 0; i < rows().size(); ++i) {
        const Row& row = rows()[i];
        labels_[i]->setText(QString::fromUtf8(arabic ? row.ar : row.en));
        // The member pointer selects the counter, so the "absent" row reads statusCounts.absent;
        // without a history each row shows 0.
        const int count = history_ ? history_->statusCounts.*(row.count) : 0;
        counts_[i]->setText(bidi::ltr(countText(count)));
        const QString status = QString::fromLatin1(row.status);
        // Both branches set a colour because a label keeps its last one: a count that drops from 3
        // to 0 must lose its status colour.
        if (count >= 1) counts_[i]->setColor([status](const QWidget* w) { return attendanceStatusColor(status, ctx::isDark(w)); });
        else counts_[i]->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });  // muted, still 3:1
    }
}
