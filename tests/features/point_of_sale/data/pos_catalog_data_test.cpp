/*
 * Exercises the catalog from a temporary database up through the DAO, locale data source,
 * repository and use case, so queries, search index and mapping are tested together. Tests write
 * rows with the fixture's helper, then read them through live subscriptions whose first delivery
 * is awaited and reduced to sorted ids. Others keep a subscription open to see later changes, or
 * reopen the database to check that the index recovers. The last test calls the row mapper
 * directly, without a database.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/components/database/daos/catalog_dao.h"
#include "features/point_of_sale/application/watch_catalog_use_case.h"
#include "features/point_of_sale/data/datasources/pos_locale_data_source.h"
#include "features/point_of_sale/data/repositories/pos_catalog_repository_impl.h"
#include "support/await.h"
#include "support/temp_database.h"

using test_support::await;
using test_support::waitUntil;

namespace {

// Tests fill this by position, so a new field belongs at the end; inserting one earlier would
// shift the values in the existing initializers.
struct Row {
    qint64 id;
    QString name;
    std::optional<QString> barcode = std::nullopt;
    std::optional<double> price = 10.0;
    bool active = true;
    bool deleted = false;
    std::vector<qint64> categories = {};
    std::optional<QString> sku = std::nullopt;
};

class PosCatalogDataTest : public ::testing::Test {
protected:
    // The database owns the DAO, so the shared pointer gets a deleter that does nothing; a normal
    // one would free it twice.
    PosCatalogDataTest()
        : dao(&database.db().catalogDao(), [](CatalogDao*) {}),
          useCase(std::make_shared<WatchCatalogUseCase>(std::make_shared<PosCatalogRepositoryImpl>(
              std::make_shared<POSLocaleDataSource>(dao)))) {}

    // Writes all rows in one upsert, so storing an existing id again replaces its values, which
    // the rename test relies on.
    void store(const std::vector<Row>& rows) {
        CatalogDao::ItemsWithCategories items;
        for (const Row& r : rows) {
            db::ItemsCompanion values = db::ItemsCompanion::insert(r.name);
            values.id = r.id;
            values.barcode = r.barcode;
            values.sku = r.sku;
            values.price = r.price;
            values.isActive = r.active;
            // The same stock for every row; RowsMapLeniently expects this 5.
            values.quantity = qint64{5};
            // Any date marks the row as deleted; for other rows the field is left unset.
            if (r.deleted) values.deletedAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
            items.emplace_back(values, r.categories);
        }
        await(dao->upsertItemsWithCategories(items));
    }

    // The first delivery of a live item list, as ids.
    template <class Subscribe>
    std::vector<qint64> firstIds(Subscribe subscribe) {
        std::optional<std::vector<PosItemEntity>> got;
        // The callback writes into got, which is declared first so that it outlives the
        // subscription.
        auto watch = subscribe([&](const std::vector<PosItemEntity>& items) { got = items; });
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. On a timeout the result is an empty list.
        EXPECT_TRUE(waitUntil([&] { return got.has_value(); }));
        std::vector<qint64> ids;
        for (const auto& i : got.value_or(std::vector<PosItemEntity>{})) ids.push_back(i.id);
        // Sorting makes the comparisons independent of delivery order, so these tests say nothing
        // about how lists are ordered.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<qint64> search(const QString& query) {
        return firstIds([&](auto onValue) { return useCase->searchItems(query, nullptr, onValue); });
    }

    // Must stay first: the DAO pointer is taken from it during construction, and members are
    // destroyed in reverse, so the use case goes before the database.
    test_support::TempDatabase database;
    std::shared_ptr<CatalogDao> dao;
    std::shared_ptr<WatchCatalogUseCase> useCase;
};

const QString kTea = QStringLiteral("{\"en\":\"Green tea\",\"ar\":\"شاي أخضر\"}");

// Deleted rows were listed, found and sold.
TEST_F(PosCatalogDataTest, DeletedItemsAreNeitherListedNorFoundNorLookedUp) {
    // Only row 3 is both active and undeleted, so each list and search must return just that id.
    // Rows 1 and 2 share barcode 628, one deleted and one inactive, and row 4 is the sole, deleted
    // holder of 630.
    store({{1, kTea, QStringLiteral("628"), 10.0, true, true, {3}}, {2, kTea, QStringLiteral("628"), 10.0, false, false, {3}},
           {3, kTea, QStringLiteral("629"), 10.0, true, false, {3}}, {4, kTea, QStringLiteral("630"), 10.0, true, true}});
    EXPECT_EQ(firstIds([&](auto f) { return useCase->watchItemsByCategory(std::nullopt, nullptr, f); }), (std::vector<qint64>{3}));
    EXPECT_EQ(firstIds([&](auto f) { return useCase->watchItemsByCategory(3, nullptr, f); }), (std::vector<qint64>{3}));
    EXPECT_EQ(search(QStringLiteral("tea")), (std::vector<qint64>{3}));
    EXPECT_EQ(firstIds([&](auto f) { return useCase->searchItemsInCategory(QStringLiteral("te"), 3, nullptr, f); }),
              (std::vector<qint64>{3}));

    // One barcode: the deleted row is skipped, the inactive one still found.
    auto found = await(useCase->findByBarcode(QStringLiteral("628")));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, 2);
    EXPECT_FALSE(await(useCase->findByBarcode(QStringLiteral("630"))));
    EXPECT_FALSE(await(useCase->findByBarcode(QStringLiteral("none"))));
}

TEST_F(PosCatalogDataTest, BarcodeLookupPrefersAnActiveRow) {
    // The inactive row has the lower id and is written first, so simply taking the first match
    // would return 1.
    store({{1, kTea, QStringLiteral("700"), 10.0, false}, {2, kTea, QStringLiteral("700"), 10.0, true}});
    EXPECT_EQ(await(useCase->findByBarcode(QStringLiteral("700")))->id, 2);
}

// The search ran over the JSON text, so "en" matched every item.
TEST_F(PosCatalogDataTest, SearchMatchesNameValuesSkuAndBarcodeOnly) {
    // Row 3's name is plain text rather than JSON and must still be searchable. Row 4 is bait:
    // were % a wildcard, "100%" would also match its "1000".
    store({{1, kTea, QStringLiteral("62800"), 10.0, true, false, {}, QStringLiteral("SKU-A")},
           {2, QStringLiteral("{\"en\":\"Espresso\"}"), std::nullopt},
           {3, QStringLiteral("Plain 100% juice_x"), std::nullopt},
           {4, QStringLiteral("{\"en\":\"Plain 1000 juicex\"}"), std::nullopt}});
    struct Case {
        const char* query;
        std::vector<qint64> ids;
    };
    // "en" finds row 1 through "Green", not through the JSON key, and the quoted form finds
    // nothing. Matching ignores case and works inside words, as "2800" in barcode 62800 shows. "%"
    // and "_" count as literal characters, so only row 3 has them.
    for (const Case& c : {Case{"en", {1}}, Case{"\"en\"", {}}, Case{"green", {1}}, Case{"GREEN TEA", {1}},
                          Case{"شاي", {1}}, Case{"sku-a", {1}}, Case{"2800", {1}}, Case{"espr", {2}}, Case{"p", {2, 3, 4}},
                          Case{"100%", {3}}, Case{"%", {3}}, Case{"e_x", {3}}, Case{"_", {3}}, Case{"zzz", {}}}) {
        EXPECT_EQ(search(QString::fromUtf8(c.query)), c.ids) << c.query;
    }
}

TEST_F(PosCatalogDataTest, SearchIndexFollowsRenamesAndReopenedFiles) {
    store({{1, kTea}});
    EXPECT_EQ(search(QStringLiteral("green")), (std::vector<qint64>{1}));
    // Same id, new name: the old words must leave the index as the new ones enter.
    store({{1, QStringLiteral("{\"en\":\"Black coffee\"}")}});
    EXPECT_EQ(search(QStringLiteral("green")), (std::vector<qint64>{}));
    EXPECT_EQ(search(QStringLiteral("coffee")), (std::vector<qint64>{1}));
    await(dao->clearCatalog());
    EXPECT_EQ(search(QStringLiteral("coffee")), (std::vector<qint64>{}));

    // Items written while the index's triggers were missing are found after the next open.
    store({{2, kTea}});
    auto raw = database.openRaw();
    // With the insert trigger gone, row 3 reaches the items table but not the search index.
    raw->exec("DROP TRIGGER items_search_insert");
    raw->exec("INSERT INTO items (id, name, is_active, quantity) VALUES (3, '{\"en\":\"Green juice\"}', 1, 0)");
    // Closes the raw connection before the database is opened again.
    raw.reset();
    AppDatabase& reopened = database.reopen();
    auto fresh = std::make_shared<WatchCatalogUseCase>(std::make_shared<PosCatalogRepositoryImpl>(std::make_shared<POSLocaleDataSource>(
        std::shared_ptr<CatalogDao>(&reopened.catalogDao(), [](CatalogDao*) {}))));
    // search() goes through this member, so it has to be switched to the reopened database's DAO.
    // The fixture's dao still points at the earlier one, so store() calls belong before the
    // reopen.
    useCase = fresh;
    EXPECT_EQ(search(QStringLiteral("green")), (std::vector<qint64>{2, 3}));
}

TEST_F(PosCatalogDataTest, SearchLimitsToFiftyButNotInACategory) {
    std::vector<Row> rows;
    // All 60 names contain "water" and share category 7, so the two searches differ only in the
    // limit: 50 across the catalog, 60 within the category.
    for (qint64 id = 1; id <= 60; ++id) rows.push_back({id, QStringLiteral("{\"en\":\"Water %1\"}").arg(id), std::nullopt, 1.0, true, false, {7}});
    store(rows);
    EXPECT_EQ(search(QStringLiteral("water")).size(), 50u);
    EXPECT_EQ(firstIds([&](auto f) { return useCase->searchItemsInCategory(QStringLiteral("water"), 7, nullptr, f); }).size(), 60u);
}

TEST_F(PosCatalogDataTest, RowsMapLeniently) {
    // Row 1 has no price, which maps to zero; the tax percent is never stored, and stays empty
    // instead of becoming zero.
    store({{1, QStringLiteral("Plain"), std::nullopt, std::nullopt}, {2, kTea, std::nullopt, 8.7}});
    std::vector<PosItemEntity> got;
    auto watch = useCase->watchItemsByCategory(std::nullopt, nullptr, [&](const auto& items) { got = items; });
    // Waits for both rows, since the checks below index into the list.
    ASSERT_TRUE(waitUntil([&] { return got.size() == 2; }));
    std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    EXPECT_TRUE(got[0].price.isZero());
    EXPECT_FALSE(got[0].taxPercent);
    EXPECT_EQ(got[1].price, *Money::parse(u"8.7"));
    EXPECT_EQ(got[1].stock, 5);

    // A stock change reaches the live list as a new, unequal item.
    const std::vector<PosItemEntity> before = got;
    await(dao->applyRemoteStockUpdate(2, 1));
    ASSERT_TRUE(waitUntil([&] { return got != before; }));
}

TEST_F(PosCatalogDataTest, CategoriesMapWithoutSubcategories) {
    db::CategoriesCompanion root = db::CategoriesCompanion::insert(QStringLiteral("{\"en\":\"Drinks\"}"));
    root.id = qint64{1};
    root.isActive = true;
    db::CategoriesCompanion child = db::CategoriesCompanion::insert(QStringLiteral("{\"en\":\"Hot\"}"));
    child.id = qint64{2};
    child.parentId = qint64{1};
    child.isActive = true;
    await(dao->upsertCategories({root, child}));
    // Each list has its own subscription, so the wait covers both before either is read.
    std::optional<std::vector<PosCategoryEntity>> roots, subs;
    auto a = useCase->watchRootCategories(nullptr, [&](const auto& list) { roots = list; });
    auto b = useCase->watchSubcategories(1, nullptr, [&](const auto& list) { subs = list; });
    ASSERT_TRUE(waitUntil([&] { return roots && subs; }));
    ASSERT_EQ(roots->size(), 1u);
    // The child exists, yet the root does not carry it; children come only from
    // watchSubcategories, and the root list holds just the parentless category.
    EXPECT_TRUE(roots->front().subcategories.empty());
    ASSERT_EQ(subs->size(), 1u);
    EXPECT_EQ(subs->front().parentId, 1);
}

}  // namespace

#include "features/point_of_sale/data/mappers/pos_catalog_mappers.h"

namespace {
// The mapper's quick reading of a REAL agrees with Money's reading through the decimal text.
TEST(PosCatalogMappers, PricesReadAsTheirDecimalText) {
    // Values where binary and decimal readings can part: 2.675, for instance, is stored slightly
    // below its written form, so scaling the double could round differently from reading the text.
    // Negative, very large and zero amounts are included.
    for (double price : {8.7, 0.1, 10.004999999999999, 1.0000005, 12345.678901, 2.675, -3.005, 1e12 + 0.5, 0.0}) {
        db::Item row;
        row.price = price;
        row.taxPercent = price;
        const PosItemEntity entity = toEntity(row);
        EXPECT_EQ(entity.price, *Money::fromDouble(price)) << price;
        // Compared as optionals, since a tax percent may be absent while a price is always a
        // value.
        EXPECT_EQ(entity.taxPercent, Money::fromDouble(price)) << price;
    }
}
}  // namespace
