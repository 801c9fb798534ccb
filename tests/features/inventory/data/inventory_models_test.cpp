/*
 * Checks how inventory JSON is decoded into models, turned into entities and, for some types,
 * encoded again. Most item tests start from one valid record made by item() and change a single
 * key, so a difference in the result comes from that key. Tables of cases pin down which key wins,
 * which loose values are accepted, and which records fail with a JsonReadError. The rest cover
 * exact tax sums, list responses, filter lists and a very deep category chain.
 */
#include "features/inventory/data/models/inventory_models.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

#include "core/helpers/json_read.h"
#include "support/log_capture.h"

namespace {

// Text that is not valid JSON, or not an object, gives an empty object here and no error, so a
// typo in a test string shows up later as a missing key.
QJsonObject parse(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// Returns a valid record with the given keys laid over it: insert() replaces a key that already
// exists, so item({{"price", 5}}) keeps id and name and changes the price. It cannot leave a key
// out.
QJsonObject item(QJsonObject extra) {
    QJsonObject base{{"item_id", 7}, {"name", QJsonObject{{"en", "Tea"}, {"ar", "شاي"}}}, {"price", 10}};
    for (auto it = extra.begin(); it != extra.end(); ++it) base.insert(it.key(), it.value());
    return base;
}

InventoryItemEntity entityOf(const QJsonObject& json) { return toEntity(InventoryItemModel::fromJson(json)); }

// The message of the decoding error, empty when the record decodes.
std::string decodeError(const QJsonObject& json) {
    // Catches JsonReadError alone; another exception type would escape and fail the calling test.
    try {
        InventoryItemModel::fromJson(json);
    } catch (const JsonReadError& e) {
        return e.what();
    }
    return {};
}

TEST(InventoryItemModelTest, TheHookFillsTheIdAndPicksACleanImage) {
    struct Case {
        const char* json;
        qint64 itemId;
        std::optional<QString> image;
    };
    // "item_id" wins over "id", which is used when the former is absent or null. For the image,
    // "image_view_url" comes before "image"; an empty or blank value or the word "null" is passed
    // over, and spaces around a name are cut off. With nothing usable left there is no image.
    const Case cases[] = {
        {R"({"id": 4, "name": {}, "price": 1})", 4, std::nullopt},
        {R"({"item_id": 3, "id": 4, "name": {}, "price": 1})", 3, std::nullopt},
        {R"({"item_id": null, "id": 4, "name": {}, "price": 1, "image": " a.png "})", 4, QStringLiteral("a.png")},
        {R"({"item_id": 1, "name": {}, "price": 1, "image_view_url": "   ", "image": "file.png"})", 1, QStringLiteral("file.png")},
        {R"({"item_id": 1, "name": {}, "price": 1, "image_view_url": "null", "image": "file.png"})", 1, QStringLiteral("file.png")},
        {R"({"item_id": 1, "name": {}, "price": 1, "image_view_url": "v.png", "image": "file.png"})", 1, QStringLiteral("v.png")},
        {R"({"item_id": 1, "name": {}, "price": 1, "image_view_url": "", "image": "null"})", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        const InventoryItemModel m = InventoryItemModel::fromJson(parse(c.json));
        EXPECT_EQ(m.itemId, c.itemId) << c.json;
        EXPECT_EQ(m.image, c.image) << c.json;
    }
}

TEST(InventoryItemModelTest, ValuesConvertLenientlyAndBadRowsFailNamingTheKey) {
    // A price may come as text, a fractional quantity is rounded (3.6 becomes 4), and 0 counts as
    // inactive. An item without "is_active" is active, as the bare record below shows.
    const InventoryItemEntity e = entityOf(item({{"price", "12.50"}, {"quantity", 3.6}, {"is_active", 0}}));
    EXPECT_EQ(e.price, *Money::parse(u"12.5"));
    EXPECT_EQ(e.quantity, 4);
    EXPECT_FALSE(e.isActive);
    EXPECT_TRUE(entityOf(item({})).isActive);
    // A negative quantity is kept as sent, whether it comes as a number or as text.
    EXPECT_EQ(entityOf(item({{"quantity", -2}})).quantity, -2);
    EXPECT_EQ(entityOf(item({{"quantity", "-2"}})).quantity, -2);

    struct Case {
        QJsonObject json;
        const char* key;
    };
    // item() can only add or replace keys, so the records with a missing key are made by removal.
    QJsonObject noId = item({});
    noId.remove("item_id");
    QJsonObject noName = item({});
    noName.remove("name");
    // Lenient conversion has limits: a decimal comma, a percent sign and a null price are refused,
    // as are a name that is plain text and a category that is a number.
    const Case bad[] = {
        {item({{"price", "12,50"}}), "price"},
        {item({{"tax_percent", "15%"}}), "tax_percent"},
        {item({{"price", QJsonValue::Null}}), "price"},
        {noId, "item_id"},
        {noName, "name"},
        {item({{"name", "Tea"}}), "name"},
        {item({{"category", 5}}), "category"},
    };
    for (const Case& c : bad) {
        const std::string error = decodeError(c.json);
        EXPECT_NE(error.find(c.key), std::string::npos) << c.key << ": " << error;
    }
}

TEST(InventoryItemModelTest, ThePriceWithTaxIsExactAndTheRateIsAPercentage) {
    // The note that a fractional rate was already logged outlives a single test, so it is cleared
    // first; otherwise the warning count below would depend on what ran earlier.
    inventory_models_testing::resetFractionalRateNote();
    struct Case {
        QJsonValue price;
        QJsonValue rate;
        const char* shown;
    };
    // 8.70 plus 15 % is exactly 10.005 and is shown as 10.01, and 0.1 plus 15 % is 0.115, shown as
    // 0.12. Both end on a half, so an inexact sum just below it would round down.
    const Case cases[] = {
        {100, 15, "115.00"},         {100, QJsonValue::Undefined, "100.00"}, {8.70, 15, "10.01"},
        {"8.70", "15", "10.01"},     {100, 0, "100.00"},                     {0.1, 15, "0.12"},
    };
    for (const Case& c : cases) {
        QJsonObject json = item({{"price", c.price}});
        // Undefined stands for a record without the key, which is taxed at nothing.
        if (!c.rate.isUndefined()) json.insert("tax_percent", c.rate);
        EXPECT_EQ(entityOf(json).priceWithTax.text(2), QString::fromLatin1(c.shown)) << c.shown;
    }
    EXPECT_EQ(entityOf(item({{"tax_percent", 15}})).taxPercent, Money::fromUnits(15));

    // A fraction is used as sent (a percentage) and logged once per run, key and value only.
    LogCapture log;
    // 0.15 means 0.15 %, not 15 %, so 100 becomes 100.15. The second fractional rate is applied
    // the same way but adds no second warning, so the one message names 0.15.
    EXPECT_EQ(entityOf(item({{"price", 100}, {"tax_percent", 0.15}})).priceWithTax.text(2), QStringLiteral("100.15"));
    EXPECT_EQ(entityOf(item({{"price", 100}, {"tax_percent", 0.2}})).priceWithTax.text(2), QStringLiteral("100.20"));
    const QStringList warnings = log.messages(LoggerLevel::warning);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains("tax_percent")) << warnings.front().toStdString();
    EXPECT_TRUE(warnings.front().contains("0.15")) << warnings.front().toStdString();
}

TEST(InventoryItemModelTest, CopyWithChangesOnlyTheQuantity) {
    const InventoryItemEntity e = entityOf(item({{"tax_percent", 15}, {"quantity", 5}}));
    const InventoryItemEntity copy = e.copyWith(2);
    EXPECT_EQ(copy.quantity, 2);
    EXPECT_EQ(copy.priceWithTax, e.priceWithTax);
    // Setting the quantity back to 5 gives an entity equal to the original, which shows that the
    // other compared fields were carried over.
    EXPECT_EQ(copy.copyWith(5), e);
}

TEST(InventoryListModelTest, RowsDecodeFromEitherKeyAndAListWithoutRowsFails) {
    const QJsonObject pagination{{"total", 1}, {"per_page", 15}, {"current_page", 1}};
    const QJsonArray rows{item({})};
    const InventoryListModel a = InventoryListModel::fromJson(QJsonObject{{"stock_list", rows}, {"pagination", pagination}});
    const InventoryListModel b = InventoryListModel::fromJson(QJsonObject{{"items", rows}, {"pagination", pagination}});
    EXPECT_EQ(a, b);
    ASSERT_EQ(a.items.size(), 1);
    // A null "stock_list" counts as absent, so the rows are taken from "items".
    EXPECT_EQ(InventoryListModel::fromJson(
                  QJsonObject{{"stock_list", QJsonValue::Null}, {"items", rows}, {"pagination", pagination}}),
              a);
    // A list with neither row key is an error, not an empty list, and so is an array where the
    // object should be.
    EXPECT_THROW(InventoryListModel::fromJson(QJsonObject{{"pagination", pagination}}), JsonReadError);
    EXPECT_THROW(InventoryListModel::fromJson(QJsonArray{}), JsonReadError);
    // Rows and pagination are the valid ones from above; the message is plain text where an object
    // of translations is expected, and that makes the response fail.
    EXPECT_THROW(InventoryResponse::fromMap(QJsonObject{{"status", "ok"}, {"message", "text"},
                                                        {"data", QJsonObject{{"items", rows}, {"pagination", pagination}}}}),
                 JsonReadError);

    const InventoryResponse response{QStringLiteral("ok"), QJsonObject{{"en", "ok"}}, a};
    // Encoding and decoding again must give an equal response, so toJson() has to write the keys
    // that fromMap() reads.
    EXPECT_EQ(InventoryResponse::fromMap(response.toJson()), response);
    const InventoryResponseEntity entity = toEntity(response);
    EXPECT_EQ(entity.data.items.size(), 1);
    EXPECT_EQ(entity.data.pagination.perPage, 15);
}

TEST(StockFilterListsTest, StatusesAreSetLikeAndCategoriesWithoutANameAreDropped) {
    struct Case {
        const char* statuses;
        QList<bool> expected;
    };
    // Each status appears once, with true before false whatever the order sent. The text "1"
    // counts as true, the number 2 as false, and a row without "is_active" adds nothing.
    const Case cases[] = {
        {R"([{"is_active": 1}, {"is_active": 0}, {"is_active": 1}])", {true, false}},
        {R"([{"is_active": 0}])", {false}},
        {R"([{"is_active": 2}])", {false}},
        {R"([{}])", {}},
        {R"([{"is_active": 0}, {"is_active": "1"}])", {true, false}},
    };
    for (const Case& c : cases) {
        const QJsonArray statuses = QJsonDocument::fromJson(QByteArray(c.statuses)).array();
        EXPECT_EQ(toEntity(StockFilterListsModel::fromMap(QJsonObject{{"item_statuses", statuses}})).itemStatuses,
                  c.expected)
            << c.statuses;
    }
    // Empty data gives three empty lists and no error.
    const StockFilterListsEntity empty = toEntity(StockFilterListsResponse::fromMap(
        QJsonObject{{"status", "ok"}, {"message", QJsonObject{}}, {"data", QJsonObject{}}}));
    EXPECT_TRUE(empty.itemTypes.isEmpty() && empty.itemCategories.isEmpty() && empty.itemStatuses.isEmpty());

    const StockFilterListsEntity lists = toEntity(StockFilterListsModel::fromMap(parse(R"({
        "item_types": [{"id": 4, "value": "food"}, {"id": 9, "name": {"en": "Drinks"}}],
        "item_categories": [{"id": 1, "name": {}}, {"id": 2, "name": {"ar": "مشروبات"},
                             "parent": {"id": 3, "name": {}}}]})")));
    ASSERT_EQ(lists.itemTypes.size(), 2);
    // A type without a name is kept with an empty text and its value, unlike a category, which
    // needs a name.
    EXPECT_EQ(lists.itemTypes[0], (ItemTypeEntity{4, LocalizedTextModel{}, QStringLiteral("food")}));
    // Category 1 has an empty name and is dropped. Category 2 has an Arabic name and stays, but
    // its unnamed parent is dropped, leaving a null pointer.
    ASSERT_EQ(lists.itemCategories.size(), 1);
    EXPECT_EQ(lists.itemCategories[0].id, 2);
    EXPECT_EQ(lists.itemCategories[0].parent, nullptr);

    // An item whose category has no name has no category.
    EXPECT_FALSE(entityOf(item({{"category", QJsonObject{{"id", 1}, {"name", QJsonObject{}}}}})).category);
}

// The depth puts a load on code that would call itself once per level; decoding, converting,
// encoding and comparing all have to get through it.
TEST(InventoryCategoryModelTest, AThousandDeepChainDecodesConvertsEncodesAndCompares) {
    QJsonObject chain{{"id", 1000}, {"name", QJsonObject{{"en", "Top"}}}};
    // Built from the top down: each round wraps the chain so far as the parent of a new category,
    // so the outermost object ends up with id 1 and the innermost with id 1000.
    for (int id = 999; id >= 1; --id)
        chain = QJsonObject{{"id", id}, {"name", QJsonObject{{"en", QStringLiteral("C%1").arg(id)}}},
                            {"parent_id", id + 1}, {"parent", chain}};
    const InventoryCategoryModel model = InventoryCategoryModel::fromMap(chain);
    EXPECT_EQ(InventoryCategoryModel::fromMap(model.toJson()), model);
    const std::optional<InventoryCategoryEntity> entity = categoryToEntityOrNull(model);
    ASSERT_TRUE(entity);
    int depth = 0;
    const InventoryCategoryEntity* level = &*entity;
    // Counts links, not categories: 1000 categories are joined by 999 parent links, and the walk
    // ends on id 1000, which has no parent.
    for (; level->parent; level = level->parent.get()) ++depth;
    EXPECT_EQ(depth, 999);
    EXPECT_EQ(level->id, 1000);
    // Converts the same model a second time and compares the two results, which must be equal down
    // the whole chain.
    EXPECT_EQ(*categoryToEntityOrNull(model), *entity);
    InventoryCategoryModel other = InventoryCategoryModel::fromMap(chain);
    // Changes the id of the outermost category from 1 to 5, so the models differ although their
    // parent chains are equal.
    other.id = 5;
    EXPECT_FALSE(other == model);
}

}  // namespace
