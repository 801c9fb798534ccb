#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/constant/shipping_method.h"
#include "features/orders_management/domain/entities/order_entity.h"

// How an action's button is drawn.
enum class NextActionVariant { primary, secondary, destructive };

// The next action an order offers.
enum class OrderAction { checkAvailability, readyForPickup, assignDriver, returnOrder, complete };

// "check_availability", "ready_for_pickup", "assign_driver", "return_order", "complete": the key
// a loading flow carries for the matching operation.
QString orderActionKey(OrderAction action);
NextActionVariant orderActionVariant(OrderAction action);

// The fulfilment kind of a shipping method's wire text (home delivery for none or unknown).
Fulfillment fulfillmentFor(const std::optional<QString>& shippingMethod);
// The actions to offer for a wire status, a fulfilment kind and the order's kind.
QList<OrderAction> orderActionsFor(const std::optional<QString>& status, Fulfillment fulfillment, bool isSub);
// The same for an order: a main order's kind comes from its shipping method.
QList<OrderAction> orderActionsFor(const OrderEntity& order);
