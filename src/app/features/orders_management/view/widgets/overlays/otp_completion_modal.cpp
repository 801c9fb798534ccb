/*
 * Runs the code entry that completes an order. open() builds the content and hands it to an
 * adaptive modal, submit() checks the order against the state and sends CompleteOrder, and
 * follow() turns later state changes into what the modal shows. submitted_ marks a request still
 * waiting for its result and locked_ one that succeeded, so the two are never true together. The
 * last seen action and resend flows are kept, so a state change that touches neither is passed
 * over.
 */
#include "features/orders_management/view/widgets/overlays/otp_completion_modal.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "features/orders_management/view/state/orders_bloc.h"
#include "ui_kit/widgets/modals/modal_title.h"
#include "features/orders_management/view/widgets/overlays/order_current_copy.h"
#include "features/orders_management/view/widgets/shared/order_detail_actions.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/inputs/app_otp_input.h"
#include "ui_kit/widgets/inputs/otp_modal.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/scopes/widget_clock.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

OtpResendStatus otpResendStatus(const OperationFlow& flow) {
    if (flow.isLoading()) return OtpResendStatus::sending;
    if (flow.isLoaded()) return OtpResendStatus::sent;
    if (flow.isFailure()) return OtpResendStatus::failed;
    return OtpResendStatus::idle;
}

}  // namespace

