/*
 * Checks the step from decoded order models to entities: orders, sub-orders with their parent,
 * driver assignment, status counts, driver pages and status entries. The JSON comes from payload
 * builders or is written in place, is decoded first and then converted, so a failure can lie in
 * either step. Much of what is pinned down is how missing or malformed parts turn into defaults or
 * empty values.
 */
#include "features/orders_management/data/models/order_conversions.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

#include "core/constant/shipping_method.h"

#include "support/order_payloads.h"

namespace {

using namespace order_payloads;

// The parent goes in under the order key whatever its shape, and the sub-order is converted with
// the full flag set.
OrderPtr subOrderWithParent(const QJsonObject& parent) {
    QJsonObject json = subOrder(9, 1);
    json.insert("order", parent);
    return toEntity(SubOrderModelMapper::fromJson(json), true);
}

TEST(OrderConversionsTest, AMainOrderKeepsItsDetailsSubOrdersAndUpdateTime) {
    // Without a second argument isFull stays false; the conversion further down passes true and
    // sets it.
    const OrderPtr order = toEntity(OrderBaseModelMapper::fromJson(mainOrder(5, 3, 2)));
    EXPECT_EQ(order->type, OrderType::order);
    EXPECT_FALSE(order->isFull);
    EXPECT_EQ(order->updatedAt.toUTC(), QDateTime(QDate(2026, 3, 1), QTime(5, 30, 0, 500), Qt::UTC));
    const MainOrderDetails* details = order->mainDetails();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->subOrders.size(), 2);
    // Sub-orders of order 5 are numbered from 50, so the second is 51 and the order of the list is
    // kept.
    EXPECT_EQ(details->subOrders[1]->id, 51);
    EXPECT_EQ(details->subOrders[1]->type, OrderType::subOrder);
    EXPECT_EQ(details->customer.fullName, QStringLiteral("Noura Al-Harbi"));
    ASSERT_TRUE(order->currentStatusEntry.has_value());
    EXPECT_EQ(order->currentStatusEntry->changedAt, QDateTime(QDate(2026, 3, 1), QTime(8, 20), Qt::UTC));
    EXPECT_FALSE(order->isOnSiteDel());

    QJsonObject bare = mainOrder(6, 0, 0);
    // Without these keys the result has an empty payment method, a price of 0.00 and no status
    // entry.
    for (const char* key : {"payment_method", "total_price", "current_status_entry"}) bare.remove(key);
    bare.insert("shipping_method", ShippingMethod(ShippingMethod::onSiteDelivery).wire());
    const OrderPtr defaults = toEntity(MainOrderModelMapper::fromJson(bare), true);
    EXPECT_EQ(defaults->mainDetails()->paymentMethod, QString());
    EXPECT_EQ(defaults->mainDetails()->totalPrice, QStringLiteral("0.00"));
    EXPECT_FALSE(defaults->currentStatusEntry.has_value());
    EXPECT_TRUE(defaults->isFull);
    EXPECT_TRUE(defaults->isOnSiteDel());
}

TEST(OrderConversionsTest, ASubOrdersParentIsFullOrEmbedded) {
    const OrderPtr full = subOrderWithParent(mainOrder(5, 3, 0));
    const SubOrderDetails* details = full->subDetails();
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->parentOrder);
    EXPECT_TRUE(details->parentOrder->isFull);
    // parent is a summary filled from either shape, while parentOrder is set just for the complete
    // main order and stays null for the short one below.
    ASSERT_TRUE(details->parent.has_value());
    EXPECT_EQ(details->parent->quantity, 6);  // three items of 2
    EXPECT_EQ(details->parent->source->id, 3);
    EXPECT_EQ(details->parent->paymentMethod, QStringLiteral("cod"));

    const OrderPtr embedded = subOrderWithParent(QJsonObject{{"reference_number", "ORD-5"}, {"status", "pending"}, {"quantity", 4}});
    EXPECT_FALSE(embedded->subDetails()->parentOrder);
    // The short parent sends no id, which gives 0, and no items, so its quantity is the 4 that was
    // sent.
    EXPECT_EQ(embedded->subDetails()->parent->id, 0);
    EXPECT_EQ(embedded->subDetails()->parent->quantity, 4);
    EXPECT_FALSE(embedded->subDetails()->parent->source.has_value());
}

