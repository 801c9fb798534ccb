#include "features/admin/view/admin_access_guard.h"

#include "core/routing/app_router.h"

QCoro::Task<> AdminAccessGuard::openAdminPanel(QWidget* /*context*/) {
    if (AppRouter* router = NavigationService::navigator()) co_await router->push(AppRoute::adminPanel);
}
