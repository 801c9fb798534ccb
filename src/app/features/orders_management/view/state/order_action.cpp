/*
 * Decides which action an order offers next, using constant tables. The order overload of
 * orderActionsFor works out the kind and fulfilment and passes them to the status overload, which
 * picks the table to search. A second table, kActions, gives each action its key and button
 * variant. Every lookup yields one action or an empty list.
 */
#include "features/orders_management/view/state/order_action.h"

#include <array>

#include "core/constant/order_status.h"

namespace {

struct ActionInfo {
    OrderAction action;
    const char* key;
    NextActionVariant variant;
};

// Rows stand in the order of the OrderAction enum, because infoOf uses the enum value as the
// index: assignDriver is 2 and reads the third row. A new or moved enum value needs the same
// change here.
constexpr std::array<ActionInfo, 5> kActions{{
    {OrderAction::checkAvailability, "check_availability", NextActionVariant::primary},
    {OrderAction::readyForPickup, "ready_for_pickup", NextActionVariant::primary},
    {OrderAction::assignDriver, "assign_driver", NextActionVariant::secondary},
    {OrderAction::returnOrder, "return_order", NextActionVariant::destructive},
    {OrderAction::complete, "complete", NextActionVariant::primary},
}};

struct SpecialRule {
    OrderStatus::Value status;
    Fulfillment fulfillment;
    OrderAction action;
};
struct StatusRule {
    OrderStatus::Value status;
    OrderAction action;
};

// Main orders only, looked up first.
constexpr std::array<SpecialRule, 1> kSpecial{{
    {OrderStatus::readyForPickup, Fulfillment::pickup, OrderAction::complete},
}};

// A main order waiting for a driver gets one as a sub-order does (the drawer sends its id alike).
constexpr std::array<StatusRule, 5> kMainOrders{{
    {OrderStatus::placed, OrderAction::checkAvailability},
    {OrderStatus::pending, OrderAction::checkAvailability},
    {OrderStatus::processing, OrderAction::readyForPickup},
    {OrderStatus::assignment, OrderAction::assignDriver},
    {OrderStatus::complete, OrderAction::returnOrder},
}};

// Sub-orders skip the availability check: pending leads straight to readyForPickup, where a main
// order gets checkAvailability. A complete sub-order has no row and so offers nothing.
constexpr std::array<StatusRule, 4> kSubOrders{{
    {OrderStatus::pending, OrderAction::readyForPickup},
    {OrderStatus::processing, OrderAction::readyForPickup},
    {OrderStatus::waitingForAssignment, OrderAction::assignDriver},
    {OrderStatus::assignment, OrderAction::assignDriver},
}};

const ActionInfo& infoOf(OrderAction action) { return kActions[static_cast<std::size_t>(action)]; }

// The first row with the status wins; a status without a row gives an empty list, which means no
// action.
template <std::size_t N>
QList<OrderAction> lookup(const std::array<StatusRule, N>& table, OrderStatus status) {
    for (const StatusRule& rule : table)
        if (rule.status == status) return {rule.action};
    return {};
}

}  // namespace

QString orderActionKey(OrderAction action) { return QString::fromLatin1(infoOf(action).key); }

NextActionVariant orderActionVariant(OrderAction action) { return infoOf(action).variant; }

Fulfillment fulfillmentFor(const std::optional<QString>& shippingMethod) {
    return ShippingMethod::fromWire(shippingMethod).fulfillment();
}

// A main order that is readyForPickup offers complete when its fulfilment is pickup. With another
// fulfilment it falls through to kMainOrders, which has no row for that status, and offers
// nothing. Fulfilment plays no part for sub-orders.
QList<OrderAction> orderActionsFor(const std::optional<QString>& status, Fulfillment fulfillment, bool isSub) {
    const OrderStatus wire = OrderStatus::fromWire(status);
    if (!isSub) {
        for (const SpecialRule& rule : kSpecial)
            if (rule.status == wire && rule.fulfillment == fulfillment) return {rule.action};
        return lookup(kMainOrders, wire);
    }
    return lookup(kSubOrders, wire);
}

QList<OrderAction> orderActionsFor(const OrderEntity& order) {
    const bool isSub = order.type == OrderType::subOrder;
    const MainOrderDetails* main = order.mainDetails();
    // Without main details there is no shipping method to read, so the fallback kind for a missing
    // one is used.
    const Fulfillment kind = fulfillmentFor(main ? main->shippingMethod : std::nullopt);
    return orderActionsFor(order.status, kind, isSub);
}
