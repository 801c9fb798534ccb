/*
 * Shows a dialog asking the driver to register attendance and passes control on when the button is
 * pressed. The manager's request goes to the static show(), which builds the content and awaits
 * the modal in a detached coroutine. The button closes the enclosing route first and then runs the
 * start callback. A flag shared by the manager and the open dialog makes further requests do
 * nothing until the dialog has closed.
 */
#include "features/orders_delivery/view/widgets/overlays/attendance_tracker_modal.h"

#include <QPointer>
#include <QVBoxLayout>

#include "core/helpers/detached.h"
#include "features/orders_delivery/view/widgets/shared/delivery_animation.h"
#include "features/orders_delivery/view/widgets/shared/delivery_buttons.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/lottie_view.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

// Sizes come from `context`, not from this widget, which usually has no parent yet while it is
// being built.
AttendanceTrackerModalPageContent::AttendanceTrackerModalPageContent(std::function<void()> startAttendance,
                                                                     QWidget* context, QWidget* parent)
    : QWidget(parent), startAttendance_(std::move(startAttendance)) {
    setObjectName(QStringLiteral("attendanceTrackerContent"));
    const int w = ctx::deviceSizeWidth(context);
    const int h = ctx::deviceSizeHeight(context);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(w * 0.05), int(h * 0.035), int(w * 0.05), int(h * 0.035));
    column->setSpacing(int(h * 0.02));
    title_ = new KitText({}, TextRole::headlineSmall);
    title_->setObjectName(QStringLiteral("attendanceTrackerTitle"));
    title_->setMaxLines(0);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    title_->setColor([](const QWidget* v) { return ctx::colorScheme(v).onPrimaryContainer; });
    column->addWidget(title_);
    auto* middle = new QVBoxLayout;
    middle->setSpacing(int(h * 0.01));
    // A tenth of the device height, but at least 64: a height of 600 would give 60 and is raised
    // to 64.
    middle->addWidget(deliveryAnimation(DeliveryAnimation::driver, std::max(64, int(h * 0.10))), 0, Qt::AlignHCenter);
    message_ = new KitText({}, TextRole::bodyLarge);
    message_->setObjectName(QStringLiteral("attendanceTrackerMessage"));
    message_->setMaxLines(0);
    message_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    message_->setColor([](const QWidget* v) { return ctx::colorScheme(v).onSurfaceVariant; });
    middle->addWidget(message_);
    column->addLayout(middle);
    button_ = new AppActionButton({}, [this] { start(); },
                                  styledButton());
    button_->setObjectName(QStringLiteral("attendanceTrackerStart"));
    auto* buttonRow = new QVBoxLayout;
    buttonRow->setContentsMargins(int(w * 0.03), int(h * 0.01), int(w * 0.03), int(h * 0.01));
    buttonRow->addWidget(button_);
    column->addLayout(buttonRow);
    // The texts were created empty; retranslate() is what fills them, so it must cover every text
    // in the dialog.
    ThemeFollower::install(this, [this] { retranslate(); });
}

void AttendanceTrackerModalPageContent::retranslate() {
    title_->setText(ctx::tr2(this, QStringLiteral("You Are Not Attended !"), QStringLiteral("! الحضور غير مسجل")));
    message_->setText(ctx::tr2(this, QStringLiteral("Please register your attendance to scan and deliver orders"),
                               QStringLiteral("الرجاء تسجيل الحضور لتتمكن من مسح وتوصيل الطلبات")));
    button_->setLabel(ctx::tr2(this, QStringLiteral("Start Attendance"), QStringLiteral("سجل حضورك")));
}

void AttendanceTrackerModalPageContent::start() {
    // Copied first, because closing the route may destroy this widget and the member with it.
    std::function<void()> next = startAttendance_;
    if (ModalRoute* route = ModalRoute::enclosing(this)) route->pop();
    if (next) next();
}

void AttendanceTrackerModal::show(QWidget* context, std::function<void()> startAttendance, std::function<void()> closed) {
    auto* content = new AttendanceTrackerModalPageContent(std::move(startAttendance), context);
    // The lambda captures nothing and takes its data as parameters: a coroutine frame keeps its
    // parameters, but not the captures of a temporary lambda.
    detached([](QPointer<QWidget> opener, QWidget* child, std::function<void()> done) -> QCoro::Task<> {
        // With the opener gone no modal takes the content over, so it is deleted here; `done`
        // still runs on both paths.
        if (opener) co_await AppModal::dialog(opener, child, false);
        else delete child;
        if (done) done();
    }(context, content, std::move(closed)));
}

AttendanceTrackerModalManager::AttendanceTrackerModalManager(std::function<void()> startAttendance)
    : startAttendance_(std::move(startAttendance)) {}

void AttendanceTrackerModalManager::showModal(QWidget* context) {
    // The flag is raised before show(), so a close reported early cannot be overwritten and leave
    // it stuck at true.
    if (*visible_ || !context) return;
    *visible_ = true;
    AttendanceTrackerModal::show(context, startAttendance_, [visible = visible_] { *visible = false; });
}

}  // namespace delivery
