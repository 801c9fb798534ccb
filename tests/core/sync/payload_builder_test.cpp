/*
 * Checks the JSON that PayloadBuilder makes from stored rows and how PushEngine::requestBody wraps
 * it. The fixture writes a sale or customer, some cases change the rows with SQL, and build() then
 * reads them back by local id and entity type. A sale gives three named parts in a fixed order:
 * order, order_lines and payment_tenders. Key order is compared on the raw text, because
 * QJsonObject sorts its keys when it parses. The digit rules for cards are tested on plain tender
 * values without the database.
 */
#include "sync_fixture.h"

#include "core/sync/engine/payload_builder.h"
#include "core/sync/engine/push_engine.h"

using test_support::await;

namespace {

// Scans the bytes itself, since parsing would lose the written order. A string is a key when it
// closes at depth 1 with a colon right behind it, so the text must be compact. For example
// {"a":{"b":1},"c":"d"} gives a and c: b closes at depth 2 and no colon follows d.
QStringList keysInOrder(const QByteArray& json) {
    // The keys of the outermost object as written.
    QStringList keys;
    int depth = 0;
    bool inString = false;
    QByteArray current;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char ch = json[i];
        if (inString) {
            // The character after a backslash is taken as it is and stepped over, so an escaped
            // quote cannot end the string. Escapes are not decoded, which is enough for keys that
            // have none.
            if (ch == '\\') { current += json[++i]; continue; }
            if (ch == '"') {
                inString = false;
                if (depth == 1 && i + 1 < json.size() && json[i + 1] == ':') keys << QString::fromUtf8(current);
                continue;
            }
            current += ch;
            continue;
        }
        if (ch == '"') { inString = true; current.clear(); }
        else if (ch == '{' || ch == '[') ++depth;
        else if (ch == '}' || ch == ']') --depth;
    }
    return keys;
}

}  // namespace

TEST_F(SyncFixture, AnOrderPayloadHasItsKeysInOrderWithTheResolvedCustomerAndCardDigits) {
    writeSale(-1, QStringLiteral("R-1"), -3);
    // The sale was written with customer -3. Giving that id the server id 812 before build() is
    // what makes the payload carry 812.
    await(syncDao->insertIdMapping(QStringLiteral("customer"), QStringLiteral("-3")));
    await(syncDao->setBackendId(QStringLiteral("812"), QStringLiteral("customer"), QStringLiteral("-3")));
    PayloadBuilder builder(temp.db(), *syncDao);
    const auto parts = await(builder.build(QStringLiteral("-1"), QStringLiteral("order")));
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 3u);
    const QByteArray order = (*parts)[0].second;
    // Comparing the whole list fails on a missing, extra or moved key alike.
    EXPECT_EQ(keysInOrder(order),
              (QStringList{"uuid", "reference_number", "status", "payment_method", "total_price", "total_due", "subtotal",
                           "subtotal_incl_tax", "tax_amount", "discount_amount", "pos_order_qr_code", "customer_id",
                           "pos_session_id", "source", "send_to_pos", "note", "created_at"}));
    const QJsonObject head = parse(order);
    EXPECT_EQ(head.value("customer_id").toInteger(), 812);
    EXPECT_EQ(head.value("source").toString(), QStringLiteral("pos"));
    EXPECT_EQ(head.value("created_at").toString(), QStringLiteral("2026-03-15T09:30:00.000Z"));
    // Amounts are looked up in the raw text, because a parsed number no longer shows how it was
    // written.
    EXPECT_TRUE(order.contains("\"total_price\":115.5"));
    EXPECT_TRUE(order.contains("\"subtotal\":100.43"));

    const QJsonArray tenders = QJsonDocument::fromJson((*parts)[2].second).array();
    ASSERT_EQ(tenders.size(), 2);
    EXPECT_EQ(tenders[0].toObject().value("card_scheme").toString(), QStringLiteral("N/A"));
    EXPECT_EQ(tenders[0].toObject().value("last_four_digits_of_card_number").toString(), QStringLiteral("0000"));
    // value() gives Undefined for a missing key, and isNull() is false for that, so this proves
    // the key is present with a null.
    EXPECT_TRUE(tenders[1].toObject().value("card_scheme").isNull());
    EXPECT_EQ(tenders[1].toObject().value("last_four_digits_of_card_number").toString(), QStringLiteral("1234"));
    const QJsonArray lines = QJsonDocument::fromJson((*parts)[1].second).array();
    EXPECT_EQ(lines.size(), 2);
    // keysInOrder needs compact text, and this object was sorted by parsing, so just the number of
    // keys is checked here.
    EXPECT_EQ(keysInOrder(QJsonDocument(lines[0].toObject()).toJson(QJsonDocument::Compact)).size(), 13);

    db::OutboxOp entry;
    entry.operation = QStringLiteral("create");
    entry.type = QStringLiteral("order");
    // The operation and entity come from the outbox entry, the rest from the parts. The prefix
    // also fixes that the order is the first part and uuid its first key.
    const QByteArray body = PushEngine::requestBody(entry, *parts);
    EXPECT_TRUE(body.startsWith(R"({"payload":[{"operation":"create","entity":"order","order":{"uuid":"R-1")"));
}

