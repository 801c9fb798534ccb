#include "features/orders_management/view/widgets/shell/orders_mobile_shell_factory.h"

#include "features/orders_management/view/widgets/shell/orders_placeholder_pane.h"
#include "features/orders_management/view/widgets/shell/orders_shell_deps.h"

// Placeholder until the mobile shell lands.
QWidget* buildOrdersMobileShell(const OrdersShellDeps&, QWidget* parent) {
    return ordersPlaceholderPane(QStringLiteral("ordersMobilePlaceholder"), QStringLiteral("Orders"), QStringLiteral("الطلبات"),
                                 parent);
}
