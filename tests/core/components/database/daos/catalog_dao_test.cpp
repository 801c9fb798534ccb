#include "core/components/database/daos/catalog_dao.h"

#include "core/components/database/daos/catalog_search_build.h"
#include "core/components/database/daos/dao_fixture.h"
#include "core/helpers/work_pool.h"

#include <QFile>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <map>
#include <numeric>
#include <variant>

using namespace dao_test;

namespace {

db::ItemsCompanion item(qint64 id, QString name, std::optional<QString> sku = std::nullopt,
                        std::optional<QString> barcode = std::nullopt, bool active = true) {
    auto values = db::ItemsCompanion::insert(std::move(name));
    values.id = id;
    values.sku = sku;
    values.barcode = barcode;
    values.isActive = active;
    return values;
}

db::CategoriesCompanion category(qint64 id, QString name, std::optional<qint64> parent, bool active = true) {
    auto values = db::CategoriesCompanion::insert(std::move(name));
    values.id = id;
    values.parentId = parent;
    values.isActive = active;
    return values;
}

std::vector<qint64> ids(const auto& rows) {
    std::vector<qint64> result;
    for (const auto& row : rows) result.push_back(row.id);
    std::sort(result.begin(), result.end());
    return result;
}

class CatalogDaoTest : public ::testing::Test {
protected:
    ManualClock clock{currentSecond()};
    test_support::TempDatabase temp{clock};
    CatalogDao& dao = temp.db().catalogDao();  // the database's own object, on the database's clock

    void SetUp() override {
        await(dao.upsertCategories({category(1, "{\"en\":\"Drinks\"}", std::nullopt),
                                    category(2, "{\"en\":\"Bakery\"}", std::nullopt),
                                    category(3, "{\"en\":\"Closed\"}", std::nullopt, false),
                                    category(4, "{\"en\":\"Hot\"}", 1), category(5, "{\"en\":\"Cold\"}", 3),
                                    category(6, "{\"en\":\"Orphan\"}", 99)}));
        await(dao.upsertItemsWithCategories({
            {item(10, "{\"en\":\"Green Tea\"}", "TEA-10", "6281000000010"), {1, 4}},
            {item(11, "{\"en\":\"Black tea\"}", "tea-11", "6281000000011"), {1}},
            {item(12, "{\"en\":\"Croissant\"}", "BK_12", "ABC"), {2}},
            {item(13, "{\"en\":\"Old tea\"}", "TEA-13", "6281000000013", false), {1}},
            {item(14, "100% juice", std::nullopt, std::nullopt), {}},
            {item(15, "Back\\slash", std::nullopt, std::nullopt), {}},
        }));
    }

    // The index of characters and pairs took the same texts as the trigram index: a row changed later
    // leaves it with its old text.
    void expectShortTermsFollowALaterChange() {
        await(dao.upsertItemsWithCategories({{item(20, "{\"en\":\"Kettle\"}", "SKU-20", "6281000000020"), {}}}));
        EXPECT_EQ(search(QStringLiteral("gr")), std::vector<qint64>{10});
        EXPECT_EQ(search(QStringLiteral("ke")), std::vector<qint64>{20});
        EXPECT_EQ(search(QStringLiteral("شا")), std::vector<qint64>{});
    }

