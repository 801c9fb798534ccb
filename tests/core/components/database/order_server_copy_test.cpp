/*
 * Checks how an order, an order line and a tender sent by the server as JSON become values for the
 * local tables. Each conversion takes the JSON, the local identity and a fixed time, and the
 * tender also takes an optional local copy. The tests cover which side wins when a field is
 * missing, empty or of another type, and one of them stores the results to show that they fit the
 * table together.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "core/components/database/app_database.h"
#include "core/components/database/db_test_support.h"
#include "core/components/database/tables/pos/order_server_copy.h"
#include "support/temp_database.h"

using db_test::await;
using test_support::TempDatabase;
using namespace db;

namespace {
// Passed in instead of read from a clock, so defaulted times can be compared exactly.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'750'000'000);

// Text that does not parse gives an empty object, so a typing error in a record looks like a
// record without fields.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }
}  // namespace

TEST(OrderServerCopy, CopiesWithoutAUuidKeepTheLocalOneAndDoNotCollide) {
    TempDatabase temp;
    auto& database = temp.db();
    await(database.insert(OrderServerCopy::order(json(R"({"status":"completed"})"), 101, "R-0001", kNow)));
    await(database.insert(OrderServerCopy::order(json(R"({"uuid":""})"), 102, "R-0002", kNow)));
    const auto orders = await(database.select<Order>({std::nullopt, {{Order::table().col("id"), false}}, {}, {}}));
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].uuid, "R-0001");
    // An empty uuid counts as not sent, so the local one is used. Stored as sent, such copies
    // would share one value.
    EXPECT_EQ(orders[1].uuid, "R-0002");
    EXPECT_EQ(orders[1].status, "completed");  // none sent
}

TEST(OrderServerCopy, OrderFieldsFollowTheCopyRules) {
    const auto values = OrderServerCopy::order(
        json(R"({"uuid":"srv-1","status":"processing","payment_id":12345,"total_price":"19.5","send_to_pos":1,
                 "customer_id":44,"created_at":"not a date","note":"n","pos_order_qr_code":"QR"})"),
        900, "local", kNow);
    EXPECT_EQ(values.id.value(), 900);
    EXPECT_EQ(values.uuid.value(), "srv-1");
    // A number becomes text here, while the text "19.5" becomes a number in the next field.
    EXPECT_EQ(values.paymentId.value(), "12345");
    EXPECT_EQ(values.totalPrice.value(), 19.5);
    EXPECT_TRUE(values.sendToPos.value());
    EXPECT_EQ(values.customerId.value(), 44);
    // A date that was sent but cannot be parsed gives an explicit null. A date that was not sent
    // is treated differently: updated_at stays absent.
    EXPECT_TRUE(values.createdAt.isNull());     // unparsable
    EXPECT_TRUE(values.updatedAt.isAbsent());   // none sent
    EXPECT_EQ(values.qrCodeData.value(), "QR");
    EXPECT_TRUE(values.taxableAmount.isAbsent());

    // true and the number 1 switch the flag on; 0, a missing field and the text "1" leave it off.
    // Text is not converted here, unlike for total_price.
    const struct {
        const char* record;
        bool sendToPos;
    } cases[] = {{R"({"send_to_pos":true})", true}, {R"({"send_to_pos":0})", false}, {R"({})", false},
                 {R"({"send_to_pos":"1"})", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(OrderServerCopy::order(json(c.record), 1, "l", kNow).sendToPos.value(), c.sendToPos) << c.record;
    }
    // With no created_at at all the passed time is used, in contrast to the unparsable one above.
    EXPECT_EQ(OrderServerCopy::order(json("{}"), 1, "l", kNow).createdAt.value(), kNow);
}

TEST(OrderServerCopy, LinesAndTenders) {
    const auto line = OrderServerCopy::orderItem(json(R"({"item_id":5,"parent_id":3,"price":"2.5"})"), 900, kNow);
    // No quantity was sent, so the line counts as one piece.
    EXPECT_EQ(line.quantity.value(), 1);
    EXPECT_TRUE(line.id.isAbsent());
    EXPECT_EQ(line.orderId.value(), 900);
    EXPECT_EQ(line.parentId.value(), "3");
    EXPECT_EQ(line.price.value(), 2.5);
    EXPECT_EQ(line.createdAt.value(), kNow);

    // The local copy fills what the server leaves out: transaction_uuid comes from here. Where
    // both have a value the server wins, so "A2" replaces "A1".
    OrderTender local;
    local.status = "approved";
    local.transactionUuid = "tx-local";
    local.approvalCode = "A1";
    const auto tender = OrderServerCopy::tender(json(R"({"id":8,"payment_method":"Card","amount":"10","approval_code":"A2"})"),
                                                900, local, kNow);
    EXPECT_EQ(tender.id.value(), 8);
    EXPECT_EQ(tender.method.value(), "Card");
    EXPECT_EQ(tender.amount.value(), 10.0);
    EXPECT_EQ(tender.status.value(), "approved");
    EXPECT_EQ(tender.transactionUuid.value(), "tx-local");
    EXPECT_EQ(tender.approvalCode.value(), "A2");
    // Without a local copy the method falls back to empty text and the amount to zero, while the
    // transaction uuid stays absent.
    const auto bare = OrderServerCopy::tender(json("{}"), 900, std::nullopt, kNow);
    EXPECT_EQ(bare.method.value(), "");
    EXPECT_EQ(bare.amount.value(), 0.0);
    EXPECT_EQ(bare.status.value(), "approved");
    EXPECT_TRUE(bare.transactionUuid.isAbsent());
}
