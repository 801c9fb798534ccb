#pragma once

class QWidget;
struct OrdersShellDeps;

// The orders page below 920 wide.
QWidget* buildOrdersMobileShell(const OrdersShellDeps& deps, QWidget* parent);