TEST(OrderConversionsTest, DriverAssignmentReadsTextAndBilingualNames) {
    struct Case {
        QJsonValue driver;
        bool assigned;
    };
    // Assignment depends on a name with text in it: an id alone is not enough, but one filled
    // language of a bilingual name is.
    const Case cases[] = {
        {QJsonValue(), false},
        {QJsonObject{{"name", ""}}, false},
        {QJsonObject{{"name", QJsonValue()}}, false},
        {QJsonObject{{"id", 3}}, false},
        {QJsonObject{{"name", "Fahad"}}, true},
        {QJsonObject{{"name", names("", "فهد")}}, true},
        {QJsonObject{{"name", names("", "")}}, false},
    };
    for (const Case& c : cases) {
        QJsonObject json = subOrder(9, 0);
        json.insert("driver", c.driver);
        // The driver is wrapped in an object for the message because a QJsonDocument holds an
        // object or a list, not a bare null.
        EXPECT_EQ(toEntity(SubOrderModelMapper::fromJson(json), false)->subDetails()->isDriverAssigned(), c.assigned)
            << QJsonDocument(QJsonObject{{"d", c.driver}}).toJson().toStdString();
    }
}

TEST(OrderConversionsTest, StatusCountsKeepNumbersTruncateFractionsAndDropTheRest) {
    // The text 4 counts as 4 and 2.7 is cut to 2, while x and the list are dropped. The 0 stays:
    // entries go for being no number, not for being zero.
    const OrderStatusCounts counts =
        statusCountsOf(QJsonObject{{"pending", "4"}, {"processing", 2.7}, {"ready", "x"}, {"issue", QJsonArray{}}, {"na", 0}});
    EXPECT_EQ(counts, (OrderStatusCounts{{"pending", 4}, {"processing", 2}, {"na", 0}}));

    // Counts and total are read from the page and not worked out from its records: one order is
    // passed, yet 4 are pending and the total is 52.
    const OrderResponseEntity page = toEntity(OrderResponseModel::fromMap(flatPage({mainOrder(1, 1, 0)}, {})));
    EXPECT_EQ(page.orderStatusCounts, (OrderStatusCounts{{"pending", 4}, {"processing", 3}}));
    EXPECT_EQ(page.pagination.totalForDataset("all"), 52);
    EXPECT_EQ(page.pagination.nextCursor, QStringLiteral("c-o-2"));

    // An empty list, an empty object and null give no counts at all, not an empty map.
    for (const QJsonValue& counts : {QJsonValue(QJsonArray{}), QJsonValue(QJsonObject{}), QJsonValue()}) {
        const OrderUpdateResponseEntity result = toEntity(OrderUpdateResponseModel::fromMap(
            QJsonObject{{"status", "success"}, {"message", names("Done", "تم")}, {"order_statuses", counts}}));
        EXPECT_FALSE(result.orderStatusCounts.has_value());
        EXPECT_EQ(result.order, nullptr);
    }
}

TEST(OrderConversionsTest, DriversPageOverTheNextPageAddress) {
    const QJsonObject json{{"status", "success"},
                           {"data", QJsonArray{QJsonObject{{"id", 4}, {"name", "Fahad"}, {"first_name", names("Fahad", "فهد")}}}},
                           {"pagination", QJsonObject{{"next_page_url", "https://acme.example/api/drivers?page=2"}}}};
    const Paginated<DriverEntity> page = toPaginated(DriversResponseModel::fromMap(json));
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.items[0], (DriverEntity{4, {}, "Fahad", {}, BilingualMessage{"Fahad", "فهد"}, {}, {}}));
    // hasMore is true although no page numbers were sent, just the address of the next page.
    EXPECT_TRUE(page.meta.hasMore);
    EXPECT_EQ(page.meta.nextPageUrl, QStringLiteral("https://acme.example/api/drivers?page=2"));
}

TEST(OrderConversionsTest, StatusEntryWithoutADateTimeHasNoTime) {
    // No map gives no entry, but a map with a missing or unreadable time still gives one. Unlike a
    // bad created_at on an order, this raises no error.
    EXPECT_FALSE(StatusEntry::fromMap(std::nullopt).has_value());
    EXPECT_FALSE(StatusEntry::fromMap(QJsonObject{{"changed_at", "soon"}})->changedAt.has_value());
    EXPECT_FALSE(StatusEntry::fromMap(QJsonObject{})->changedAt.has_value());
}

}  // namespace
