/*
 * Pins down which next action an order offers and how that action is named and styled. The first
 * test feeds status, fulfilment and kind straight into the rule and compares whole lists, so an
 * extra action fails as much as a missing one. The second checks the fixed keys and variants, then
 * goes through complete orders to show that the shipping method's text and the order's type lead
 * to the same rules.
 */
#include <gtest/gtest.h>

#include "features/orders_management/view/state/order_action.h"
#include "features/orders_management/view/state/orders_fixtures.h"

namespace {

using namespace orders_fixtures;

// One row of the rule table; an empty expected list means that the order offers no action.
struct RuleCase {
    const char* status;
    Fulfillment fulfillment;
    bool isSub;
    QList<OrderAction> expected;
};

// The same status can differ by kind: pending asks a main order to check availability but lets a
// sub-order be marked ready. Ready for pickup leads on to complete only for a main order that is
// picked up, and an unknown status offers nothing.
TEST(OrderActionTest, TablesGiveTheNextActionByKindStatusAndFulfilment) {
    const std::vector<RuleCase> cases = {
        {"placed", Fulfillment::delivery, false, {OrderAction::checkAvailability}},
        {"pending", Fulfillment::onSite, false, {OrderAction::checkAvailability}},
        {"processing", Fulfillment::delivery, false, {OrderAction::readyForPickup}},
        {"ready for pickup", Fulfillment::pickup, false, {OrderAction::complete}},
        {"ready for pickup", Fulfillment::delivery, false, {}},
        {"ready for pickup", Fulfillment::onSite, false, {}},
        {"complete", Fulfillment::delivery, false, {OrderAction::returnOrder}},
        // A main order waiting for a driver is offered one; one waiting for its sub-orders' is not.
        {"assignment", Fulfillment::delivery, false, {OrderAction::assignDriver}},
        {"waiting for assignment", Fulfillment::delivery, false, {}},
        {"canceled", Fulfillment::delivery, false, {}},
        {"no such status", Fulfillment::pickup, false, {}},
        {"pending", Fulfillment::delivery, true, {OrderAction::readyForPickup}},
        {"processing", Fulfillment::delivery, true, {OrderAction::readyForPickup}},
        {"waiting for assignment", Fulfillment::delivery, true, {OrderAction::assignDriver}},
        {"assignment", Fulfillment::delivery, true, {OrderAction::assignDriver}},
        {"ready for pickup", Fulfillment::pickup, true, {}},
        {"complete", Fulfillment::delivery, true, {}},
    };
    // The failure text carries status and kind, as rows share one assertion and could not be told
    // apart by its line.
    for (const RuleCase& c : cases)
        EXPECT_EQ(orderActionsFor(QString::fromUtf8(c.status), c.fulfillment, c.isSub), c.expected)
            << c.status << " sub " << c.isSub;
    // An order without any status is treated like one with an unknown status.
    EXPECT_TRUE(orderActionsFor(std::nullopt, Fulfillment::delivery, false).isEmpty());
}

TEST(OrderActionTest, KeysVariantsAndFulfilmentOfAnOrder) {
    // The keys are compared with literal text, so renaming an enumerator cannot change them
    // unnoticed.
    EXPECT_EQ(orderActionKey(OrderAction::checkAvailability), u"check_availability");
    EXPECT_EQ(orderActionKey(OrderAction::readyForPickup), u"ready_for_pickup");
    EXPECT_EQ(orderActionKey(OrderAction::assignDriver), u"assign_driver");
    EXPECT_EQ(orderActionKey(OrderAction::returnOrder), u"return_order");
    EXPECT_EQ(orderActionKey(OrderAction::complete), u"complete");
    EXPECT_EQ(orderActionVariant(OrderAction::checkAvailability), NextActionVariant::primary);
    EXPECT_EQ(orderActionVariant(OrderAction::readyForPickup), NextActionVariant::primary);
    EXPECT_EQ(orderActionVariant(OrderAction::complete), NextActionVariant::primary);
    EXPECT_EQ(orderActionVariant(OrderAction::assignDriver), NextActionVariant::secondary);
    EXPECT_EQ(orderActionVariant(OrderAction::returnOrder), NextActionVariant::destructive);

    // A missing method and an unrecognised one both fall back to home delivery.
    EXPECT_EQ(fulfillmentFor(std::nullopt), ShippingMethod(ShippingMethod::homeDelivery).fulfillment());
    EXPECT_EQ(fulfillmentFor(QStringLiteral("unknown method")), ShippingMethod(ShippingMethod::homeDelivery).fulfillment());
    // The text is taken from the shipping type itself, so the test follows the very spelling that
    // the lookup has to recognise.
    const QString pickupWire = ShippingMethod(ShippingMethod::storePickup).wire();
    EXPECT_EQ(orderActionsFor(*order(1, QStringLiteral("ready for pickup"), OrderType::order, 0, pickupWire)),
              QList<OrderAction>{OrderAction::complete});
    // The same status without the pickup text offers nothing, which shows that the action above
    // came from the shipping method.
    EXPECT_TRUE(orderActionsFor(*order(1, QStringLiteral("ready for pickup"))).isEmpty());
    // Assignment gives the same action for both kinds, here reached through the entity's own type
    // and not a flag passed by hand.
    EXPECT_EQ(orderActionsFor(*sub(2, QStringLiteral("assignment"))), QList<OrderAction>{OrderAction::assignDriver});
    EXPECT_EQ(orderActionsFor(*order(2, QStringLiteral("assignment"))), QList<OrderAction>{OrderAction::assignDriver});
}

}  // namespace