OtpCompletionModal::OtpCompletionModal(QPointer<OrdersBloc> bloc, OrderPtr order, Clock* clock, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), order_(std::move(order)), clock_(clock) {
    setObjectName(QStringLiteral("otpCompletionModal"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    OtpModal::Options options;
    options.length = 4;
    options.resendSeconds = 120;
    options.clock = clock_;
    if (bloc_) {
        options.isSubmitting = bloc_->state().scope().action.isLoading();
        options.resendStatus = otpResendStatus(bloc_->state().resendFlow);
        // The flows at opening are the baseline for follow(): a resend that had already succeeded
        // shows as sent from the start but raises no flash.
        lastAction_ = bloc_->state().scope().action;
        lastResend_ = bloc_->state().resendFlow;
    }
    options.onSubmit = [this](const QString& code) { submit(code); };
    options.onResend = [this] {
        if (bloc_ && order_) bloc_->add(ResendOtp{order_->id});
    };
    otp_ = new OtpModal(options, this);
    // The customer's code is never copied out of the field.
    if (QLineEdit* field = otp_->otpInput()->field()) {
        // QLineEdit copies and cuts only in Normal echo mode, so Password also stops the keyboard
        // shortcuts; the context menu has to be turned off separately.
        field->setEchoMode(QLineEdit::Password);
        field->setContextMenuPolicy(Qt::NoContextMenu);
    }
    column->addWidget(otp_);
    changed_ = new KitText(QString(), TextRole::bodySmall, this);
    changed_->setObjectName(QStringLiteral("orderChangedNote"));
    changed_->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
    changed_->setMaxLines(3);
    changed_->hide();
    column->addWidget(changed_);
    ThemeFollower::install(this, [this] {
        changed_->setText(orderChangedMeanwhileText(ctx::isAr(this)));
    });
    if (bloc_) {
        connect(bloc_.data(), &BlocBase::stateChanged, this, [this] { follow(); });
        // Its page closing under it ends the modal.
        connect(bloc_.data(), &QObject::destroyed, this, [this] { closeRoute(); });
    }
}

OtpCompletionModal::~OtpCompletionModal() {
    // Covers a modal that goes without passing closeRoute(). Child widgets are deleted only after
    // this body, so the field still exists here.
    if (otp_) otp_->controller()->clear();
}

OtpCompletionModal* OtpCompletionModal::open(QWidget* context, QPointer<OrdersBloc> bloc, OrderPtr order, Clock* clock) {
    if (!context || !bloc || !order) return nullptr;
    // Built under the opener so its texts start in the opener's language; the modal takes it over.
    auto* content = new OtpCompletionModal(bloc, order, clock, context);
    AppModal::AdaptiveOptions options;
    options.desktop = ModalShape::dialog;
    options.maxWidth = 520;
    const bool ar = ctx::isAr(context);
    // The trailing space parts the title from the order number in the suffix. The suffix wraps the
    // number in Unicode isolate marks, so "#42" keeps its left-to-right order inside an Arabic
    // title.
    options.title = (ar ? QStringLiteral("إكمال الطلب") : QStringLiteral("Complete Order")) + QLatin1Char(' ');
    options.titleSuffix = TitleSuffix{QStringLiteral("\u2066#%1\u2069").arg(order->id),
                                      [](const QWidget* w) { return ctx::colorScheme(w).primary; }, 0};
    followModalTitle(content, [](bool arabic) {
        return (arabic ? QStringLiteral("إكمال الطلب") : QStringLiteral("Complete Order")) + QLatin1Char(' ');
    });
    [[maybe_unused]] auto shown = AppModal::adaptive(context, content, options);
    return content;
}

void OtpCompletionModal::submit(const QString& code) {
    // submitted_ drops a second submit that comes before the state reports loading; locked_ drops
    // any that comes after success.
    if (!bloc_ || !order_ || submitted_ || locked_) return;
    const OrdersState& state = bloc_->state();
    // Another action running in the active scope also holds the submit back.
    if (state.scope().action.isLoading()) return;
    if (!stillOffersAction(state, order_, OrderAction::complete)) {
        changed_->show();
        return;
    }
    // The id and status sent come from the state's copy, so a status that moved on since opening,
    // while completion is still offered, goes out as it now is.
    const OrderPtr current = currentOrderCopy(state, order_);
    // Set before the event is added, so that follow() already counts the outcome as this modal's
    // own, however soon it comes.
    submitted_ = true;
    otp_->setSubmitting(true);
    bloc_->add(CompleteOrder{CompleteOrderParams{current->id, code}, current->status});
}

void OtpCompletionModal::follow() {
    if (!bloc_) return;
    const OrdersState& state = bloc_->state();
    // The resend is handled before the action and apart from it, so its result still shows while
    // the modal is locked.
    if (state.resendFlow != lastResend_) {
        lastResend_ = state.resendFlow;
        otp_->setResendStatus(otpResendStatus(lastResend_));
        const bool ar = ctx::isAr(this);
        if (lastResend_.isLoaded())
            AppFlash::show(this, AppFlashStatus::success, ar ? QStringLiteral("تمت إعادة إرسال الرمز") : QStringLiteral("OTP resent"));
        else if (const OperationFlow::Failed* failed = lastResend_.asFailure()) {
            const QString text = ar ? failed->failure.ar : failed->failure.en;
            if (!text.isEmpty()) AppFlash::show(this, AppFlashStatus::error, text);
        }
    }
    const OperationFlow& action = state.scope().action;
    if (action == lastAction_) return;
    lastAction_ = action;
    // Once locked, later action changes must not touch the input again.
    if (locked_) return;
    otp_->setSubmitting(action.isLoading());
    // An action started elsewhere in the scope only switches the submitting look; its success or
    // failure does not close this modal.
    if (!submitted_) return;
    if (action.isLoaded()) {
        submitted_ = false;
        locked_ = true;
        otp_->setEnabled(false);
        // The delayed call holds a guarded pointer, as the modal may be gone before the delay
        // ends.
        const QPointer<OtpCompletionModal> self(this);
        afterDelay(this, kCloseDelay, [self] {
            if (self) self->closeRoute();
        }, clock_);
    } else if (action.isFailure()) {
        // Lets submit() through again for the next try.
        submitted_ = false;
    }
}

void OtpCompletionModal::closeRoute() {
    // The code is cleared before the pop; without an enclosing route, clearing is all this does.
    if (otp_) otp_->controller()->clear();
    if (ModalRoute* route = ModalRoute::enclosing(this)) route->pop();
}
