#include "features/attendance/view/pages/attendance_screen.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "features/attendance/view/pages/employee_attendance_view.h"
#include "features/attendance/view/pages/location_attendance_view.h"
#include "features/attendance/view/state/attendance_bloc.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// "Back" with a leading arrow.
class BackButton final : public QAbstractButton {
public:
    explicit BackButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("attendanceBack"));
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override {
        const QFontMetrics m(font());
        return QSize(m.horizontalAdvance(text()) + 44, std::max(36, m.height() + 12));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& scheme = ctx::colorScheme(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(scheme.outlineVariant, 1));
        painter.setBrush(scheme.surfaceContainerHigh);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF icon(rtl ? width() - 30 : 10, (height() - 18) / 2.0, 18, 18);
        KitIcons::paint(painter, icon, rtl ? QStringLiteral("arrow-right") : QStringLiteral("arrow-left"), scheme.onSurface);
        painter.setPen(scheme.onSurface);
        painter.setFont(font());
        painter.drawText(rect().adjusted(rtl ? 10 : 34, 0, rtl ? -34 : -10, 0), Qt::AlignCenter, text());
    }
};

}  // namespace

AttendanceScreen::AttendanceScreen(Services services, QWidget* parent) : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("attendanceScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 16, 0);
    header->setSpacing(12);
    backButton_ = new BackButton(this);
    connect(backButton_, &QAbstractButton::clicked, this, [this] {
        if (services_.back) services_.back();
    });
    title_ = new KitText(QString(), TextRole::titleLarge, this);
    title_->setWeight(700);
    header->addWidget(backButton_);
    header->addWidget(title_, 1);
    column->addLayout(header);
    stack_ = new QStackedLayout;
    location_ = new LocationAttendanceView(*services_.bloc, this);
    employee_ = new EmployeeAttendanceView(*services_.bloc, services_.tokens, *services_.clock, this);
    stack_->addWidget(location_);
    stack_->addWidget(employee_);
    column->addLayout(stack_, 1);
    ThemeFollower::install(this, [this] { retranslate(); });
}

AttendanceScreen::~AttendanceScreen() = default;

AttendanceScreen::View AttendanceScreen::viewFor(const AppSessionSnapshotPtr& snapshot) {
    if (snapshot && (snapshot->deviceMode == DeviceMode::personal || snapshot->deviceMode == DeviceMode::locationPersonal))
        return View::employee;
    return View::location;
}

void AttendanceScreen::retranslate() {
    backButton_->setFont(ctx::font(this, TextRole::labelLarge, 600));
    backButton_->setText(ctx::tr2(this, QStringLiteral("Back"), QStringLiteral("العودة")));
    backButton_->updateGeometry();
    title_->setText(ctx::tr2(this, QStringLiteral("Attendance"), QStringLiteral("الحضور")));
}

void AttendanceScreen::applySnapshot(const AppSessionSnapshotPtr& snapshot) {
    const View next = viewFor(snapshot);
    if (next == view_) return;
    view_ = next;
    stack_->setCurrentWidget(next == View::employee ? employee_ : location_);
    load(next);
}

void AttendanceScreen::refresh() { load(view_); }

void AttendanceScreen::load(View view) {
    AttendanceBloc& bloc = *services_.bloc;
    bloc.add(AttendanceResetBloc{});
    if (view == View::employee) bloc.add(AttendanceGetEmployeeHistory{});
    else bloc.add(AttendanceGetHistory{});
    bloc.add(AttendanceGetActive{});
}

void AttendanceScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (followed_) return;
    followed_ = true;
    if (AppSessionScope* scope = AppSessionScope::maybeOf(this)) {
        connect(scope, &AppSessionScope::snapshotChanged, this,
                [this](AppSessionSnapshotPtr snapshot) { applySnapshot(snapshot); });
        applySnapshot(scope->snapshot());
    } else if (view_ == View::none) {
        applySnapshot(nullptr);  // no session: the location view
    }
}
