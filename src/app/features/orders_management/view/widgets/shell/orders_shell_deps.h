#pragma once

#include <functional>

#include "features/orders_management/view/widgets/detail/orders_detail_pane.h"

class OrdersBloc;

// What the orders shells and views below the page are handed: the page's state holder (it
// outlives them), the detail pane's needs (the action buttons' and the flag ticker) and the way
// back from the page.
struct OrdersShellDeps {
    OrdersBloc* bloc = nullptr;
    OrdersDetailPaneDeps detail;
    std::function<void()> goBack;
};
