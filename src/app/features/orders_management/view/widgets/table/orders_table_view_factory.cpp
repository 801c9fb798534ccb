/*
 * Builds the table view of the orders page from the shell's dependencies. The detail pane's part
 * is copied over whole and the clock is taken out of it, while the filter button goes in as a
 * function that makes it once a host widget is given.
 */
#include "features/orders_management/view/widgets/table/orders_table_view_factory.h"

#include <QPointer>
#include <memory>

#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/widgets/header/orders_filter_sheet.h"
#include "features/orders_management/view/widgets/header/orders_search_bar.h"
#include "features/orders_management/view/widgets/shell/orders_shell_deps.h"
#include "features/orders_management/view/widgets/table/orders_table_view.h"
#include "ui_kit/widgets/buttons/app_filter_button.h"

QWidget* buildOrdersTableView(const OrdersShellDeps& deps, CursorPageWindow& window, QWidget* parent) {
    OrdersTableDeps table;
    table.detail = deps.detail;
    table.clock = deps.detail.actions.clock;
    QPointer<OrdersBloc> bloc(deps.bloc);
    const RemoteOptionsFetcher options = deps.detail.actions.locationOptions;
    Clock* clock = deps.detail.actions.clock;
    table.filterButton = [bloc, options, clock](QWidget* host) -> QWidget* {
        // The pointer clears itself when the bloc is destroyed, so a later call gives no button.
        if (!bloc) return nullptr;
        // The press opens the active dataset's filter sheet in its wide form, over the button.
        auto context = std::make_shared<QPointer<QWidget>>();
        // The handler needs the button it belongs to, which exists only after this call returns;
        // the shared slot is filled then and read at each press.
        auto* button = ordersFilterButton(*bloc, [context, bloc, options, clock] {
            if (*context && bloc) openOrdersFilter(*context, *bloc, options, clock, false);
        }, host);
        *context = button;
        return button;
    };
    return new OrdersTableView(*deps.bloc, std::move(table), window, parent);
}
