/*
 * Shows an employee's month from the bloc's state as one of four stacked pages: placeholder,
 * blank, error, or the panels with sidebar, calendar and day detail. Each state change runs
 * render(), which picks the page; the panels are built at the first month that has days and reused
 * afterwards. Calendar presses come back through daySelected(), which sets or clears selected_ and
 * opens or closes the detail column by animating its width. Month changes leave as events to the
 * bloc and return as a new state.
 */
#include "features/attendance/view/pages/employee_attendance_view.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QVariantAnimation>

#include "core/helpers/clock.h"
#include "features/attendance/domain/entities/attendance_time.h"
#include "features/attendance/view/state/attendance_bloc.h"
#include "features/attendance/view/widgets/attendance_qr_card.h"
#include "features/attendance/view/widgets/employee_att_shimmer.h"
#include "features/attendance/view/widgets/single/attendance_calendar_grid.h"
#include "features/attendance/view/widgets/single/attendance_sidebar.h"
#include "features/attendance/view/widgets/single/day_detail_panel.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// The calendar's surface: the lowest surface-container colour.
class LowestSurface final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ctx::colorScheme(this).surfaceContainerLowest);
        p.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

// The month an employee history is of: its last day key's, else the one last asked for, else
// the current one.
int monthOf(const EmpAttendanceHist& history, const AttendanceBloc& bloc, const Clock& clock) {
    // QMap keeps its keys sorted, so with "yyyy-MM-dd" keys lastKey() is the latest day. A key
    // that does not parse falls through to the bloc's month, as an empty history does.
    if (!history.attendanceRecords.isEmpty())
        if (const std::optional<QDate> last = attendance_time::parseDayKey(history.attendanceRecords.lastKey()))
            return last->month();
    return bloc.selectedMonth().value_or(clock.now().toLocalTime().date().month());
}

// The detail's column: it places the panel again whenever it is resized.
class DetailColumn final : public QWidget {
public:
    DetailColumn(std::function<void()> onResize, QWidget* parent) : QWidget(parent), onResize_(std::move(onResize)) {}

protected:
    void resizeEvent(QResizeEvent*) override {
        if (onResize_) onResize_();
    }

private:
    std::function<void()> onResize_;
};

}  // namespace

EmployeeAttendanceView::EmployeeAttendanceView(AttendanceBloc& bloc, std::shared_ptr<AttendanceQrTokenService> tokens,
                                               Clock& clock, QWidget* parent)
    : QWidget(parent), bloc_(bloc), tokens_(std::move(tokens)), clock_(clock) {
    setObjectName(QStringLiteral("employeeAttendanceView"));
    stack_ = new QStackedLayout(this);
    shimmer_ = new EmployeeAttShimmer(this);
    blank_ = new QWidget(this);
    blank_->setObjectName(QStringLiteral("employeeAttendanceBlank"));
    AppFeedbackState::Options failed;
    failed.isError = true;
    failed.onRetry = [this] { bloc_.add(AttendanceGetEmployeeHistory{}); };
    error_ = new AppFeedbackState(QString(), QStringLiteral(":/widgets/animations/error.json"), failed, this);
    error_->setObjectName(QStringLiteral("employeeAttendanceError"));
    stack_->addWidget(shimmer_);
    stack_->addWidget(blank_);
    stack_->addWidget(error_);
    connect(&bloc_, &BlocBase::stateChanged, this, [this] {
        // A failed first month shows in the error state, not in a toast as well.
        const AttendanceState& part = bloc_.state().employeeHistoryState;
        // Once a month is held, render() keeps its panels up instead of the error page, so this
        // view reports the failure through the toast.
        if (!errorOf(part) || bloc_.lastEmployeeHistory()) toast_.follow(part, this);
        render();
    });
    ThemeFollower::install(this, [this] {
        if (stack_->currentWidget() == error_) render();  // the message in the new language
        // content_ is fixed left to right, so its children cannot inherit the language's direction
        // and each needs it set here.
        if (sidebar_) sidebar_->setLayoutDirection(ctx::direction(this));
        if (calendar_) calendar_->setLayoutDirection(ctx::direction(this));
        if (detailColumn_) {
            detailColumn_->setLayoutDirection(ctx::direction(this));
            placeDetail();
        }
    });
    // The state may have moved on before the connection was made, so the first page is not left to
    // a signal.
    render();
}