// The texts sent for a sale, value for value: amounts in their shortest form, whole ones without a
// fraction, texts escaped, absent values as null, times in UTC with milliseconds.
TEST_F(SyncFixture, AnOrderPayloadIsWrittenValueForValue) {
    writeSale(-1, QStringLiteral("R-1"), 44, 3);
    // Each value hits an edge of the writer: 1e21 becomes 1e+21, -0.0 becomes 0, a NULL source
    // becomes "pos" and send_to_pos 1 becomes true.
    await(temp.db().customStatement(QStringLiteral(
        "UPDATE orders SET payment_method = 'Split \"A\"', total_due = 20, discount_amount = 0.1, "
        "subtotal_incl_tax = 1e21, pos_order_qr_code = 'qr\n1', pos_session_id = 7, source = NULL, send_to_pos = 1, "
        "note = 'قهوة 😀', tax_amount = -0.0 WHERE id = -1")));
    await(temp.db().customStatement(QStringLiteral(
        "UPDATE order_items SET price_incl_tax = 11.7875, quantity = quantity * 2, tax_percent = 15, "
        "row_total = 6281000000000, standard_code = 'S\\1', name = NULL WHERE item_id = 101")));
    // meta holds JSON as text and is sent as an escaped string, not as a nested object.
    await(temp.db().customStatement(QStringLiteral(
        "UPDATE order_tenders SET approval_code = 'A1', card_scheme = 'MADA', meta = '{\"k\":1}' WHERE method = 'Card'")));
    PayloadBuilder builder(temp.db(), *syncDao);
    const auto parts = await(builder.build(QStringLiteral("-1"), QStringLiteral("order")));
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 3u);
    EXPECT_EQ((*parts)[0].first, QStringLiteral("order"));
    // Inside the raw literal, \" and \n are JSON escapes that must appear in the payload as two
    // characters each.
    EXPECT_EQ((*parts)[0].second.toStdString(),
              R"({"uuid":"R-1","reference_number":"R-1","status":"completed","payment_method":"Split \"A\"","total_price":115.5,"total_due":20,"subtotal":100.43,"subtotal_incl_tax":1e+21,"tax_amount":0,"discount_amount":0.1,"pos_order_qr_code":"qr\n1","customer_id":44,"pos_session_id":7,"source":"pos","send_to_pos":true,"note":"قهوة 😀","created_at":"2026-03-15T09:30:00.000Z"})");
    EXPECT_EQ((*parts)[1].first, QStringLiteral("order_lines"));
    EXPECT_EQ((*parts)[1].second.toStdString(),
              R"([{"item_id":100,"name":"Item 0","price":10.25,"price_incl_tax":null,"quantity":1,"tax_percent":null,"tax_amount":null,"subtotal":null,"discount_amount":null,"taxable_amount":null,"row_total":null,"row_total_incl_tax":null,"standard_code":null},{"item_id":101,"name":null,"price":10.25,"price_incl_tax":11.7875,"quantity":4,"tax_percent":15,"tax_amount":null,"subtotal":null,"discount_amount":null,"taxable_amount":null,"row_total":6281000000000,"row_total_incl_tax":null,"standard_code":"S\\1"},{"item_id":102,"name":"Item 2","price":10.25,"price_incl_tax":null,"quantity":3,"tax_percent":null,"tax_amount":null,"subtotal":null,"discount_amount":null,"taxable_amount":null,"row_total":null,"row_total_incl_tax":null,"standard_code":null}])");
    EXPECT_EQ((*parts)[2].first, QStringLiteral("payment_tenders"));
    EXPECT_EQ((*parts)[2].second.toStdString(),
              R"([{"method":"Cash","amount":100,"status":"idle","transaction_uuid":null,"approval_code":null,"last_four_digits_of_card_number":"0000","card_scheme":"N/A","meta":null},{"method":"Card","amount":15.5,"status":"approved","transaction_uuid":"tx-R-1","approval_code":"A1","last_four_digits_of_card_number":"1234","card_scheme":"MADA","meta":"{\"k\":1}"}])");
}

