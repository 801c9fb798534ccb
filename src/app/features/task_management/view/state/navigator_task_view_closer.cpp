/*
 * Closes what shows a task, or shows a message, through the router the stored function returns at
 * that moment; without a function or a router both calls do nothing.
 */
#include "features/task_management/view/state/navigator_task_view_closer.h"

#include "core/routing/app_router.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/modals/modal_host.h"

void NavigatorTaskViewCloser::closeTaskView() {
    AppRouter* router = navigator_ ? navigator_() : nullptr;
    if (!router) return;
    if (ModalHost* host = ModalHost::maybeOf(router)) {
        // Counted once before popping: three modals allow at most three pops, and a refused pop
        // ends the loop early.
        const std::size_t open = host->routes().size();
        for (std::size_t i = 0; i < open && host->pop(); ++i) {
        }
    }
    if (router->currentRoute() == AppRoute::taskDetails) router->maybePop();
}

void NavigatorTaskViewCloser::showMessage(const QString& en, const QString& ar) {
    AppRouter* router = navigator_ ? navigator_() : nullptr;
    if (!router) return;
    ctx::showSnackBarMessage(router, QStringLiteral("alert-triangle"), ctx::isAr(router) ? ar : en);
}
