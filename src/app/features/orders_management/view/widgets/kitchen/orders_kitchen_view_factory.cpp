#include "features/orders_management/view/widgets/kitchen/orders_kitchen_view_factory.h"

#include "features/orders_management/view/widgets/shell/orders_placeholder_pane.h"
#include "features/orders_management/view/widgets/shell/orders_shell_deps.h"

// Placeholder until the kitchen board lands.
QWidget* buildOrdersKitchenView(const OrdersShellDeps&, QWidget* parent) {
    return ordersPlaceholderPane(QStringLiteral("ordersKitchenPlaceholder"), QStringLiteral("Kitchen board"),
                                 QStringLiteral("لوحة المطبخ"), parent);
}
