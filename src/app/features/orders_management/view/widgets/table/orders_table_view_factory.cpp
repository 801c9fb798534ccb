#include "features/orders_management/view/widgets/table/orders_table_view_factory.h"

#include "features/orders_management/view/widgets/shell/orders_placeholder_pane.h"
#include "features/orders_management/view/widgets/shell/orders_shell_deps.h"

// Placeholder until the orders table lands.
QWidget* buildOrdersTableView(const OrdersShellDeps&, CursorPageWindow&, QWidget* parent) {
    return ordersPlaceholderPane(QStringLiteral("ordersTablePlaceholder"), QStringLiteral("Orders table"),
                                 QStringLiteral("جدول الطلبات"), parent);
}
