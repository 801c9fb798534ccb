/*
 * Holds record_store::item to the result of a second route: rewriting the record and passing it
 * through ItemDtoMapper. throughTheMapper is that route, and the tests send the same JSON down
 * both and compare the columns, the category ids and the text of the first error. Expected columns
 * are therefore not written out, so a change in the mapper moves the expectation and the decoder
 * has to follow it.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "core/helpers/json_read.h"
#include "core/sync/engine/record_store.h"

namespace {

// Malformed text or a top level that is not an object gives an empty object without an error here,
// so a typo in a test record shows up later as a missing "id".
QJsonObject parse(const char* text) { return QJsonDocument::fromJson(text).object(); }

// The item as the record mapper reads it from the record rewritten the catalog's way: the category ids
// in "category_ids", "image" from a non-empty "image_view_url", object names and descriptions as their
// text and, with `integerActive`, an integer "is_active" as a flag.
record_store::ItemWithCategories throughTheMapper(const QJsonObject& record, bool integerActive) {
    // The ids are read before the mapper runs, so a bad category id is reported ahead of a bad
    // price. An array in "categories" wins over "category_ids"; anything else there, such as
    // "none", falls back to the list, and no list at all means no ids.
    QList<qint64> ids;
    const QJsonValue categories = record.value(QStringLiteral("categories"));
    if (categories.isArray()) {
        for (const QJsonValue& category : categories.toArray())
            if (const auto id = json_convert::toInteger(category.toObject().value(QStringLiteral("id")), QStringLiteral("categories.id")))
                ids.append(*id);
    } else {
        ids = json_convert::toIntegerList(record.value(QStringLiteral("category_ids")), QStringLiteral("category_ids"))
                  .value_or(QList<qint64>());
    }
    QJsonObject copy = record;
    copy.remove(QStringLiteral("categories"));
    copy.remove(QStringLiteral("image_view_url"));
    copy.insert(QStringLiteral("category_ids"), sync_dto::IntList::write(ids));
    const QJsonValue url = record.value(QStringLiteral("image_view_url"));
    // Only a non-empty string replaces "image": "v.png" takes the place of "file.png", while "" or
    // the number 4 leaves "file.png" or an absent image as it was.
    if (url.isString() && !url.toString().isEmpty()) copy.insert(QStringLiteral("image"), url);
    for (const QString& key : {QStringLiteral("name"), QStringLiteral("description")})
        if (copy.value(key).isObject()) copy.insert(key, json_convert::compactText(copy.value(key).toObject()));
    // Only a JSON number is turned into a flag, so 2 becomes true and 0 false; the text "1" and a
    // real boolean reach the mapper unchanged.
    if (integerActive && copy.value(QStringLiteral("is_active")).isDouble())
        copy.insert(QStringLiteral("is_active"), copy.value(QStringLiteral("is_active")).toDouble() != 0);
    return {ItemDtoMapper::fromMap(copy).toCompanion(), std::vector<qint64>(ids.begin(), ids.end())};
}

// An empty result means nothing was thrown. Exceptions of other types pass through and fail the
// test.
std::string errorOf(const std::function<void()>& decode) {
    try {
        decode();
    } catch (const JsonReadError& error) {
        return error.what();
    }
    return {};
}

}  // namespace

// Takes `decoded` and `expected` by name from the place of use, and ends in its own semicolon
// because the field list expands it once per field with nothing in between.
#define EXPECT_SAME_COLUMN(field, key, K, R, column, conv) EXPECT_EQ(decoded.first.column, expected.first.column) << key;

TEST(RecordStoreTest, ItemsDecodeEveryFieldAsTheRecordMapperReadsTheRewrittenRecord) {
    const char* records[] = {
        R"({"id": 1, "name": {"en": "Tea", "ar": "شاي"}, "sku": "T-1", "barcode": 6281000000001, "price": 10.5,
            "tax_percent": 15, "quantity": 12, "categories": [{"id": 3}, {"id": "4"}, {}], "image_view_url": ""})",
        R"({"id": "7", "name": "Plain", "image": "file.png", "image_view_url": "v.png", "is_active": 0,
            "description": {"en": "Long", "nested": {"a": [1, true, null]}}, "category_ids": [5, "6"]})",
        R"({"id": 2, "name": "Kept", "image": "file.png", "image_view_url": "", "is_active": 2, "quantity": null,
            "type": "service", "discontinue_date": "soon", "created_at": "2026-01-02T03:04:05Z",
            "updated_at": "2026-01-02T03:04:05.123+03:00", "deleted_at": null})",
        R"({"id": 3.5, "name": 5, "cost_price": "12.50", "manufacturer_id": "8", "is_available_for_ecommerce": "true",
            "standard_code": 42, "standard_code_type": "gtin", "gtin": "0001", "wasfaty_code": "W", "slug": "s",
            "wasfaty_generic_code": "G", "generic_name": "g", "brand": "b", "division": "d", "sku": true,
            "is_active": true, "image_view_url": 4, "description": "text"})",
        R"({"id": 4, "name": {}, "is_active": "1", "categories": "none", "category_ids": [9]})",
    };
    for (const char* text : records) {
        for (const bool integerActive : {false, true}) {
            const QJsonObject record = parse(text);
            const auto decoded = record_store::item(record, integerActive);
            const auto expected = throughTheMapper(record, integerActive);
            VANTO_SYNC_ITEM_FIELDS(EXPECT_SAME_COLUMN)
            EXPECT_EQ(decoded.second, expected.second) << text;
        }
    }
}

// Several records carry two faults to pin the order of the checks: a bad "id" is reported before a
// bad "price", and "price" before "cost_price". A null name counts as missing.
TEST(RecordStoreTest, ABadItemFailsWithTheRecordMappersFirstError) {
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"name": "x"})", "\"id\" is missing"},
        {R"({"id": 1})", "\"name\" is missing"},
        {R"({"id": 1, "name": null})", "\"name\" is missing"},
        {R"({"id": "one", "name": {"en": "x"}, "price": "12,50"})", "\"id\""},
        {R"({"id": 1, "name": "x", "price": "12,50", "cost_price": "?"})", "\"price\""},
        {R"({"id": 1, "name": "x", "category_ids": [1, "b"], "price": "?"})", "\"category_ids\""},
        {R"({"id": 1, "name": "x", "categories": [{"id": "b"}], "price": "?"})", "\"categories.id\""},
    };
    for (const auto& c : cases) {
        const QJsonObject record = parse(c.json);
        const std::string decoded = errorOf([&record] { record_store::item(record, false); });
        EXPECT_EQ(decoded, errorOf([&record] { throughTheMapper(record, false); })) << c.json;
        EXPECT_NE(decoded.find(c.error), std::string::npos) << c.json << ": " << decoded;
    }
    // A fractional quantity is checked on the decoder alone, without comparing it to the mapper's
    // message.
    EXPECT_NE(errorOf([] { record_store::item(parse(R"({"id": 1, "name": "x", "quantity": 1.5})"), false); }).find("quantity"),
              std::string::npos);
}
