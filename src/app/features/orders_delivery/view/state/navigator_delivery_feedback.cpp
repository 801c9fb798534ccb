/*
 * Carries out the delivery feedback on the app's router, which is looked up anew on each call, so
 * a router that appears or goes away later is respected.
 */
#include "features/orders_delivery/view/state/navigator_delivery_feedback.h"

#include "core/routing/root_navigator.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/modals/modal_host.h"

namespace delivery {

bool NavigatorDeliveryFeedback::isArabic() const {
    AppRouter* router = root_->router();
    // Without a router the answer is false, which makes callers choose English texts.
    return router && ctx::isAr(router);
}

void NavigatorDeliveryFeedback::flash(bool isError, const QString& title) {
    AppRouter* router = root_->router();
    if (!router) return;
    AppFlash::show(router, isError ? AppFlashStatus::error : AppFlashStatus::success, title);
}

void NavigatorDeliveryFeedback::returnToDashboard() {
    AppRouter* router = root_->router();
    if (!router) return;
    ModalHost* host = ModalHost::maybeOf(router);
    if (!(host && host->pop())) router->maybePop();
    router->go(AppRoute::ordersDelivery);
}

}  // namespace delivery