TEST_F(SyncFixture, AnUnresolvedLocalCustomerIsSentAsItsLocalIdAndMissingRowsGiveNoPayload) {
    writeSale(-1, QStringLiteral("R-1"), -3);
    PayloadBuilder builder(temp.db(), *syncDao);
    const auto parts = await(builder.build(QStringLiteral("-1"), QStringLiteral("order")));
    // No server id was stored for -3 here, so the local id goes out unchanged.
    EXPECT_EQ(parse((*parts)[0].second).value("customer_id").toInteger(), -3);
    EXPECT_FALSE(await(builder.build(QStringLiteral("-9"), QStringLiteral("order"))));
    // Order -1 exists, so the empty result comes from the unsupported type alone.
    EXPECT_FALSE(await(builder.build(QStringLiteral("-1"), QStringLiteral("gift_card"))));
    // An id that is not a number ends in an exception, unlike a missing row, which gives an empty
    // result.
    EXPECT_NE(test_support::awaitCatching(builder.build(QStringLiteral("x1"), QStringLiteral("order"))), nullptr);
    writeLocalCustomer(-4);
    const auto customer = await(builder.build(QStringLiteral("-4"), QStringLiteral("customer")));
    ASSERT_TRUE(customer);
    EXPECT_EQ(keysInOrder((*customer)[0].second),
              (QStringList{"phone_number", "full_name", "first_name", "last_name", "email", "language", "gender",
                           "date_of_birth", "national_id", "type", "main_location_id"}));
}

TEST(PayloadBuilderDigits, LastFourDigitsFollowTheFirstRuleThatApplies) {
    // Cash gives 0000 even with a full card number in its receipt. Masks and blanks are dropped,
    // so "4111 11** **** 9876" gives 9876. Fewer than four digits, broken JSON or a number in
    // place of a text (12345678) fall back to 0000.
    const struct {
        const char* method;
        std::optional<QString> receipt;
        const char* expected;
    } cases[] = {
        {"Cash", QStringLiteral(R"({"pan":"4111111111111111"})"), "0000"},
        {"Card", std::nullopt, "0000"},
        {"Card", QString(), "0000"},
        {"Card", QStringLiteral(R"({"pan":"4111 11** **** 9876"})"), "9876"},
        {"Card", QStringLiteral(R"({"card_number":"****5555"})"), "5555"},
        {"Card", QStringLiteral(R"({"masked_pan":"**** **** **** 4321"})"), "4321"},
        {"Card", QStringLiteral(R"({"pan":"123"})"), "0000"},
        {"Card", QStringLiteral(R"({"pan":"** **"})"), "0000"},
        {"Card", QStringLiteral("not json"), "0000"},
        {"Card", QStringLiteral(R"({"pan":12345678})"), "0000"},
    };
    for (const auto& c : cases) {
        db::OrderTender tender;
        tender.method = QString::fromLatin1(c.method);
        tender.receiptData = c.receipt;
        // The rows share this one check, so the receipt is printed to tell which row failed.
        EXPECT_EQ(PayloadBuilder::lastFourDigits(tender), QString::fromLatin1(c.expected)) << c.receipt.value_or("none").toStdString();
    }
}
