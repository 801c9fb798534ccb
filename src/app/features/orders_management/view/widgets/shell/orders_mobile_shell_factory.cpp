/*
 * Turns the dependencies shared by the orders shells into those of the mobile shell and creates
 * that shell under the given parent.
 */
#include "features/orders_management/view/widgets/shell/orders_mobile_shell_factory.h"

#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/widgets/header/orders_filter_sheet.h"
#include "features/orders_management/view/widgets/shell/orders_mobile_shell.h"
#include "features/orders_management/view/widgets/shell/orders_shell_deps.h"

QWidget* buildOrdersMobileShell(const OrdersShellDeps& deps, QWidget* parent) {
    OrdersMobileShellDeps mobile;
    mobile.detail = deps.detail;
    // A bloc already set for the actions is kept; only a null one falls back to the page's.
    if (!mobile.detail.actions.bloc) mobile.detail.actions.bloc = deps.bloc;
    mobile.clock = deps.detail.actions.clock;
    mobile.goBack = deps.goBack;
    // The callback captures copies and a guarded pointer, not deps, which is only a reference and
    // may be gone when the filter is opened.
    const QPointer<OrdersBloc> bloc = deps.bloc;
    const RemoteOptionsFetcher options = deps.detail.actions.locationOptions;
    Clock* clock = deps.detail.actions.clock;
    mobile.openFilter = [bloc, options, clock](QWidget* context) {
        if (bloc && context) openOrdersFilter(context, *bloc, options, clock, true);
    };
    return new OrdersMobileShell(*deps.bloc, std::move(mobile), parent);
}
