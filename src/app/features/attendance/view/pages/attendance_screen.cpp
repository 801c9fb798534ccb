/*
 * Builds the attendance page once, as a frame with app bar, header, scrolling body and floating
 * buttons, and puts one of two views into the body. The first show event looks up the session
 * scope; from then on each snapshot goes through applySnapshot, which replaces the view only when
 * viewFor gives a different answer. Data is asked for by adding events to the shared bloc. Size
 * and direction changes rerun the placing methods, which set the body's margins and the buttons'
 * position.
 */
#include "features/attendance/view/pages/attendance_screen.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/attendance/view/pages/employee_attendance_view.h"
#include "features/attendance/view/widgets/single/attendance_sidebar.h"
#include "features/attendance/view/pages/location_attendance_view.h"
#include "features/attendance/view/state/attendance_bloc.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/drawer/app_compact_settings_drawer.h"
#include "ui_kit/widgets/buttons/floating_action_buttons.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_page_header.h"
#include "ui_kit/widgets/frame/app_page_frame.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// "Start Attendance": a text button in an outlined card.
class OutlinedTextButton final : public QAbstractButton {
public:
    explicit OutlinedTextButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("startAttendanceButton"));
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override {
        const QFontMetrics m(font());
        return QSize(m.horizontalAdvance(text()) + 36, std::max(40, m.height() + 18));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& s = ctx::colorScheme(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(s.outlineVariant, 1));
        p.setBrush(s.surface);
        // Half a pixel inwards, so that the 1 wide outline falls on whole pixels and is not cut at
        // the edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.setPen(s.primary);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

}  // namespace

AttendanceScreen::AttendanceScreen(Services services, QWidget* parent) : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("attendanceScreen"));
    // Reads services_, as the parameter has been moved from; applySnapshot later dereferences the
    // clock without a check.
    Clock::required(services_.clock, "AttendanceScreen");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    frame_ = new AppPageFrame(this);
    frame_->setObjectName(QStringLiteral("attendanceFrame"));
    outer->addWidget(frame_);
    WideAppBar::Options bar;
    bar.onBack = [back = services_.back] {
        if (back) back();
    };
    bar.showBack = true;
    bar.showNotifications = false;
    bar.searchLayout = true;
    bar.showLanguageButton = true;
    bar.showThemeButton = true;
    bar.showSettings = true;
    bar.logoVariant = WideAppBarLogoVariant::tenant;
    bar_ = new WideAppBar(std::move(bar));
    frame_->setAppBar(bar_);

    body_ = new QWidget;
    column_ = new QVBoxLayout(body_);
    column_->setContentsMargins(24, 16, 24, 16);
    AppPageHeader::Options header;
    header.titleEn = QStringLiteral("Attendance Dashboard");
    header.titleAr = QStringLiteral("لوحة معلومات الحضور");
    header_ = new AppPageHeader(std::move(header), body_);
    header_->setObjectName(QStringLiteral("attendanceTitle"));
    start_ = new OutlinedTextButton(header_);
    connect(start_, &QAbstractButton::clicked, this, [] {});  // what it should start is not settled
    header_->addAction(start_);
    column_->addWidget(header_);
    scroll_ = seeThroughScrollArea(body_);
    scroll_->setObjectName(QStringLiteral("attendanceBody"));
    frame_->setBody(scroll_);

    QPointer<AttendanceScreen> self(this);
    fab_ = new FloatingActionButtons(
        [self]() -> QCoro::Task<> {
            if (self) co_await self->refresh();
        },
        this);
    fab_->setObjectName(QStringLiteral("attendanceFloatingButtons"));
    // Comes last because retranslate() uses start_, fab_ and column_, which must exist by then.
    ThemeFollower::install(this, [this] { retranslate(); });
}

AttendanceScreen::~AttendanceScreen() = default;

// Without a snapshot the answer is the location view. View::none is not returned, so the first
// applySnapshot always gets to create a view.
AttendanceScreen::View AttendanceScreen::viewFor(const AppSessionSnapshotPtr& snapshot) {
    if (snapshot && (snapshot->deviceMode == DeviceMode::personal || snapshot->deviceMode == DeviceMode::locationPersonal))
        return View::employee;
    return View::location;
}

