#pragma once

#include <QString>

#include "features/orders_management/view/state/order_action.h"
#include "features/orders_management/view/state/orders_state.h"

// The newest copy the state holds of an order (same id and kind): in the active scope's lists,
// the "all" scope's lists or the detail slice; the opened copy when none holds it.
OrderPtr currentOrderCopy(const OrdersState& state, const OrderPtr& opened);
// Whether the current copy still offers the action a flow was opened for.
bool stillOffersAction(const OrdersState& state, const OrderPtr& opened, OrderAction action);
// "This order changed meanwhile. Close and open it again."
QString orderChangedMeanwhileText(bool arabic);
