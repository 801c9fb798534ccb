#pragma once

class CursorPageWindow;
class QWidget;
struct OrdersShellDeps;

// The table view of the orders page over the split's page window (shared with the cards view).
QWidget* buildOrdersTableView(const OrdersShellDeps& deps, CursorPageWindow& window, QWidget* parent);
