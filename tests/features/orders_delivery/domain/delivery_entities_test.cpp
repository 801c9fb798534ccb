/*
 * Checks the delivery value types with no server and no window: the countdown of a delivery
 * period, status and label lookups, address texts, order equality, and the cash and status figures
 * taken from two order lists. Small builders fill in just the fields a test needs and give their
 * orders and sub-orders one common shipping object, which matters because orders compare their
 * parts by pointer. The figures tests put the same order in a list twice, or in both lists, and
 * expect it to count once, with the with-action list taking precedence.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/helpers/clock.h"
#include "features/orders_delivery/domain/entities/delivery_figures.h"
#include "features/orders_delivery/domain/entities/delivery_order.h"

namespace {

using namespace delivery;

// The name is a map by language, so a caller can leave a language out. City and district have
// both, and the address reads "Riyadh — Olaya" in English.
std::shared_ptr<const ShippingLocation> location(qint64 id, QJsonObject name) {
    auto city = std::make_shared<const LocalizedNames>(LocalizedNames{QStringLiteral("الرياض"), QStringLiteral("Riyadh")});
    auto district = std::make_shared<const LocalizedNames>(LocalizedNames{QStringLiteral("العليا"), QStringLiteral("Olaya")});
    return std::make_shared<const ShippingLocation>(
        ShippingLocation{id, std::move(name), std::make_shared<const Address>(Address{city, district})});
}

// Source first, destination second. The destination has no "en" name, which the empty-name case in
// ShippingTexts depends on.
const auto kShipping = std::make_shared<const Shipping>(
    Shipping{location(3, {{"en", "Store 3"}, {"ar", "متجر 3"}}), location(4, {{"ar", "متجر 4"}})});

// The status goes in under "en" exactly as given, and "ar" stays fixed. The total is text, as an
// order holds it, so a test can also pass something that is no number. Unless told otherwise the
// order is paid in cash on delivery and so takes part in the cash sums.
Order orderOf(qint64 id, const QString& status, const QString& total = QStringLiteral("0"),
              const QString& payment = kCashOnDelivery) {
    Order order;
    order.id = id;
    order.referenceNumber = QStringLiteral("ORD-%1").arg(id);
    order.localizedStatus = QJsonObject{{"en", status}, {"ar", "حالة"}};
    order.paymentMethod = payment;
    order.totalPrice = total;
    order.shipping = kShipping;
    return order;
}

// Takes the whole status map, not one text, so a test can leave "en" out.
SubOrder subOf(qint64 id, const QJsonObject& status) {
    SubOrder sub;
    sub.id = id;
    sub.orderReferenceNumber = QStringLiteral("ORD-500");
    sub.localizedStatus = status;
    sub.shipping = kShipping;
    return sub;
}

TEST(DeliveryEntitiesTest, FormatDurationCountsDownOnTheClock) {
    ManualClock clock(QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC));
    const QDateTime start = clock.now();
    struct Case {
        qint64 secondsLeft;
        const char* text;
    };
    // Units above the first non-zero one are dropped, while zeros below it stay: 86400 + 303
    // seconds gives "1d:0h:5m:3s", and 303 alone gives "5m:3s". Exactly zero still reads "0s"; the
    // fixed "00:00:00" belongs to times already past.
    const Case cases[] = {{86400 + 5 * 60 + 3, "1d:0h:5m:3s"}, {5 * 60 + 3, "5m:3s"}, {42, "42s"},
                          {0, "0s"}, {3 * 3600 + 9, "3h:0m:9s"}, {12 * 86400 + 23 * 3600 + 59 * 60 + 59, "12d:23h:59m:59s"},
                          {-1, "00:00:00"}};
    for (const Case& c : cases) {
        const DeliveryPeriod period = DeliveryPeriod::of(QStringLiteral("10:00 - 12:00"), start.addSecs(c.secondsLeft).toString(Qt::ISODate));
        EXPECT_EQ(period.formatDuration(clock), QString::fromLatin1(c.text)) << c.secondsLeft;
        // The end itself is not yet past: with 0 seconds left the answer is false, with -1 it is
        // true.
        EXPECT_EQ(period.deliveryPassedTime(clock), c.secondsLeft < 0) << c.secondsLeft;
    }
    // The same window, read again as time passes.
    const DeliveryPeriod period = DeliveryPeriod::of(QString(), start.addSecs(60).toString(Qt::ISODate));
    // The period keeps no remaining time of its own but reckons it from the clock at each call: 60
    // seconds ahead, minus 61 gone by, is -1.
    clock.advance(std::chrono::seconds(61));
    EXPECT_EQ(period.formatDuration(clock), QStringLiteral("00:00:00"));
}

TEST(DeliveryEntitiesTest, StatusGettersAndLabels) {
    Order order = orderOf(1, QStringLiteral("complete"));
    EXPECT_TRUE(order.hasNoAction());
    // Only the "en" entry decides the status. With Arabic alone it falls back to unknown, which
    // does not count as "no action".
    order.localizedStatus = QJsonObject{{"ar", "بدون"}};
    EXPECT_EQ(order.wireStatus(), OrderStatus::unknown);
    EXPECT_FALSE(order.hasNoAction());
    // Payment text is matched with its capitals, so this lower-case spelling is not a cash order.
    // The prepaid order in the cash test relies on the same rule.
    EXPECT_FALSE(orderOf(1, "on the way", "1", QStringLiteral("cash on delivery")).isCodOrder());
    order.shippingMethod = ShippingMethod(ShippingMethod::onSiteDelivery).wire();
    EXPECT_TRUE(order.isOnSiteDelivery());
    EXPECT_NE(order.deliveryMethodIcon(), orderOf(2, "on the way").deliveryMethodIcon());

    const SubOrder scan = subOf(7, {{"en", OrderStatus(OrderStatus::readyForPickup).wire()}});
    EXPECT_TRUE(scan.isScanOrder());
    EXPECT_EQ(subOf(8, {{"ar", "x"}}).wireStatus(), OrderStatus::unknown);
    EXPECT_TRUE(subOf(9, {{"en", OrderStatus(OrderStatus::processing).wire()}}).isProccessing());

    EXPECT_EQ(DeliveryShippingMethodLabel::localized(ShippingMethod::shipping, false), QStringLiteral("Home Delivery"));
    // The spaces at both ends belong to the expected label, so trimming it would fail here.
    EXPECT_EQ(DeliveryShippingMethodLabel::localized(ShippingMethod::storePickup, false), QStringLiteral(" Store Pickup "));
    EXPECT_EQ(DeliveryShippingMethodLabel::localized(ShippingMethod::subOrder, true), QStringLiteral("طلب فرعي"));
}

TEST(DeliveryEntitiesTest, ShippingTexts) {
    // The first flag picks Arabic. A source text carries the store name by default and the second
    // flag cuts it down to that name; a destination text carries the address alone unless its
    // third flag adds the name.
    EXPECT_EQ(kShipping->sourceText(false), QStringLiteral("Store 3, Riyadh — Olaya"));
    EXPECT_EQ(kShipping->sourceText(true, true), QStringLiteral("متجر 3"));
    EXPECT_EQ(kShipping->destText(false), QStringLiteral("Riyadh — Olaya"));
    // No English name for the drop-off point: an empty name before the address.
    EXPECT_EQ(kShipping->destText(false, false, true), QStringLiteral(", Riyadh — Olaya"));
    EXPECT_EQ(kShipping->destText(true, false, true), QStringLiteral("متجر 4, الرياض — العليا"));
}

TEST(DeliveryEntitiesTest, OrdersCompareTheirPartsByIdentity) {
    Order a = orderOf(1, QStringLiteral("on the way"));
    Order b = a;
    b.localizedStatus = QJsonObject{{"en", "complete"}};
    b.localizedPaymentMethod = QJsonObject{{"en", "Cash"}};
    EXPECT_EQ(a, b);  // only the status and payment maps differ
    Order decodedAgain = a;
    // Same content at a new address. Shared pointers compare by address, so an order whose
    // shipping was built anew is unequal even though nothing in it changed.
    decodedAgain.shipping = std::make_shared<const Shipping>(*a.shipping);
    EXPECT_NE(a, decodedAgain);
    b.items = {std::make_shared<const Item>(Item{1, "Tea", "", "2"})};
    EXPECT_NE(a, b);
}

TEST(DeliveryEntitiesTest, CashIsExactAndCountsEachOrderOnce) {
    // Held orders count in the statistics but not in the cash: had this 500 been added, the active
    // total could not be 1.00.
    const Order held = orderOf(1, OrderStatus(OrderStatus::holded).wire(), "500");
    const Order complete = orderOf(2, OrderStatus(OrderStatus::complete).wire(), "0.10");
    const Order onTheWay = orderOf(3, OrderStatus(OrderStatus::onTheWay).wire(), "0.20");
    const Order another = orderOf(4, OrderStatus(OrderStatus::pickedUp).wire(), "0.70");
    const Order prepaid = orderOf(5, OrderStatus(OrderStatus::complete).wire(), "99", QStringLiteral("cash on delivery"));
    // A total that cannot be read as money adds nothing to the sums, yet the order still counts as
    // one of the two "picked up".
    const Order noNumber = orderOf(6, OrderStatus(OrderStatus::pickedUp).wire(), "n/a");
    const SubGroup group{QStringLiteral("ORD-500"), {subOf(7, {{"en", "ready for pickup"}})}};
    // onTheWay stands twice in this list and another stands in both lists, so each shows whether a
    // repeat is added again.
    const QList<BaseOrder> withAction{held, onTheWay, another, group, noNumber, onTheWay};
    const QList<BaseOrder> withoutAction{complete, prepaid, another};

    const WalletBalance balance =
        WalletBalance{Money(), Money(), *Money::parse(u"12.40")}.recomputeFromLists(withAction, withoutAction);
    // 0.20 on the way + 0.70 picked up + 0.10 complete = 1.00. The 99 is left out, as its payment
    // is not cash on delivery. Only the complete order's 0.10 is collected, and the 12.40 passes
    // through from the starting balance.
    EXPECT_EQ(balance.activeTotal, *Money::parse(u"1.00"));
    EXPECT_EQ(balance.activeCollected, *Money::parse(u"0.10"));
    EXPECT_EQ(balance.inactiveTotal, *Money::parse(u"12.40"));

    const Statistics stats = Statistics::fromLists(withAction, withoutAction);
    const StatusCounts expectedWith{{"holded", 1}, {"on the way", 1}, {"picked up", 2}, {"ready for pickup", 1}};
    EXPECT_EQ(stats.allOrdersWithAction, expectedWith);
    // Both are complete orders, the prepaid one included, since payment plays no part in counting.
    // The picked-up order is missing because the first list already counted it.
    EXPECT_EQ(stats.allOrdersWithoutAction, (StatusCounts{{"complete", 2}}));
    EXPECT_EQ(stats.allOrders,
              (StatusCounts{{"holded", 1}, {"on the way", 1}, {"picked up", 2}, {"ready for pickup", 1}, {"complete", 2}}));
}

TEST(DeliveryEntitiesTest, RepeatsCountOnceWhateverTheIdsLookLike) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    struct Case {
        const char* layout;
        qint64 first;
        qint64 second;
    };
    // The ids cover cases where a shortcut for spotting repeats would break: a table indexed by id
    // could not span the far-apart pair, and kMax - kMin does not fit in a qint64.
    const Case cases[] = {{"neighbours", 41, 42},       {"far apart", 3, 1'000'000'000'000},
                          {"negative", -7, 5},          {"the extremes", kMin, kMax},
                          {"zero and the top", 0, kMax}};
    const QString complete = OrderStatus(OrderStatus::complete).wire();
    for (const Case& c : cases) {
        // Each order twice, and a sub-order sharing the first order's id: counted apart.
        const SubGroup group{QStringLiteral("ORD-500"), {subOf(c.first, {{"en", "processing"}}),
                                                         subOf(c.first, {{"en", "processing"}})}};
        // The first copy met wins: 0.10 + 0.20 makes 0.30, and the copies priced 9 in the other
        // list add nothing. Held as doubles, 0.10 + 0.20 would not equal 0.30 exactly.
        const QList<BaseOrder> withAction{orderOf(c.first, complete, "0.10"), group, orderOf(c.second, complete, "0.20")};
        const QList<BaseOrder> withoutAction{orderOf(c.second, complete, "9"), orderOf(c.first, complete, "9"), group};

        const WalletBalance balance = WalletBalance().recomputeFromLists(withAction, withoutAction);
        EXPECT_EQ(balance.activeTotal, *Money::parse(u"0.30")) << c.layout;
        EXPECT_EQ(balance.activeCollected, *Money::parse(u"0.30")) << c.layout;
        const Statistics stats = Statistics::fromLists(withAction, withoutAction);
        EXPECT_EQ(stats.allOrdersWithAction, (StatusCounts{{"complete", 2}, {"processing", 1}})) << c.layout;
        // Everything in the second list was already met in the first, so no status is left, not
        // even with a zero count.
        EXPECT_TRUE(stats.allOrdersWithoutAction.isEmpty()) << c.layout;
    }
}

TEST(DeliveryEntitiesTest, CountsKeepTheOrderFirstMetForKnownAndOtherStatuses) {
    // Statuses are counted by their exact text: "On The Way" stays apart from "on the way", and a
    // text the enum does not know, such as "lost at sea", gets its own entry.
    const QList<BaseOrder> withAction{orderOf(1, "lost at sea"), orderOf(2, "on the way"), orderOf(3, "unknown"),
                                      orderOf(4, "lost at sea"), orderOf(5, "On The Way"), orderOf(6, "on the way")};
    const QList<BaseOrder> withoutAction{orderOf(7, "complete"), orderOf(8, "unknown")};
    const Statistics stats = Statistics::fromLists(withAction, withoutAction);
    EXPECT_EQ(stats.allOrdersWithAction,
              (StatusCounts{{"lost at sea", 2}, {"on the way", 2}, {"unknown", 1}, {"On The Way", 1}}));
    EXPECT_EQ(stats.allOrdersWithoutAction, (StatusCounts{{"complete", 1}, {"unknown", 1}}));
    // Order 8 raises the "unknown" entry made by order 3 from 1 to 2 in its old place, while
    // "complete", first met in the second list, goes to the end.
    EXPECT_EQ(stats.allOrders, (StatusCounts{{"lost at sea", 2}, {"on the way", 2}, {"unknown", 2}, {"On The Way", 1},
                                             {"complete", 1}}));
}

TEST(DeliveryEntitiesTest, ASubOrderWithoutAnEnglishStatusCountsNowhere) {
    // Sub-order 7 has no "en" text and is skipped rather than counted as "unknown", although
    // wireStatus() gives unknown for such a map. A literal "unknown" text, as in the test above,
    // does count.
    const SubGroup group{QStringLiteral("ORD-500"), {subOf(7, {{"ar", "x"}}), subOf(8, {{"en", "processing"}})}};
    const Statistics stats = Statistics::fromLists({group}, {});
    EXPECT_EQ(stats.allOrdersWithAction, (StatusCounts{{"processing", 1}}));
    EXPECT_EQ(stats.allOrders, (StatusCounts{{"processing", 1}}));
    EXPECT_TRUE(stats.allOrdersWithoutAction.isEmpty());
}

}  // namespace
