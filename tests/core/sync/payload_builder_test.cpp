#include "sync_fixture.h"

#include "core/sync/engine/payload_builder.h"
#include "core/sync/engine/push_engine.h"

using test_support::await;

namespace {

QStringList keysInOrder(const QByteArray& json) {
    // The keys of the outermost object as written.
    QStringList keys;
    int depth = 0;
    bool inString = false;
    QByteArray current;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char ch = json[i];
        if (inString) {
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
    await(syncDao->insertIdMapping(QStringLiteral("customer"), QStringLiteral("-3")));
    await(syncDao->setBackendId(QStringLiteral("812"), QStringLiteral("customer"), QStringLiteral("-3")));
    PayloadBuilder builder(temp.db(), *syncDao);
    const auto parts = await(builder.build(QStringLiteral("-1"), QStringLiteral("order")));
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 3u);
    const QByteArray order = (*parts)[0].second;
    EXPECT_EQ(keysInOrder(order),
              (QStringList{"uuid", "reference_number", "status", "payment_method", "total_price", "total_due", "subtotal",
                           "subtotal_incl_tax", "tax_amount", "discount_amount", "pos_order_qr_code", "customer_id",
                           "pos_session_id", "source", "send_to_pos", "note", "created_at"}));
    const QJsonObject head = parse(order);
    EXPECT_EQ(head.value("customer_id").toInteger(), 812);
    EXPECT_EQ(head.value("source").toString(), QStringLiteral("pos"));
    EXPECT_EQ(head.value("created_at").toString(), QStringLiteral("2026-03-15T09:30:00.000Z"));
    EXPECT_TRUE(order.contains("\"total_price\":115.5"));
    EXPECT_TRUE(order.contains("\"subtotal\":100.43"));

    const QJsonArray tenders = QJsonDocument::fromJson((*parts)[2].second).array();
    ASSERT_EQ(tenders.size(), 2);
    EXPECT_EQ(tenders[0].toObject().value("card_scheme").toString(), QStringLiteral("N/A"));
    EXPECT_EQ(tenders[0].toObject().value("last_four_digits_of_card_number").toString(), QStringLiteral("0000"));
    EXPECT_TRUE(tenders[1].toObject().value("card_scheme").isNull());
    EXPECT_EQ(tenders[1].toObject().value("last_four_digits_of_card_number").toString(), QStringLiteral("1234"));
    const QJsonArray lines = QJsonDocument::fromJson((*parts)[1].second).array();
    EXPECT_EQ(lines.size(), 2);
    EXPECT_EQ(keysInOrder(QJsonDocument(lines[0].toObject()).toJson(QJsonDocument::Compact)).size(), 13);

    db::OutboxOp entry;
    entry.operation = QStringLiteral("create");
    entry.type = QStringLiteral("order");
    const QByteArray body = PushEngine::requestBody(entry, *parts);
    EXPECT_TRUE(body.startsWith(R"({"payload":[{"operation":"create","entity":"order","order":{"uuid":"R-1")"));
}

TEST_F(SyncFixture, AnUnresolvedLocalCustomerIsSentAsItsLocalIdAndMissingRowsGiveNoPayload) {
    writeSale(-1, QStringLiteral("R-1"), -3);
    PayloadBuilder builder(temp.db(), *syncDao);
    const auto parts = await(builder.build(QStringLiteral("-1"), QStringLiteral("order")));
    EXPECT_EQ(parse((*parts)[0].second).value("customer_id").toInteger(), -3);
    EXPECT_FALSE(await(builder.build(QStringLiteral("-9"), QStringLiteral("order"))));
    EXPECT_FALSE(await(builder.build(QStringLiteral("-1"), QStringLiteral("gift_card"))));
    EXPECT_NE(test_support::awaitCatching(builder.build(QStringLiteral("x1"), QStringLiteral("order"))), nullptr);
    writeLocalCustomer(-4);
    const auto customer = await(builder.build(QStringLiteral("-4"), QStringLiteral("customer")));
    ASSERT_TRUE(customer);
    EXPECT_EQ(keysInOrder((*customer)[0].second),
              (QStringList{"phone_number", "full_name", "first_name", "last_name", "email", "language", "gender",
                           "date_of_birth", "national_id", "type", "main_location_id"}));
}

TEST(PayloadBuilderDigits, LastFourDigitsFollowTheFirstRuleThatApplies) {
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
        EXPECT_EQ(PayloadBuilder::lastFourDigits(tender), QString::fromLatin1(c.expected)) << c.receipt.value_or("none").toStdString();
    }
}