void AttendanceScreen::retranslate() {
    start_->setFont(ctx::font(this, TextRole::titleSmall, 500));
    start_->setText(ctx::tr2(this, QStringLiteral("Start Attendance"), QStringLiteral("تسجيل الحضور")));
    start_->updateGeometry();
    placeFloatingButtons();  // the gutter follows the direction
}

void AttendanceScreen::applySnapshot(const AppSessionSnapshotPtr& snapshot) {
    const View next = viewFor(snapshot);
    // Snapshots that keep the same view stop here, so they neither rebuild it nor load its data
    // again.
    if (next == view_) return;
    view_ = next;
    // Deferred, so that code of the old view still on the call stack can finish; the typed
    // pointers are cleared at once and only the new view's is set again.
    if (current_) current_->deleteLater();
    employee_ = nullptr;
    location_ = nullptr;
    AttendanceBloc& bloc = *services_.bloc;
    if (next == View::employee) {
        // The month is asked for before the view (whose sidebar then asks for the colleagues).
        bloc.add(AttendanceResetBloc{});
        bloc.add(AttendanceGetEmployeeHistory{});
        employee_ = new EmployeeAttendanceView(bloc, services_.tokens, *services_.clock, body_);
        current_ = employee_;
    } else {
        location_ = new LocationAttendanceView(bloc, *services_.clock, body_);
        current_ = location_;
    }
    column_->addWidget(current_, 1);
    sizeBody();
}

QCoro::Task<> AttendanceScreen::refresh() {
    AttendanceBloc& bloc = *services_.bloc;
    // The reset goes first, ahead of the requests whose answers fill the state again. The task
    // ends once the events are added and does not wait for those answers.
    bloc.add(AttendanceResetBloc{});
    if (view_ == View::employee) bloc.add(AttendanceGetEmployeeHistory{});
    else bloc.add(AttendanceGetHistory{});
    // The location view asks for the active attendees at each refresh, the employee view only when
    // asksColleagues agrees.
    if (view_ != View::employee || AttendanceSidebar::asksColleagues(this)) bloc.add(AttendanceGetActive{});
    co_return;
}

void AttendanceScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateDrawer();
    placeFloatingButtons();
    // Show events recur; the flag keeps the scope from being connected twice.
    if (followed_) return;
    followed_ = true;
    if (AppSessionScope* scope = AppSessionScope::maybeOf(this)) {
        connect(scope, &AppSessionScope::snapshotChanged, this,
                [this](AppSessionSnapshotPtr snapshot) { applySnapshot(snapshot); });
        // The signal reports later changes only, so the present snapshot is applied by hand.
        applySnapshot(scope->snapshot());
    } else if (view_ == View::none) {
        applySnapshot(nullptr);  // no session: the location view
    }
}

void AttendanceScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    sizeBody();
    updateDrawer();
    placeFloatingButtons();
}

void AttendanceScreen::sizeBody() {
    // As tall as the window plus a tenth of it; the gap between the header and the view scales too.
    const int height = ctx::deviceSizeHeight(this);
    column_->setSpacing(int(height * 0.035));
    // With a height of 1000 and a bar of 64 the body is at least 936 + 100 = 1036 high, 100 more
    // than the space below the bar, and the header gap is 35.
    body_->setMinimumHeight(std::max(0, height - frame_->barHeight()) + int(height * 0.1));
}

void AttendanceScreen::updateDrawer() {
    const bool compact = width() < kCompactWidth;
    // compact_ is empty at first, so the first call always gets past; later ones do only when the
    // width crosses 640, which itself counts as wide.
    if (compact_ == compact) return;
    compact_ = compact;
    frame_->setEndDrawer(compact ? WideAppBar::buildAppCompactSettingsDrawer(this) : nullptr);
}

void AttendanceScreen::placeFloatingButtons() {
    fab_->adjustSize();
    const QSize size = fab_->sizeHint();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int x = rtl ? 24 : width() - size.width() - 24;
    fab_->setGeometry(x, height() - size.height() - 24, size.width(), size.height());
    fab_->raise();
    // The buttons float in a gutter of their own at the end side, never over the page's texts.
    const int gutter = 24 + size.width() + 16;
    column_->setContentsMargins(rtl ? gutter : 24, 16, rtl ? 24 : gutter, 16);
}
