/*
 * Builds the kitchen board from the shell's dependencies, sharing the order actions' clock with
 * the board; deps.bloc is dereferenced, so it must not be null.
 */
#include "features/orders_management/view/widgets/kitchen/orders_kitchen_view_factory.h"

#include "features/orders_management/view/widgets/kitchen/orders_kitchen_view.h"
#include "features/orders_management/view/widgets/shell/orders_shell_deps.h"

QWidget* buildOrdersKitchenView(const OrdersShellDeps& deps, QWidget* parent) {
    OrdersKitchenDeps kitchen;
    kitchen.actions = deps.detail.actions;
    kitchen.clock = deps.detail.actions.clock;
    return new OrdersKitchenView(*deps.bloc, std::move(kitchen), parent);
}