    std::vector<qint64> search(const QString& query) {
        Seen<std::vector<db::Item>> seen;
        auto watch = dao.searchItems(query, nullptr, seen.sink());
        EXPECT_TRUE(seen.waitFor(1));
        return ids(seen.last());
    }
};

TEST_F(CatalogDaoTest, CategoryListsShowActiveRootsAndChildrenByName) {
    Seen<std::vector<db::Category>> roots, children, ofInactive;
    auto a = dao.watchRootCategories(nullptr, roots.sink());
    auto b = dao.watchSubCategories(1, nullptr, children.sink());
    auto c = dao.watchSubCategories(3, nullptr, ofInactive.sink());
    ASSERT_TRUE(roots.waitFor(1) && children.waitFor(1) && ofInactive.waitFor(1));
    ASSERT_EQ(roots.last().size(), 2u);
    EXPECT_EQ(roots.last()[0].id, 2) << "ordered by the stored name text";
    EXPECT_EQ(roots.last()[1].id, 1);
    EXPECT_EQ(ids(children.last()), std::vector<qint64>{4});
    EXPECT_EQ(ids(ofInactive.last()), std::vector<qint64>{5}) << "an inactive parent still lists its active children";
}

TEST_F(CatalogDaoTest, ItemListsByCategoryUseDirectLinksAndActiveItems) {
    struct Case {
        std::optional<qint64> category;
        std::vector<qint64> expected;
    };
    for (const auto& c : std::vector<Case>{{std::nullopt, {10, 11, 12, 14, 15}}, {1, {10, 11}}, {4, {10}}, {2, {12}}}) {
        Seen<std::vector<db::Item>> seen;
        auto watch = dao.watchItemsByCategory(c.category, nullptr, seen.sink());
        ASSERT_TRUE(seen.waitFor(1));
        EXPECT_EQ(ids(seen.last()), c.expected) << c.category.value_or(-1);
    }
}

// The all-items list read a block at a time holds the rows of the whole list, in its order.
TEST_F(CatalogDaoTest, AllItemsReadByIdsMatchTheWholeList) {
    auto gone = item(9, "{\"en\":\"Gone\"}");
    gone.deletedAt = clock.now();
    await(dao.upsertItemsWithCategories({{item(30, "{\"en\":\"Late\"}"), {}}, {item(7, "{\"en\":\"Early\"}"), {}}, {gone, {}}}));
    Seen<std::vector<db::Item>> whole;
    Seen<SharedList<qint64>> ids;
    auto a = dao.watchItemsByCategory(std::nullopt, nullptr, whole.sink());
    auto b = dao.watchSellableItemIds(nullptr, ids.sink());
    ASSERT_TRUE(whole.waitFor(1) && ids.waitFor(1));
    std::vector<qint64> order;
    for (const auto& row : whole.last()) order.push_back(row.id);
    EXPECT_EQ(ids.last().vector(), order);
    EXPECT_EQ(order, (std::vector<qint64>{7, 10, 11, 12, 14, 15, 30}));

    // A block of the list, an inactive, a deleted and an unknown id among it.
    const std::vector<db::Item> block = await(dao.sellableItems({11, 12, 13, 9, 14, 99}));
    ASSERT_EQ(block.size(), 3u);
    EXPECT_EQ(block[0], whole.last()[2]);
    EXPECT_EQ(block[1], whole.last()[3]);
    EXPECT_EQ(block[2], whole.last()[4]);
    EXPECT_TRUE(await(dao.sellableItems({})).empty());

    await(dao.upsertItemsWithCategories({{item(11, "{\"en\":\"Black tea\"}", "tea-11", "6281000000011", false), {1}}}));
    ASSERT_TRUE(ids.waitFor(2));
    EXPECT_EQ(ids.last().vector(), (std::vector<qint64>{7, 10, 12, 14, 15, 30}));
}

TEST_F(CatalogDaoTest, SearchMatchesNameSkuAndBarcodeWithWildcardsTakenLiterally) {
    struct Case {
        QString query;
        std::vector<qint64> expected;
    };
    const std::vector<Case> cases{
        {"TEA", {10, 11}},           // name or sku, ASCII case folded; the inactive item is left out
        {"6281000000011", {11}},     // barcode
        {"bk_", {12}},               // "_" is itself, not any character
        {"k_1", {12}},
        {"t_a", {}},
        {"100%", {14}},              // "%" is itself
        {"%", {14}},
        {"\\", {15}},                // so is "\"
        {"", {10, 11, 12, 14, 15}},  // an empty text matches every active item
    };
    for (const auto& c : cases) EXPECT_EQ(search(c.query), c.expected) << c.query.toStdString();
}

// Terms of one and two characters: anywhere in a word, across a space, at the very end of the text,
// case folded in every script, wildcards taken literally.
TEST_F(CatalogDaoTest, ShortTermsMatchAnywhereInTheText) {
    await(dao.upsertItemsWithCategories({{item(16, "{\"en\":\"\u00c9clair\",\"ar\":\"\u0625\u0643\u0644\u064a\u0631\"}"), {}}}));
    struct Case {
        QString query;
        std::vector<qint64> expected;
    };
    const std::vector<Case> cases{
        {"ea", {10, 11}},  // inside a word; the inactive item is left out
        {"EA", {10, 11}},
        {"k ", {11}},      // across a space
        {"BC", {12}},      // the barcode's end, the end of the text
        {"c", {11, 12, 14, 15, 16}},
        {"_1", {12}},
        {"0%", {14}},
        {"11", {11}},
        {"\u00e9", {16}},   // "é" finds "É"
        {"\u00c9C", {16}},
        {"\u0643\u0644", {16}},
        {"q", {}},
        {"\"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(search(c.query), c.expected) << c.query.toStdString();
}

TEST_F(CatalogDaoTest, SearchInACategoryAndTheGlobalCap) {
    Seen<std::vector<db::Item>> seen;
    auto watch = dao.searchItemsInCategory(QStringLiteral("tea"), 4, nullptr, seen.sink());
    ASSERT_TRUE(seen.waitFor(1));
    EXPECT_EQ(ids(seen.last()), std::vector<qint64>{10});

    CatalogDao::ItemsWithCategories many;
    for (int i = 0; i < 80; ++i) many.push_back({item(100 + i, QStringLiteral("Tea %1").arg(i)), {1}});
    await(dao.upsertItemsWithCategories(many));
    EXPECT_EQ(search(QStringLiteral("tea")).size(), 50u);
    Seen<std::vector<db::Item>> inCategory;
    auto all = dao.searchItemsInCategory(QStringLiteral("tea"), 1, nullptr, inCategory.sink());
    ASSERT_TRUE(inCategory.waitFor(1));
    EXPECT_EQ(inCategory.last().size(), 82u) << "the search inside a category has no cap";
}

TEST_F(CatalogDaoTest, BarcodeLookupIsExactAndFindsInactiveItems) {
    EXPECT_EQ(await(dao.findItemByBarcode(QStringLiteral("6281000000013")))->id, 13);
    EXPECT_EQ(await(dao.findItemByBarcode(QStringLiteral("ABC")))->id, 12);
    EXPECT_FALSE(await(dao.findItemByBarcode(QStringLiteral("abc"))));
    EXPECT_FALSE(await(dao.findItemByBarcode(QStringLiteral(" ABC"))));
    EXPECT_FALSE(await(dao.findItemByBarcode(QString())));
}

TEST_F(CatalogDaoTest, UpsertRewritesAnItemsLinksAndAFailedCallWritesNothing) {
    await(dao.upsertItemsWithCategories({{item(10, "{\"en\":\"Green Tea\"}"), {2, 2}}}));
    const auto links = await(temp.db().select<db::CategoryItem>(
        dao::where(db::CategoryItem::table().col(QStringLiteral("item_id")).eq(qint64{10}))));
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links.front().categoryId, 2);

    const auto before = count(temp.db(), QStringLiteral("items"));
    auto noId = db::ItemsCompanion::insert(QStringLiteral("No id"));
    EXPECT_THROW(await(dao.upsertItemsWithCategories({{item(50, "Fine"), {1}}, {noId, {1}}})), db::DatabaseError);
    EXPECT_EQ(count(temp.db(), QStringLiteral("items")), before);
    EXPECT_FALSE(await(dao.findItemByBarcode(QStringLiteral("Fine"))));
    EXPECT_THROW(await(dao.upsertCategories({category(7, "{}", std::nullopt), db::CategoriesCompanion{}})),
                 db::DatabaseError);
    EXPECT_EQ(count(temp.db(), QStringLiteral("categories")), 6);
}

TEST_F(CatalogDaoTest, StockUpdatesAreAbsoluteAndStampedWithTheDeviceTime) {
    EXPECT_EQ(await(dao.applyRemoteStockUpdate(10, -3)), 1);
    const auto row = await(temp.db().select<db::Item>(dao::where(db::Item::table().col(QStringLiteral("id")).eq(qint64{10}))));
    EXPECT_EQ(row.front().quantity, -3);
    EXPECT_EQ(row.front().updatedAt, clock.now());
    EXPECT_EQ(await(dao.applyRemoteStockUpdate(999, 5)), 0);
}

TEST_F(CatalogDaoTest, ClearEmptiesTheCatalogAndEveryStreamButLeavesCustomers) {
    auto customer = db::CustomersCompanion::insert("u", "g", "Name", "0500");
    customer.id = qint64{3};
    await(temp.db().insert(customer));
    Seen<std::vector<db::Item>> items;
    auto watch = dao.watchItemsByCategory(std::nullopt, nullptr, items.sink());
    ASSERT_TRUE(items.waitFor(1));
    await(dao.clearCatalog());
    ASSERT_TRUE(items.waitFor(2));
    EXPECT_TRUE(items.last().empty());
    for (const auto* table : {"items", "categories", "category_items"}) EXPECT_EQ(count(temp.db(), table), 0) << table;
    EXPECT_EQ(count(temp.db(), QStringLiteral("customers")), 1);
}

// The index's text per item id, as stored in the trigram index.
std::map<qint64, QString> indexedTexts(AppDatabase& database) {
    std::map<qint64, QString> texts;
    for (const auto& row : await(database.customSelect(QStringLiteral("SELECT id, c0 FROM items_search_content"))))
        texts[*row.integer(QStringLiteral("id"))] = row.text(QStringLiteral("c0")).value_or(QStringLiteral("<null>"));
    return texts;
}

// Texts made ahead on other threads fill the index exactly as SQL would from the stored rows; where
// only SQL can tell (a number among a name's values, a name that is not an object) none is made, and a
// row that no longer holds what its text was made from is filled by SQL.
// Item rows with the texts made ahead for them, where they can be: every kind of name, and a text
// made from a name the row no longer has.
std::pair<CatalogDao::ItemsWithCategories, CatalogDao::SearchIndex::Bodies> madeAheadCases() {
    auto object = [](const char* text) { return QJsonDocument::fromJson(text).object(); };
    struct Case {
        qint64 id;
        std::variant<QJsonObject, QString> name;  // an object is stored as its compact text
        std::optional<QString> sku;
        std::optional<QString> barcode;
        bool madeAhead;
    };
    const std::vector<Case> cases{
        {20, object("{\"en\":\"Green \\\"tea\\\"\",\"ar\":\"شاي أخضر\"}"), "SKU-20", "6281000000020", true},
        {21, object("{\"en\":\"Line\\nbreak\\u001ftab\",\"fr\":\"thé\"}"), std::nullopt, std::nullopt, true},
        {22, object("{\"en\":\"Nested\",\"x\":{\"y\":\"z\"},\"z\":[1,\"a\"],\"t\":true,\"n\":null}"), "", "", true},
        {23, object("{}"), "S", std::nullopt, true},
        {24, object("{\"en\":\"Size\",\"n\":12}"), "S", "B", false},
        {25, object("{\"en\":\"Half\",\"n\":1.5}"), "S", "B", false},
        {26, QStringLiteral("{ \"en\" : \"Spaced\" }"), "S", "B", false},
        {27, QStringLiteral("{\"en\":\"One\",\"en\":\"Two\"}"), "S", "B", false},
        {28, QStringLiteral("Plain name"), "S", "B", false},
        {29, QStringLiteral("123"), "S", "B", false},
    };
    CatalogDao::ItemsWithCategories items;
    CatalogDao::SearchIndex::Bodies bodies;
    for (const auto& one : cases) {
        const auto* name = std::get_if<QJsonObject>(&one.name);
        const QString text = name ? QString::fromUtf8(QJsonDocument(*name).toJson(QJsonDocument::Compact))
                                  : std::get<QString>(one.name);
        items.push_back({item(one.id, text, one.sku, one.barcode), {}});
        const auto body = name ? CatalogDao::SearchIndex::body(items.back().first, *name) : std::nullopt;
        EXPECT_EQ(body.has_value(), one.madeAhead) << text.toStdString();
        if (body) bodies[one.id] = *body;
    }
    // Made from a name the row no longer has.
    bodies[10] = *CatalogDao::SearchIndex::body(item(10, "{\"en\":\"Stale\"}", "TEA-10", "6281000000010"),
                                                object("{\"en\":\"Stale\"}"));
    return {items, bodies};
}

TEST_F(CatalogDaoTest, SearchTextsMadeAheadFillTheIndexAsSqlWould) {
    auto [items, bodies] = madeAheadCases();
    await(dao.upsertItemsWithCategories(items));
    search(QStringLiteral("tea"));  // the index is made on first use

    const auto fromSql = indexedTexts(temp.db());
    ASSERT_EQ(fromSql.size(), 6u + items.size());
    await(temp.db().run([&bodies](db::DbConnection& c) { CatalogDao::SearchIndex::rebuild(c, &bodies); }));
    EXPECT_EQ(indexedTexts(temp.db()), fromSql);
    EXPECT_EQ(search(QStringLiteral("stale")), std::vector<qint64>{});

    expectShortTermsFollowALaterChange();
}

// The same texts built on the pool beside the download, with a text listed twice and one
// for a row that never came, end as the fill from the stored rows would; the indexes pass their own
// checks and follow later changes; the build's file is gone.
TEST_F(CatalogDaoTest, AnIndexBuiltBesideTheDownloadEndsAsTheFillWould) {
    auto [items, bodies] = madeAheadCases();
    await(dao.upsertItemsWithCategories(items));
    search(QStringLiteral("tea"));
    const auto fromSql = indexedTexts(temp.db());

    const QString path = await(temp.db().run([](db::DbConnection& c) {
        CatalogDao::SearchIndex::suspend(c);
        return QString::fromStdString(c.database().getFilename());
    }));
    bodies[99] = *CatalogDao::SearchIndex::body(item(99, "{\"en\":\"Gone\"}", "S", "B"), QJsonObject{{"en", "Gone"}});
    {
        CatalogSearchBuild build(path);
        std::vector<std::pair<qint64, QByteArray>> texts{{20, QByteArrayLiteral("Zulu earlier")}};
        for (const auto& [id, body] : bodies) texts.emplace_back(id, body.text);
        build.add({texts.begin(), texts.begin() + 3});
        build.add({texts.begin() + 3, texts.end()});
        const bool adopted = await(temp.db().run([&build, &bodies](db::DbConnection& c) {
            if (!build.adopt()) return false;
            CatalogDao::SearchIndex::completeAdopted(c, bodies);
            return true;
        }));
        ASSERT_TRUE(adopted);
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-search")));
    }
    EXPECT_EQ(indexedTexts(temp.db()), fromSql);
    for (const char* table : {"items_search", "items_grams"}) {
        EXPECT_NO_THROW(exec(temp.db(), QStringLiteral("INSERT INTO %1 (%1) VALUES ('integrity-check')").arg(QLatin1String(table))))
            << table;
    }
    EXPECT_EQ(search(QStringLiteral("stale")), std::vector<qint64>{});
    EXPECT_EQ(search(QStringLiteral("gone")), std::vector<qint64>{});
    EXPECT_EQ(search(QStringLiteral("earlier")), std::vector<qint64>{});
    EXPECT_EQ(search(QStringLiteral("zu")), std::vector<qint64>{}) << "the index of characters and pairs keeps no earlier text";
    expectShortTermsFollowALaterChange();

    // A build with nowhere to go writes nothing and says so.
    for (const QString& nowhere : {QString(), temp.directory() + QStringLiteral("/missing/db.sqlite")}) {
        CatalogSearchBuild build(nowhere);
        build.add({{20, QByteArrayLiteral("Text")}});
        EXPECT_FALSE(build.adopt()) << nowhere.toStdString();
    }
}

// A build that goes while its texts still wait on the pool (the program closing during a first
// download) stops: what waited is dropped, the database keeps its own index and the build's file is
// gone. Work handed to the pool meanwhile is not held behind the build.
TEST_F(CatalogDaoTest, ABuildThatGoesWhileItsTextsWaitStopsAndLeavesTheDatabaseAsItWas) {
    search(QStringLiteral("tea"));
    const auto before = indexedTexts(temp.db());
    const QString path =
        await(temp.db().run([](db::DbConnection& c) { return QString::fromStdString(c.database().getFilename()); }));
    {
        CatalogSearchBuild build(path);
        for (int batch = 0; batch < 40; ++batch) {
            std::vector<std::pair<qint64, QByteArray>> texts;
            for (int i = 0; i < 2000; ++i)
                texts.emplace_back(1000 + batch * 2000 + i, QByteArrayLiteral("Bulk item ") + QByteArray::number(i));
            build.add(std::move(texts));
        }
        std::vector<QFuture<int>> jobs;
        for (int i = 0; i < 2 * work_pool::pool().maxThreadCount(); ++i) jobs.push_back(work_pool::start([i] { return i; }));
        for (QFuture<int>& job : jobs) {
            QFutureWatcher<int> watched;  // its end reaches the loop and wakes the wait
            watched.setFuture(job);
            EXPECT_TRUE(test_support::waitUntil([&] { return job.isFinished(); }));
        }
    }
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-search")));
    EXPECT_EQ(indexedTexts(temp.db()), before);
    EXPECT_EQ(search(QStringLiteral("bulk")), std::vector<qint64>{});
    expectShortTermsFollowALaterChange();
}

// The ids a search delivers first, in the order delivered.
std::vector<qint64> searchInOrder(CatalogDao& dao, const QString& query, std::optional<qint64> category = std::nullopt) {
    Seen<std::vector<db::Item>> seen;
    auto watch = category ? dao.searchItemsInCategory(query, *category, nullptr, seen.sink())
                          : dao.searchItems(query, nullptr, seen.sink());
    EXPECT_TRUE(seen.waitFor(1));
    std::vector<qint64> result;
    if (!seen.values.empty())
        for (const auto& row : seen.last()) result.push_back(row.id);
    return result;
}

// Over 100,000 items a short term finds its match in the last item, a common one the first 50 in id
// order, and the index follows a rename and a delete.
TEST(CatalogDaoLargeTest, ShortTermsSearchTheWholeCatalog) {
    ManualClock clock{currentSecond()};
    test_support::TempDatabase temp{clock};
    CatalogDao& dao = temp.db().catalogDao();
    constexpr qint64 kItems = 100'000;
    exec(temp.db(), QStringLiteral(
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                        "INSERT INTO items (id, name, sku, barcode, price, is_active, quantity) "
                        "SELECT i, CASE WHEN i = ?1 THEN '{\"en\":\"Last ajxb\"}' ELSE '{\"en\":\"Item ' || i || '\"}' END, "
                        "'SKU-' || i, printf('628%010d', i), 1.0, 1, 0 FROM n"),
         {kItems});
    exec(temp.db(), QStringLiteral("INSERT INTO category_items (category_id, item_id) VALUES (1, ?1)"), {kItems});
    std::vector<qint64> firstWithSeven;
    for (qint64 id = 1; firstWithSeven.size() < 50; ++id)
        if (QString::number(id).contains(QLatin1Char('7'))) firstWithSeven.push_back(id);
    std::vector<qint64> firstFifty(50);
    std::iota(firstFifty.begin(), firstFifty.end(), 1);

    struct Case {
        QString query;
        std::vector<qint64> expected;
    };
    for (const auto& c : std::vector<Case>{{"jx", {kItems}}, {"x", {kItems}}, {"JXB", {kItems}}, {"em", firstFifty},
                                           {"7", firstWithSeven}}) {
        EXPECT_EQ(searchInOrder(dao, c.query), c.expected) << c.query.toStdString();
    }
    EXPECT_EQ(searchInOrder(dao, QStringLiteral("jx"), 1), std::vector<qint64>{kItems});

    await(dao.upsertItemsWithCategories({{item(kItems, "{\"en\":\"Renamed aqzb\"}"), {1}}}));
    EXPECT_EQ(searchInOrder(dao, QStringLiteral("jx")), std::vector<qint64>{});
    EXPECT_EQ(searchInOrder(dao, QStringLiteral("qz")), std::vector<qint64>{kItems});
    exec(temp.db(), QStringLiteral("DELETE FROM items WHERE id = ?1"), {kItems});
    EXPECT_EQ(searchInOrder(dao, QStringLiteral("qz")), std::vector<qint64>{});
}

// A file whose search indexes an older build made (with a word index in place of the index of
// characters and pairs) is indexed again on first use, and its items are written through the new
// triggers from then on.
TEST(CatalogDaoUpgradeTest, AFileIndexedByAnOlderBuildIsIndexedAgain) {
    ManualClock clock{currentSecond()};
    test_support::TempDatabase temp{clock};
    for (const char* sql : {
             "CREATE VIRTUAL TABLE items_search USING fts5(body, tokenize = 'trigram')",
             "CREATE VIRTUAL TABLE items_words USING fts5(body, tokenize = \"unicode61 remove_diacritics 0 categories "
             "'L* N* Co M*'\", prefix = '1 2', detail = none, content = '')",
             "CREATE TRIGGER items_search_insert AFTER INSERT ON items BEGIN "
             "INSERT INTO items_search (rowid, body) VALUES (new.id, new.name); "
             "INSERT INTO items_words (rowid, body) VALUES (new.id, new.name); END",
         }) {
        exec(temp.db(), QString::fromUtf8(sql));
    }
    CatalogDao& dao = temp.db().catalogDao();
    await(dao.upsertItemsWithCategories({{item(1, "{\"en\":\"Green tea\"}"), {}}, {item(2, "{\"en\":\"Coffee\"}"), {}}}));

    EXPECT_EQ(searchInOrder(dao, QStringLiteral("ff")), std::vector<qint64>{2});
    EXPECT_EQ(count(temp.db(), QStringLiteral("sqlite_master WHERE name = 'items_words'")), 0);
    await(dao.upsertItemsWithCategories({{item(1, "{\"en\":\"Black tea\"}"), {}}}));
    EXPECT_EQ(searchInOrder(dao, QStringLiteral("ck")), std::vector<qint64>{1});
    EXPECT_EQ(searchInOrder(dao, QStringLiteral("gr")), std::vector<qint64>{});
    EXPECT_EQ(searchInOrder(dao, QStringLiteral("green")), std::vector<qint64>{});
}

}  // namespace

// Every stored item row and link, in key order.
std::vector<db::DbValues> catalogRows(AppDatabase& database) {
    std::vector<db::DbValues> rows;
    for (const auto* sql : {"SELECT * FROM items ORDER BY id", "SELECT * FROM category_items ORDER BY item_id, category_id"}) {
        for (const auto& row : await(database.customSelect(QString::fromLatin1(sql)))) rows.push_back(row.values());
    }
    return rows;
}

// A list written in one call stores what its items written one call each would: runs of rows that set
// the same columns, statements filled up and cut short, an item listed twice, links repeated or
// dropped, rows already stored.
TEST(CatalogDaoListTest, AListStoresWhatItsItemsWrittenOneByOneWould) {
    auto priced = [](qint64 id, double price) {
        auto values = item(id, QStringLiteral("{\"en\":\"Priced %1\"}").arg(id), QStringLiteral("P-%1").arg(id));
        values.price = price;
        values.quantity = id % 7;
        return values;
    };
    auto plain = [](qint64 id) { return item(id, QStringLiteral("Plain %1").arg(id)); };
    auto manyLinks = [](qint64 id, int count) {
        std::vector<qint64> links;
        for (int i = 0; i < count; ++i) links.push_back(1 + (id + i) % 9);
        return links;
    };
    struct Case {
        const char* name;
        CatalogDao::ItemsWithCategories before;
        CatalogDao::ItemsWithCategories list;
    };
    std::vector<Case> cases;
    {
        Case alternating{"shapes alternate in runs, more rows than a statement takes", {}, {}};
        for (qint64 id = 1; id <= 67; ++id) {
            if ((id / 5) % 2 == 0) alternating.list.push_back({priced(id, 1.5 * double(id)), manyLinks(id, 1)});
            else alternating.list.push_back({plain(id), {}});
        }
        cases.push_back(std::move(alternating));
    }
    cases.push_back({"links fill statements and cut one short", {},
                     {{plain(1), manyLinks(1, 9)}, {plain(2), manyLinks(2, 9)}, {plain(3), manyLinks(3, 9)},
                      {plain(4), {5, 5, 6}}}});
    cases.push_back({"an item listed twice keeps its last values and links", {},
                     {{priced(7, 2.0), {1, 2}}, {plain(8), {3}}, {item(7, QStringLiteral("Renamed")), {4}}}});
    cases.push_back({"stored rows are rewritten, absent columns kept, links replaced",
                     {{priced(10, 9.0), {1, 2}}, {priced(11, 3.0), {3}}, {plain(12), {4}}},
                     {{plain(10), {5}}, {priced(11, 4.0), {}}, {plain(13), {1}}}});
    cases.push_back({"one item", {}, {{priced(20, 1.0), {2}}}});

    for (const auto& c : cases) {
        ManualClock clock{currentSecond()};
        test_support::TempDatabase together{clock};
        test_support::TempDatabase oneByOne{clock};
        for (auto* database : {&together, &oneByOne}) {
            if (!c.before.empty()) await(database->db().catalogDao().upsertItemsWithCategories(c.before));
        }
        await(together.db().catalogDao().upsertItemsWithCategories(c.list));
        for (const auto& entry : c.list) await(oneByOne.db().catalogDao().upsertItemsWithCategories({entry}));
        const auto expected = catalogRows(oneByOne.db());
        EXPECT_FALSE(expected.empty()) << c.name;
        EXPECT_EQ(catalogRows(together.db()), expected) << c.name;
    }
}
