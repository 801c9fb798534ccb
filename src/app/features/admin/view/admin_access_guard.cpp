/*
 * Leads a widget into the admin panel, directly or by way of a credentials modal, depending on the
 * rights found around it. Both ways end in pushPanel, which starts the navigation and does not
 * wait for the panel to close. The router, scope and theme are looked up from the widget passed
 * in, so it must stand inside the application's widget tree.
 */
#include "features/admin/view/admin_access_guard.h"

#include <QPointer>

#include "core/app_session/application/app_session_bloc.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "features/admin/view/admin_session_bloc.h"
#include "features/admin/view/widgets/modals/admin_credentials_modal.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/bottom_sheet_presentation.h"
#include "ui_kit/widgets/modals/dialog_presentation.h"

namespace {

void pushPanel(AppRouter* router) {
    if (!router) return;
    // The router is a parameter, not a capture: parameters are kept in the coroutine frame, while
    // captures would vanish with this temporary lambda. The QPointer turns null if the router is
    // destroyed before the body runs.
    detached([](QPointer<AppRouter> r) -> QCoro::Task<> {
        if (!r) co_return;
        QCoro::Task<std::any> pushed = r->push(AppRoute::adminPanel);
        co_await std::move(pushed);
    }(router));
}

}  // namespace

AppSessionSnapshotPtr AdminAccessGuard::snapshotOf(const QWidget* widget) {
    const AppSessionScope* scope = AppSessionScope::maybeOf(widget);
    return scope ? scope->snapshot() : nullptr;
}

bool AdminAccessGuard::hasAdminRights(const AdminSessionBloc* admin, const AppSessionSnapshotPtr& snapshot) {
    return (admin && admin->isActive()) || (snapshot && snapshot->isAdminBySession());
}

AppRouter* AdminAccessGuard::routerOf(const QWidget* widget) { return AppRouter::maybeOf(widget); }

QCoro::Task<> AdminAccessGuard::openAdminPanel(QWidget* context, std::shared_ptr<AdminSessionBloc> admin) {
    if (!context) co_return;
    // Checked before the null test on admin, because a session that is admin by itself needs no
    // admin session.
    if (hasAdminRights(admin.get(), snapshotOf(context))) {
        pushPanel(routerOf(context));
        co_return;
    }
    if (!admin) co_return;
    const bool wide = ctx::isWide(context);
    QColor scrim = ctx::colors(context).scrim;
    // Without a valid theme colour the scrim is black at alpha 0x99, which is 153 of 255, or 60
    // percent.
    if (!scrim.isValid()) scrim = QColor(0, 0, 0, 0x99);
    AppModal::ModalTypeBuilder type = [wide, scrim](QWidget*) -> std::unique_ptr<ModalPresentation> {
        if (wide) {
            auto dialog = std::make_unique<DialogPresentation>(480, true, scrim);
            dialog->radius = 16;
            return dialog;
        }
        return std::make_unique<BottomSheetPresentation>(
            BottomSheetPresentation::Options{.radius = 16, .isDismissible = true, .enableDrag = true, .barrierColor = scrim});
    };
    // The modal may outlive the opener: success goes through the opener's navigator.
    QPointer<AppRouter> navigator(routerOf(context));
    std::function<void()> onSuccess = [navigator] { pushPanel(navigator); };
    // The page builder shares ownership of the admin session, so the session lives at least as
    // long as the builder.
    std::function<QWidget*(QWidget*)> page = [admin, onSuccess](QWidget* c) {
        return buildAdminCredentialsPage(c, admin, onSuccess);
    };
    co_await AppModal::layeredSheetPage(context, scrim, std::move(type), std::move(page));
}
