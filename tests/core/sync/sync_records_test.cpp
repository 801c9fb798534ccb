/*
 * Checks how backend JSON becomes typed records and how those become database companions, with no
 * database or network involved. A mapper first converts each field to its type, leniently for many
 * mismatches and with a JsonReadError for the rest; toCompanion() then fills defaults, reads dates
 * and turns nested objects into text. The tests pin which stage refuses bad input and whether a
 * column ends up with a value, null or absent. The last one covers equality, hashing and the way
 * back to JSON.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/helpers/json_read.h"
#include "core/sync/dtos/category_dto.h"
#include "core/sync/dtos/change_entry.h"
#include "core/sync/dtos/customer_dto.h"
#include "core/sync/dtos/item_dto.h"
#include "core/sync/dtos/order_dto.h"
#include "core/sync/dtos/pos_session_dto.h"

namespace {

// Text that does not parse gives an empty object, so a typo in a sample shows up as missing
// fields.
QJsonObject parse(const char* text) { return QJsonDocument::fromJson(text).object(); }

}  // namespace

TEST(SyncRecordsTest, ConversionsFollowTheFieldTypes) {
    // Nearly every field here has a JSON type other than its target's: numbers as text, text as a
    // number, flags as a number or a word.
    const auto item = ItemDtoMapper::fromMap(parse(
        R"({"id": "12.5", "name": 5, "price": 10, "cost_price": "12.50", "barcode": 6281234567890,
            "manufacturer_id": "7", "is_active": 2, "is_available_for_ecommerce": "yes", "sku": true})"));
    EXPECT_EQ(item.id, 13);  // halves away from zero
    EXPECT_EQ(item.name, QStringLiteral("5"));
    EXPECT_EQ(item.price, 10.0);
    EXPECT_EQ(item.costPrice, 12.5);
    // The 13 digits exceed 32 bits but stay far below 2^53, so they come through as a JSON number
    // exactly, without exponent or fraction.
    EXPECT_EQ(item.barcode, QStringLiteral("6281234567890"));
    EXPECT_EQ(item.manufacturerId, 7);
    EXPECT_EQ(item.isActive, true);
    // An unknown word for a flag reads as false and raises no error, while the number 2 above
    // reads as true.
    EXPECT_EQ(item.isAvailableForEcommerce, false);
    EXPECT_EQ(item.sku, QStringLiteral("true"));

    // Each sample differs in one point from the accepted minimum of an id and a name. The price
    // shows the limit of the leniency: "12.50" is read above, "12,50" is refused.
    const struct {
        const char* json;
        const char* why;
    } failing[] = {
        {R"({"name": "x"})", "missing id"},
        {R"({"id": null, "name": "x"})", "null id"},
        {R"({"id": 1})", "missing name"},
        {R"({"id": 1, "name": "x", "price": "12,50"})", "price text that is not a number"},
        {R"({"id": 1, "name": "x", "category_ids": [1, "b"]})", "list element that is not a number"},
        {R"({"id": 1, "name": {"en": "x"}})", "object for a text"},
    };
    for (const auto& c : failing) EXPECT_THROW(ItemDtoMapper::fromMap(parse(c.json)), JsonReadError) << c.why;
}

TEST(SyncRecordsTest, CompanionsFillTheDefaultsAndKeepNamesAsCompactUtf8) {
    // A category may lack a name, which then becomes an empty JSON object as text; an item without
    // one is refused.
    const auto category = CategoryDtoMapper::fromMap(parse(R"({"id": 4})")).toCompanion();
    EXPECT_EQ(category.name.value(), QStringLiteral("{}"));
    EXPECT_EQ(category.isActive.value(), true);
    const auto named = CategoryDtoMapper::fromMap(parse(R"({"id": 4, "name": {"en": "Tea", "ar": "شاي"}})")).toCompanion();
    // The keys come out sorted, "ar" before "en", though the input has them the other way round,
    // and the Arabic letters stay as they are, not as escapes.
    EXPECT_EQ(named.name.value(), QStringLiteral(R"({"ar":"شاي","en":"Tea"})"));

    const auto item = ItemDtoMapper::fromMap(parse(R"({"id": 1, "name": "x", "discontinue_date": "soon"})")).toCompanion();
    EXPECT_EQ(item.type.value(), QStringLiteral("product"));
    EXPECT_EQ(item.isAvailableForEcommerce.value(), false);
    // An unreadable optional date is stored as null.
    EXPECT_TRUE(item.discontinueDate.isNull());
    // Absent is not null: the record said nothing of a quantity, so the companion carries no value
    // for that column.
    EXPECT_TRUE(item.quantity.isAbsent());
    EXPECT_TRUE(item.minimumQuantity.isAbsent());

    const auto customer = CustomerDtoMapper::fromMap(
        parse(R"({"id": 9, "global_id": "g", "full_name": "A", "phone_number": "1", "created_at": "2025-03-15T06:30:12Z"})"));
    const auto values = customer.toCompanion();
    EXPECT_EQ(values.points.value(), 0);
    EXPECT_EQ(values.isActive.value(), true);
    EXPECT_TRUE(values.uuid.isAbsent());  // made on insert only
    EXPECT_EQ(values.createdAt.value(), QDateTime(QDate(2025, 3, 15), QTime(6, 30, 12), Qt::UTC));

    const auto order = OrderDtoMapper::fromMap(parse(
        R"({"id": 981, "status": "completed", "pos_order_qr_code": "QR", "request_object": {"b": 1, "a": "ü"}, "extras": null})"));
    const auto orderValues = order.toCompanion();
    EXPECT_EQ(orderValues.qrCodeData.value(), QStringLiteral("QR"));
    EXPECT_EQ(orderValues.requestObject.value(), QStringLiteral(R"({"a":"ü","b":1})"));
    // A JSON null stays a null column and does not become the text "null".
    EXPECT_TRUE(orderValues.extras.isNull());
    EXPECT_EQ(orderValues.sendToPos.value(), false);
}

TEST(SyncRecordsTest, SessionsTakeTheTokenKeepExactMoneyAndMaskCredentials) {
    const auto session = PosSessionDto::fromBackendJson(parse(
        R"({"id": 3, "opened_at": "2025-03-15T08:00:00Z", "status": "open", "token": "pat-secret-1",
            "personal_access_token": "old", "nearpay_jwt": "jwt-secret-2", "opening_cash_amount": 100.5,
            "closed_at": "never"})"));
    // With both keys present, "token" wins over "personal_access_token".
    EXPECT_EQ(session.personalAccessToken, QStringLiteral("pat-secret-1"));
    // 100.5 has an exact binary form, so plain equality is fair here.
    EXPECT_EQ(session.openingCashAmount, 100.5);
    const auto values = session.toCompanion();
    EXPECT_TRUE(values.closedAt.isNull());
    EXPECT_EQ(values.personalAccessToken.value(), QStringLiteral("pat-secret-1"));
    // The description must leave out both credentials yet still name the session by its id.
    const QString text = session.describe();
    EXPECT_FALSE(text.contains(QStringLiteral("pat-secret-1")));
    EXPECT_FALSE(text.contains(QStringLiteral("jwt-secret-2")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("PosSessionDto(id: 3")));

    const auto nullToken = PosSessionDto::fromBackendJson(
        parse(R"({"id": 3, "opened_at": "2025-03-15T08:00:00Z", "status": "open", "token": null, "personal_access_token": "x"})"));
    // A "token" key that holds null still counts as given, so the older key is not used in its
    // place.
    EXPECT_EQ(nullToken.personalAccessToken, std::nullopt);

    // The bad time passes the first stage and fails in toCompanion(), because opened_at is
    // required; the equally unreadable closed_at above just became null.
    const auto badOpening = PosSessionDto::fromBackendJson(parse(R"({"id": 3, "opened_at": "yesterday", "status": "open"})"));
    EXPECT_THROW(badOpening.toCompanion(), JsonReadError);
}

TEST(SyncRecordsTest, RecordsRoundTripAndCompareByValue) {
    const QJsonObject json = parse(R"({"entity_type": "item_quantity", "operation": "updated", "entity_id": 5,
                                        "data": {"item_id": 5, "quantity": 7.9}, "timestamp": "2026-01-01T08:00:00Z"})");
    const ChangeEntry change = ChangeEntryMapper::fromMap(json);
    EXPECT_EQ(ChangeEntryMapper::fromMap(change.toJson()), change);
    // Two records parsed separately from the same JSON are equal, so their hashes must be equal
    // too.
    EXPECT_EQ(change.hash(), ChangeEntryMapper::fromMap(json).hash());
    ChangeEntry other = change;
    // One changed field is enough to make records unequal. Hashes are not compared here, since
    // different values may share one.
    other.entityId = 6;
    EXPECT_NE(other, change);
    EXPECT_TRUE(change.describe().startsWith(QStringLiteral("ChangeEntry(entityType: item_quantity")));
}
