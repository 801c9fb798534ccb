/*
 * Pins how wire text becomes order, shipping and slot constants, and which labels slot and task
 * constants show in English and Arabic. Text that a parser does not know gives a fallback member
 * instead of an error: unknown for orders, homeDelivery for shipping methods, absent for slots.
 * Order and shipping text must match in case, while slot text may come in any case. The tests
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "core/constant/app_localizations.h"
#include "core/constant/order_status.h"
#include "core/constant/shipping_method.h"
#include "core/constant/slot_status.h"
#include "core/constant/task_status.h"

namespace {

TEST(OrderStatusTest, FromWireMatchesTheWireTextExactly) {
    struct Case {
        // Optional, so the table can hold a missing value beside a null QString; both must give
        // unknown.
        std::optional<QString> wire;
        OrderStatus expected;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("on the way"), OrderStatus::onTheWay},
        {QStringLiteral("On The Way"), OrderStatus::unknown},
        {QStringLiteral("pending_payment"), OrderStatus::pendingPayment},
        {QStringLiteral("Issue"), OrderStatus::issue},
        {QStringLiteral("issue"), OrderStatus::unknown},
        {QStringLiteral("Partial N/A"), OrderStatus::partialUnavailable},
        {QStringLiteral("Full N/A"), OrderStatus::fullUnavailable},
        {QStringLiteral("sub-pending"), OrderStatus::subPending},
        {QStringLiteral("sent to pos"), OrderStatus::sentToPos},
        {QStringLiteral("unknown"), OrderStatus::unknown},
        {QString(), OrderStatus::unknown},
        {std::nullopt, OrderStatus::unknown},
    };
    // value_or() only feeds the failure message, where it tells a missing wire text from an empty
    // one.
    for (const Case& c : cases) EXPECT_EQ(OrderStatus::fromWire(c.wire), c.expected) << c.wire.value_or("(none)").toStdString();
}

TEST(OrderStatusTest, EveryStatusReadsBackFromItsOwnWireText) {
    // The set drops duplicates, so two statuses with the same wire text would leave fewer than 26
    // entries.
    QSet<QString> wires;
    for (OrderStatus status : OrderStatus::values()) {
        // For unknown itself this holds whether its text is matched or falls back, so the check
        // says most about the other statuses.
        EXPECT_EQ(OrderStatus::fromWire(status.wire()), status) << status.name().toStdString();
        wires.insert(status.wire());
    }
    EXPECT_EQ(wires.size(), 26);
    // The order of values() is part of what is pinned: placed comes first and the fallback last.
    EXPECT_EQ(OrderStatus::values().front(), OrderStatus::placed);
    EXPECT_EQ(OrderStatus::values().back(), OrderStatus::unknown);
}

TEST(ShippingMethodTest, FromWireAndFulfilment) {
    EXPECT_EQ(ShippingMethod::fromWire(QStringLiteral("Store Pickup")), ShippingMethod::storePickup);
    EXPECT_EQ(ShippingMethod::fromWire(QStringLiteral("On Site Delivery")), ShippingMethod::onSiteDelivery);
    EXPECT_EQ(ShippingMethod::fromWire(QStringLiteral("Sub")), ShippingMethod::subOrder);
    // An unlisted method, a known one in the wrong case and a missing value all become
    // homeDelivery, so a misspelt pickup order would count as a delivery.
    EXPECT_EQ(ShippingMethod::fromWire(QStringLiteral("Drone")), ShippingMethod::homeDelivery);
    EXPECT_EQ(ShippingMethod::fromWire(QStringLiteral("store pickup")), ShippingMethod::homeDelivery);
    EXPECT_EQ(ShippingMethod::fromWire(std::nullopt), ShippingMethod::homeDelivery);
    EXPECT_EQ(ShippingMethod(ShippingMethod::storePickup).fulfillment(), Fulfillment::pickup);
    EXPECT_EQ(ShippingMethod(ShippingMethod::onSiteDelivery).fulfillment(), Fulfillment::onSite);
    // Methods without a fulfilment of their own share delivery, as shipping and subOrder do here.
    EXPECT_EQ(ShippingMethod(ShippingMethod::shipping).fulfillment(), Fulfillment::delivery);
    EXPECT_EQ(ShippingMethod(ShippingMethod::subOrder).fulfillment(), Fulfillment::delivery);
}

TEST(SlotStatusTest, TextsAreComparedInLowerCaseAndAnythingElseIsAbsent) {
    EXPECT_EQ(toSlotStatus(QStringLiteral("ON-TIME")), SlotStatusEnum::onTime);
    EXPECT_EQ(toSlotStatus(QStringLiteral("Missing-Checkout")), SlotStatusEnum::missingCheckout);
    EXPECT_EQ(toSlotStatus(QStringLiteral("time-off")), SlotStatusEnum::timeOff);
    // Only case is folded: "ON-TIME" matches, but a space in place of the hyphen does not.
    EXPECT_EQ(toSlotStatus(QStringLiteral("on time")), SlotStatusEnum::absent);
    EXPECT_EQ(toSlotStatus(QString()), SlotStatusEnum::absent);
    EXPECT_EQ(toSlotStatus(QStringLiteral("absent")), SlotStatusEnum::absent);
}

TEST(SlotStatusTest, LabelsFollowTheTableLanguage) {
    // The locale is passed in, so both languages are checked in one test.
    const auto& en = AppLocalizations::forLocale(QLocale(QLocale::English));
    const auto& ar = AppLocalizations::forLocale(QLocale(QLocale::Arabic));
    EXPECT_EQ(SlotStatusEnum(SlotStatusEnum::timeOff).localized(en), QStringLiteral("Day Off"));
    EXPECT_EQ(SlotStatusEnum(SlotStatusEnum::incomplete).localized(en), QStringLiteral("in-complete"));
    EXPECT_EQ(SlotStatusEnum(SlotStatusEnum::holiday).localized(ar), QStringLiteral("إجازة رسمية"));
    EXPECT_EQ(SlotStatusEnum(SlotStatusEnum::absent).localized(ar), QStringLiteral("غياب"));
    EXPECT_EQ(TaskStatus(TaskStatus::toDo).localized(en), QStringLiteral("To Do"));
    EXPECT_EQ(TaskStatus(TaskStatus::inProgress).localized(ar), QStringLiteral("قيد التنفيذ"));
    EXPECT_EQ(TaskStatus(TaskStatus::completed).localized(ar), QStringLiteral("مكتمل"));
}

}  // namespace
