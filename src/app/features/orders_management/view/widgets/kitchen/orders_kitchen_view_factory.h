#pragma once

class QWidget;
struct OrdersShellDeps;

// The kitchen board of the orders page.
QWidget* buildOrdersKitchenView(const OrdersShellDeps& deps, QWidget* parent);