EmployeeAttendanceView::~EmployeeAttendanceView() = default;

EmployeeAttendanceView::Shows EmployeeAttendanceView::shows() const {
    if (stack_->currentWidget() == shimmer_) return Shows::placeholder;
    if (stack_->currentWidget() == error_) return Shows::error;
    return stack_->currentWidget() == blank_ ? Shows::blank : Shows::panels;
}

AttendanceQrCard* EmployeeAttendanceView::qrCard() const { return sidebar_ ? sidebar_->qrCard() : nullptr; }

int EmployeeAttendanceView::detailWidth() const { return detailColumn_ ? detailColumn_->width() : 0; }

void EmployeeAttendanceView::render() {
    const AttendanceState& part = bloc_.state().employeeHistoryState;
    if (const AttendanceLoaded* loaded = loadedOf(part); loaded && loaded->employeeHistory) {
        ctx::clearSnackBarStack(this);
        showPanels(loaded->currMonth, *loaded->employeeHistory);
        return;
    }
    // While another month loads or has failed, the last one held stays on screen. In the initial
    // state the held month is passed over and the placeholder shows.
    if (!isInitial(part) && bloc_.lastEmployeeHistory()) {
        showPanels(bloc_.currMonthHistory(), *bloc_.lastEmployeeHistory());
        return;
    }
    if (const AttendanceError* error = errorOf(part)) {
        // The text is made for the locale of this moment, which is why a language change renders
        // the error page again. An error for which messageFor gives nothing gets the general text.
        error_->messageText()->setText(AttendanceErrorToast::messageFor(*error, ctx::locale(this))
                                           .value_or(ctx::tr2(this, QStringLiteral("Something went wrong!"),
                                                              QStringLiteral("حدث خطأ ما !"))));
        stack_->setCurrentWidget(error_);
        return;
    }
    stack_->setCurrentWidget(shimmer_);
}

void EmployeeAttendanceView::build() {
    // A set content_ tells showPanels() that the panels exist, so they are built once.
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("employeeAttendancePanels"));
    content_->setLayoutDirection(Qt::LeftToRight);  // the row runs left to right in both languages
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    sidebar_ = new AttendanceSidebar(bloc_, tokens_, clock_, content_);
    sidebar_->setLayoutDirection(ctx::direction(this));
    row->addWidget(sidebar_);
    auto* surface = new LowestSurface(content_);
    auto* inner = new QHBoxLayout(surface);
    inner->setContentsMargins(0, 0, 0, 0);
    // The callbacks are handed to child widgets, so each tests this guard before it touches the
    // view.
    QPointer<EmployeeAttendanceView> self(this);
    calendar_ = new AttendanceCalendarGrid(
        clock_,
        [self](const QString& key, const DayRecord& record) {
            if (self) self->daySelected(key, record);
        },
        [self](int month, int year) {
            if (self) self->bloc_.add(AttendanceGetEmployeeHistory{month, year});
        },
        surface);
    calendar_->setLayoutDirection(ctx::direction(this));
    inner->addWidget(calendar_);
    row->addWidget(surface, 1);
    detailColumn_ = new DetailColumn([self] {
        if (self) self->placeDetail();
    }, content_);
    detailColumn_->setObjectName(QStringLiteral("dayDetailColumn"));
    detailColumn_->setLayoutDirection(ctx::direction(this));
    // Closed means zero wide, not hidden. The animation below moves this fixed width, and the
    // calendar's surface, the one stretching item in the row, takes what is left.
    detailColumn_->setFixedWidth(0);
    row->addWidget(detailColumn_);
    detailAnimation_ = new QVariantAnimation(this);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    detailAnimation_->setEasingCurve(curve);
    connect(detailAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        detailColumn_->setFixedWidth(value.toInt());
        placeDetail();
    });
    connect(detailAnimation_, &QVariantAnimation::finished, this, [this] {
        // An opening run also ends here, but with selected_ set, so its panel stays; the panel
        // goes only after the column has closed.
        if (!selected_ && detail_) {
            detail_->deleteLater();
            detail_ = nullptr;
        }
    });
    stack_->addWidget(content_);
    sizeSidebar();
}

