#include "features/attendance/view/pages/employee_attendance_view.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/constant/app_localizations.h"
#include "core/helpers/clock.h"
#include "features/attendance/domain/entities/attendance_status.h"
#include "features/attendance/domain/entities/attendance_time.h"
#include "features/attendance/view/state/attendance_bloc.h"
#include "features/attendance/view/widgets/attendance_qr_card.h"
#include "features/attendance/view/widgets/employee_att_shimmer.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// The month an employee history is of: the month of its last day key.
std::optional<QDate> monthOf(const EmpAttendanceHist& history) {
    if (history.attendanceRecords.isEmpty()) return std::nullopt;
    return attendance_time::parseDayKey(history.attendanceRecords.lastKey());
}

}  // namespace

EmployeeAttendanceView::EmployeeAttendanceView(AttendanceBloc& bloc, std::shared_ptr<AttendanceQrTokenService> tokens,
                                               Clock& clock, QWidget* parent)
    : QWidget(parent), bloc_(bloc), clock_(clock) {
    setObjectName(QStringLiteral("employeeAttendanceView"));
    stack_ = new QStackedLayout(this);
    shimmer_ = new EmployeeAttShimmer(this);
    content_ = new QWidget(this);
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(12, 0, 12, 12);
    row->setSpacing(16);
    auto* sidebar = new QWidget(content_);
    sidebar->setFixedWidth(EmployeeAttShimmer::kSidebarWidth + 20);
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    card_ = new AttendanceQrCard(std::move(tokens), clock, sidebar);
    column->addWidget(card_);
    summaryTitle_ = new KitText(QString(), TextRole::labelMedium, sidebar);
    summaryTitle_->setObjectName(QStringLiteral("monthlySummaryTitle"));
    summaryTitle_->setWeight(700);
    auto* summaryBox = new QVBoxLayout;
    summaryBox->setContentsMargins(12, 0, 12, 0);
    summaryBox->setSpacing(6);
    summaryBox->addWidget(summaryTitle_);
    for (KitText*& row : summary_) {
        row = new KitText(QString(), TextRole::bodySmall, sidebar);
        summaryBox->addWidget(row);
    }
    column->addLayout(summaryBox);
    column->addStretch();
    row->addWidget(sidebar);
    auto* month = new QVBoxLayout;
    monthTitle_ = new KitText(QString(), TextRole::headlineSmall, content_);
    monthTitle_->setObjectName(QStringLiteral("monthTitle"));
    monthTitle_->setWeight(700);
    month->addWidget(monthTitle_);
    month->addStretch();
    row->addLayout(month, 1);
    stack_->addWidget(shimmer_);
    stack_->addWidget(content_);
    connect(&bloc_, &BlocBase::stateChanged, this, [this] { render(); });
    ThemeFollower::install(this, [this] { retranslate(); });
}

bool EmployeeAttendanceView::showsPlaceholder() const { return stack_->currentWidget() == shimmer_; }

void EmployeeAttendanceView::retranslate() { render(); }

void EmployeeAttendanceView::render() {
    const std::optional<EmpAttendanceHist>& shown = bloc_.lastEmployeeHistory();
    if (!shown) {
        stack_->setCurrentWidget(shimmer_);
        return;
    }
    stack_->setCurrentWidget(content_);
    card_->setHistory(bloc_.currMonthHistory());
    // The summary names the month its counts belong to.
    const QLocale locale(ctx::locale(this));
    const std::optional<QDate> month = monthOf(*shown);
    const QString monthName = month ? attendance_time::localizedMonthName(locale, month->month()) : QString();
    summaryTitle_->setText(ctx::tr2(this, QStringLiteral("MONTHLY SUMMARY"), QStringLiteral("ملخص الشهر")) + u' ' + monthName);
    const bool arabic = !ctx::loc(this).isEnglish();
    const StatusCounts& c = shown->statusCounts;
    const std::pair<const char*, int> counts[] = {{"complete", c.complete},         {"incomplete", c.incomplete},
                                                  {"absent", c.absent},             {"missing-checkout", c.missingCheckout},
                                                  {"holiday", c.holiday},           {"time-off", c.timeOff}};
    for (std::size_t i = 0; i < summary_.size(); ++i)
        summary_[i]->setText(attendanceStatusLabel(QString::fromLatin1(counts[i].first), arabic, QString()) +
                             QStringLiteral(": ") + bidi::ltr(QString::number(counts[i].second)));
    monthTitle_->setText(month ? monthName + u' ' + bidi::ltr(QString::number(month->year())) : QString());
}