void EmployeeAttendanceView::showPanels(const std::optional<EmpAttendanceHist>& currentMonth,
                                        const EmpAttendanceHist& shown) {
    if (shown.attendanceRecords.isEmpty()) {
        stack_->setCurrentWidget(blank_);
        return;
    }
    if (!content_) build();
    sidebar_->setHistories(currentMonth, shown, monthOf(shown, bloc_, clock_));
    calendar_->setHistory(shown);
    stack_->setCurrentWidget(content_);
}

void EmployeeAttendanceView::daySelected(const QString& key, const DayRecord& record) {
    if (selected_ && selected_->first == key) {
        closeDetail();
        return;
    }
    selected_ = DayEntry{key, record};
    openDetail();
}

void EmployeeAttendanceView::closeDetail() {
    // Must be empty before the closing run ends, or the finished handler would keep the panel. The
    // panel itself stays in the shrinking column until then.
    selected_.reset();
    if (calendar_) calendar_->setSelectedKey(std::nullopt);
    animateDetail(0);
}

void EmployeeAttendanceView::openDetail() {
    if (!detailColumn_) return;
    // Each chosen day gets a new panel. Going from one fully opened day to another finds the
    // column at its target width, so animateDetail() takes its immediate path.
    if (detail_) detail_->deleteLater();
    QPointer<EmployeeAttendanceView> self(this);
    detail_ = new DayDetailPanel(selected_->first, selected_->second, clock_,
                                 [self] {
                                     if (self) self->closeDetail();
                                 },
                                 detailColumn_);
    calendar_->setSelectedKey(selected_->first);
    placeDetail();
    // A child made after its parent was shown stays hidden until it is shown explicitly.
    detail_->show();
    animateDetail(kDetailWidth);
}

void EmployeeAttendanceView::animateDetail(int to) {
    if (!detailAnimation_) return;
    // A run cut short does not emit finished, so a closing that is interrupted leaves the panel
    // alone.
    detailAnimation_->stop();
    const auto duration = AppMotion::fromContext(this, std::chrono::milliseconds(kDetailMs));
    // No run starts on this path, so finished will not fire and a closing must delete the panel
    // here.
    if (duration.count() == 0 || detailColumn_->width() == to) {
        detailColumn_->setFixedWidth(to);
        placeDetail();
        if (to == 0 && detail_) {
            detail_->deleteLater();
            detail_ = nullptr;
        }
        return;
    }
    detailAnimation_->setDuration(int(duration.count()));
    // Starts from the present width, so a day chosen while the column is closing reopens it from
    // where it stands, without a jump.
    detailAnimation_->setStartValue(detailColumn_->width());
    detailAnimation_->setEndValue(to);
    detailAnimation_->start();
}

void EmployeeAttendanceView::placeDetail() {
    if (!detail_ || !detailColumn_) return;
    // Laid out at its full width, at the reading direction's start, clipped by the column.
    const bool rtl = detailColumn_->layoutDirection() == Qt::RightToLeft;
    // If the panel were 300 wide and the column 100, x would be -200: the right edges meet and the
    // column cuts off the panel's left part.
    const int x = rtl ? detailColumn_->width() - kDetailWidth : 0;
    detail_->setGeometry(x, 0, kDetailWidth, detailColumn_->height());
}

void EmployeeAttendanceView::sizeSidebar() {
    // A fifth of the window's width, but never below the shimmer's sidebar width plus 24: a window
    // 1600 wide gives 320 if that floor is lower.
    if (sidebar_) sidebar_->setFixedWidth(std::max(EmployeeAttShimmer::kSidebarWidth + 24, int(ctx::deviceSizeWidth(this) * 0.2)));
}

void EmployeeAttendanceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Either call does nothing while its widget does not exist, as is the case before the first
    // build.
    sizeSidebar();
    placeDetail();
}
