/*
 * Checks stock listing, filtering and adding against a simulated tenant, from the request to the
 * point of sale that picks up the change. Most tests go through the repository and its REST
 * client; one calls an InventoryWorld directly to capture what it broadcasts. The first stock read
 * seeds some items with low or zero quantities and appends them to the change feed, so tests that
 * measure the feed or the broadcasts read the stock before they take their starting point. Adding
 * stock raises the location's quantity and lowers the source's by the same number.
 */
#include "support/tenant/inventory_world.h"

#include <gtest/gtest.h>

#include <QUrl>

#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/item_quantity_realtime.h"
#include "core/sync/engine/pull_engine.h"
#include "core/sync/engine/sync_engine.h"
#include "features/inventory/data/datasources/inventory_remote_data_source.h"
#include "features/inventory/data/repositories/inventory_repository_impl.h"
#include "support/temp_database.h"
#include "support/tenant/landing_session.h"

namespace {

using test_support::await;

// The expected counts derive from this number: it must divide by 4 for the category filters, and
// the paging checks rely on 60 giving pages of 25, 25 and 10.
constexpr int kItems = 60;

// The program's inventory repository over its REST client, signed in to a real development tenant
// whose catalog has 60 items in 4 categories.
class InventoryWorldTest : public ::testing::Test {
protected:
    // The session needs the tenant and the repository needs the session's client. Members are
    // built in the order they are declared below, whatever this list says, so that order has to
    // stay.
    InventoryWorldTest() : session(tenant), repository(std::make_shared<InventoryRemoteDataSource>(session.client)) {
        EXPECT_TRUE(session.signIn(DevelopmentTenant::administrator()));
    }

    // The query is passed along even when a next address is given; the repository receives both in
    // one set of parameters.
    Result<InventoryResponseEntity> stock(const QString& query, std::optional<QString> next = std::nullopt) {
        return await(repository.getInventory(ApiPaginationParams{std::move(next), query}));
    }
    // Finds one item by searching for its SKU, with the id padded to six digits: 4 becomes
    // "SKU-000004". With source set, the same search runs on the source location's list. An item
    // that is not found gives an empty optional.
    std::optional<InventoryItemEntity> row(qint64 id, bool source = false) {
        const QString query = QStringLiteral("?search_query=SKU-%1&per_page=5").arg(id, 6, 10, QLatin1Char('0'));
        const Result<InventoryResponseEntity> page =
            source ? await(repository.sourceLocationItems(ApiPaginationParams{std::nullopt, query})) : stock(query);
        EXPECT_TRUE(page);
        if (!page) return std::nullopt;
        // The id is compared as well, because a search may return other rows that match the text.
        for (const InventoryItemEntity& item : page->data.items)
            if (item.itemId == id) return item;
        return std::nullopt;
    }
    Result<ApiResponse> add(const QString& itemId, const QString& quantity) {
        return await(repository.addProduct(AddInventoryProductParams{itemId, quantity}));
    }
    QJsonObject records() const { return tenant.module("inventory")->records(); }

    // Each test gets its own tenant, so the figures it reads start from zero and stock added in
    // one test is not seen in another.
    DevelopmentTenant tenant{DevelopmentTenant::Options{.items = kItems, .categories = 4, .customers = 3}};
    LandingSession session;
    InventoryRepositoryImpl repository;
};

TEST_F(InventoryWorldTest, TheStockIsTheCatalogPagedByNextPageAndByPageNumber) {
    const Result<InventoryResponseEntity> first = stock("?per_page=15");
    ASSERT_TRUE(first) << first.error().en.toStdString();
    EXPECT_EQ(first->data.items.size(), 15);
    EXPECT_EQ(first->data.pagination.total, kItems);
    EXPECT_EQ(first->data.items.front().itemId, 1);
    ASSERT_TRUE(first->data.pagination.nextPageUrl);
    // The next page: the server's address joined with the query again, as the state holder does.
    const Result<InventoryResponseEntity> second = stock("?per_page=15", first->data.pagination.nextPageUrl);
    ASSERT_TRUE(second) << second.error().en.toStdString();
    EXPECT_EQ(second->data.items.front().itemId, 16);
    EXPECT_EQ(second->data.pagination.currentPage, 2);
    // Pages of 25 cover 1 to 25, 26 to 50 and 51 to 60, so the third holds 10 rows and has no next
    // address.
    const Result<InventoryResponseEntity> last = stock("?per_page=25&page=3");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->data.items.size(), 10);
    EXPECT_FALSE(last->data.pagination.nextPageUrl);
    EXPECT_EQ(last->data.pagination.from, 51);
    EXPECT_EQ(last->data.pagination.to, 60);

    // A catalog row: name in both languages, price with its tax, its category.
    const InventoryItemEntity& item = first->data.items.at(0);
    const QJsonObject catalogItem = tenant.sync().dataset("items").front();
    EXPECT_EQ(item.name.en, catalogItem.value("name").toObject().value("en").toString());
    EXPECT_EQ(item.name.ar, catalogItem.value("name").toObject().value("ar").toString());
    EXPECT_EQ(item.sku, catalogItem.value("sku").toString());
    EXPECT_EQ(item.barcode, catalogItem.value("barcode").toString());
    ASSERT_TRUE(item.category);
    EXPECT_EQ(item.category->id, 1);
    EXPECT_EQ(item.minimumQuantity, InventoryWorld::kMinimumQuantity);
}

TEST_F(InventoryWorldTest, SearchAndFiltersNarrowTheStockAsTheProgramAsks) {
    struct Case {
        const char* what;
        QString query;
        int count;
    };
    // Percent-encoding leaves plain ASCII, so the Latin-1 conversion loses nothing. The text
    // matches the names numbered 00040 to 00049, ten in all; the space before the digits keeps
    // 00004 out, although it also contains "0004".
    const QString arabic = QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("صنف 0004")));
    const Case cases[] = {
        {"an English name, its space as a plus", "?search_query=Item+00042&per_page=15", 1},
        {"an Arabic name", "?search_query=" + arabic + "&per_page=15", 10},
        {"a barcode", "?search_query=6290000000007&per_page=15", 1},
        {"a category", "?per_page=100&filters[category_id][]=3", kItems / 4},
        {"two categories", "?per_page=100&filters[category_id][]=3&filters[category_id][]=4", kItems / 2},
        {"active items", "?per_page=100&filters[is_active][]=1", kItems},
        {"inactive items", "?per_page=100&filters[is_active][]=0", 0},
        {"a type by its id", "?per_page=100&filters[type][]=1", kItems},
        {"another type", "?per_page=100&filters[type][]=2", 0},
        {"an encoded filter key", "?per_page=100&filters%5Bcategory_id%5D%5B%5D=2", kItems / 4},
    };
    for (const Case& c : cases) {
        const Result<InventoryResponseEntity> page = stock(c.query);
        ASSERT_TRUE(page) << c.what;
        // The total counts all matches and not just the rows on the page, so the check does not
        // depend on per_page.
        EXPECT_EQ(page->data.pagination.total, c.count) << c.what;
    }
    const Result<StockFilterListsEntity> lists = await(repository.getFilterLists());
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->itemTypes.size(), 2);
    EXPECT_EQ(lists->itemCategories.size(), 4);
    EXPECT_EQ(lists->itemStatuses, (QList<bool>{true, false}));
}

TEST_F(InventoryWorldTest, SeededItemsRunLowOrOutAndTheFeedTellsThePointOfSale) {
    // The feed position is taken before any stock read, because the first call of row() is what
    // sets off the seeding.
    const qint64 head = tenant.sync().feedHead();
    for (const auto& [id, quantity] : InventoryWorld::seededQuantities()) {
        const auto item = row(id);
        ASSERT_TRUE(item) << id;
        EXPECT_EQ(item->quantity, quantity) << id;
    }
    // The seeds went to the change feed once, as whole catalog records.
    EXPECT_EQ(tenant.sync().feedHead(), head + static_cast<qint64>(InventoryWorld::seededQuantities().size()));
    // Another read leaves the feed where it was, so the seeding is not repeated. Item 4 is the one
    // that has run out.
    EXPECT_EQ(row(4)->quantity, 0);
    EXPECT_EQ(tenant.sync().feedHead(), head + static_cast<qint64>(InventoryWorld::seededQuantities().size()));
}

TEST_F(InventoryWorldTest, AddingStockRaisesTheNextListLowersTheSourceAndReachesThePointOfSalesPull) {
    // A store device of the location with its catalog: it pulls from the feed position it has.
    test_support::TempDatabase temp;
    LandingSession till(tenant);
    till.bindStore();
    // The empty deleter leaves ownership with temp, which is declared earlier and therefore
    // outlives both this pointer and the engine.
    auto database = std::shared_ptr<AppDatabase>(&temp.db(), [](AppDatabase*) {});
    // The test and the engine share this DAO, so the cursor set below is the one the pull starts
    // from.
    auto syncDao = std::make_shared<SyncDao>(temp.db(), Clock::system());
    SyncEngine engine(std::make_shared<CatalogDao>(temp.db(), Clock::system()), database,
                      std::make_shared<OrdersDao>(temp.db()), std::make_shared<SyncRemoteDataSource>(till.client),
                      std::make_shared<SessionDao>(temp.db()), syncDao, nullptr, Clock::system());
    ASSERT_TRUE(row(4));  // the seeds are in the feed before the till's position
    // With the cursor at the current head, the pull below brings what happens after this point:
    // the two adds to item 4.
    await(syncDao->updateCursor(QString::number(tenant.sync().feedHead())));

    // An absent quantity becomes -1, so the comparison fails cleanly instead of an empty optional
    // being read.
    const qint64 source = row(4, true)->quantity.value_or(-1);
    EXPECT_EQ(source, InventoryWorld::sourceQuantity(4));
    const Result<ApiResponse> added = add("4", "7");
    ASSERT_TRUE(added) << added.error().en.toStdString();
    EXPECT_FALSE(added->message.value("ar").toString().isEmpty());
    EXPECT_EQ(row(4)->quantity, 7);
    // The units are moved, not created: 7 more here are 7 fewer at the source.
    EXPECT_EQ(row(4, true)->quantity, source - 7);
    ASSERT_TRUE(add("4", "3"));
    EXPECT_EQ(row(4)->quantity, 10);

    // Item 4 went from 0 to 7 and then to 10. Its two changes must end as a single row holding the
    // last quantity, not the sum of the two, 17.
    await(engine.pullEngine().pull());
    const auto rows = await(temp.db().customSelect("SELECT quantity FROM items WHERE id = 4"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::get<qint64>(rows.front().values().front()), 10);

    // A stock change made on the server reaches the list and the till the same way.
    const auto changed = tenant.module("inventory")->control("stock", {{"item_id", 9}, {"quantity", 2}});
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(row(9)->quantity, 2);
    await(engine.pullEngine().pull());
    const auto nine = await(temp.db().customSelect("SELECT quantity FROM items WHERE id = 9"));
    ASSERT_EQ(nine.size(), 1u);
    EXPECT_EQ(std::get<qint64>(nine.front().values().front()), 2);

    const QJsonObject figures = records();
    // Two adds of 7 and 3 units make 10. They hit the same item but differ in quantity, and
    // neither is counted as a duplicate.
    EXPECT_EQ(figures.value("added").toInt(), 2);
    EXPECT_EQ(figures.value("units_added").toInt(), 10);
    EXPECT_EQ(figures.value("duplicated").toInt(), 0);
    EXPECT_EQ(figures.value("server_changes").toInt(), 1);
}

TEST_F(InventoryWorldTest, WhatTheServerRefusesComesBackBilingualAndChangesNothing) {
    struct Case {
        const char* what;
        QString itemId;
        QString quantity;
        int status;
        QString en;
    };
    const QString positive = QStringLiteral("The quantity must be a whole number above zero.");
    // Each row breaks a single rule: the bad quantities name an existing item, and the unknown
    // item comes with a valid quantity. The last row asks for one unit more than the source holds,
    // the smallest amount that is too much.
    const Case cases[] = {
        {"zero", "5", "0", 422, positive},
        {"negative", "5", "-3", 422, positive},
        {"not a number", "5", "three", 422, positive},
        {"a fraction", "5", "1.5", 422, positive},
        {"an unknown item", "99999", "2", 422, "The selected item does not exist."},
        {"more than the source holds", "5", QString::number(InventoryWorld::sourceQuantity(5) + 1), 422,
         QStringLiteral("Only %1 units are left at the source location.").arg(InventoryWorld::sourceQuantity(5))},
    };
    const std::optional<qint64> before = row(5)->quantity;
    for (const Case& c : cases) {
        const Result<ApiResponse> refused = add(c.itemId, c.quantity);
        ASSERT_FALSE(refused) << c.what;
        EXPECT_EQ(refused.error().statusCode, c.status) << c.what;
        EXPECT_EQ(refused.error().en, c.en) << c.what;
        EXPECT_FALSE(refused.error().ar.isEmpty()) << c.what;
        // The two texts must differ, so an English message repeated in the Arabic field would fail
        // here.
        EXPECT_NE(refused.error().ar, refused.error().en) << c.what;
    }
    EXPECT_EQ(row(5)->quantity, before);
    EXPECT_EQ(records().value("added").toInt(), 0);
    // The figure is read before the cashier's add further down, so it has to match the number of
    // rows exactly.
    EXPECT_EQ(records().value("refused").toInt(), static_cast<int>(std::size(cases)));

    // Who may not see the stock: the cashier has no right to it, a stranger is unknown.
    ASSERT_TRUE(session.signIn(DevelopmentTenant::cashier()));
    const Result<InventoryResponseEntity> cashier = stock("?per_page=15");
    ASSERT_FALSE(cashier);
    EXPECT_EQ(cashier.error().statusCode, 403);
    EXPECT_FALSE(add("5", "1"));
    session.useUnknownToken();
    const Result<InventoryResponseEntity> stranger = stock("?per_page=15");
    ASSERT_FALSE(stranger);
    EXPECT_EQ(stranger.error().statusCode, 401);
    // A store device reads the stock with its location token.
    session.bindStore();
    EXPECT_TRUE(stock("?per_page=15"));
}

TEST_F(InventoryWorldTest, AnAddIsBroadcastAsTheItemQuantityThePointOfSaleApplies) {
    // A second inventory module runs on a recording context and is called directly, without the
    // REST client, so its broadcasts can be read back. Its records are separate from those of the
    // tenant's own module.
    RecordingTenantContext recorded(tenant);
    InventoryWorld world(recorded.context);
    const TenantCaller admin{DevelopmentTenant::administrator(), false};
    const auto list = world.answer(tenantRequest("GET", "/api/list-stock", {}, "per_page=5"), admin);
    ASSERT_TRUE(list);
    // The list request above lets the seeding happen first; clearing here leaves the add as the
    // source of whatever is recorded next.
    recorded.clear();
    const auto added = world.answer(tenantRequest("POST", "/api/add-stock", {{"item_id", "2"}, {"quantity", "4"}}), admin);
    ASSERT_TRUE(added);
    ASSERT_EQ(added->status, 200);
    const auto sent = recorded.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().channel, "presence-tenant.demo");
    EXPECT_EQ(sent.front().channel, world.stockChannel());
    EXPECT_EQ(sent.front().event, InventoryWorld::broadcastEvent());
    // The frame as the socket delivers it, its data a JSON text, read by the program's handler.
    const QJsonObject frame{{"event", sent.front().event},
                            {"channel", sent.front().channel},
                            {"data", QString::fromUtf8(QJsonDocument(sent.front().data).toJson(QJsonDocument::Compact))}};
    ManualClock clock;
    const std::optional<ChangeEntry> change = item_quantity_realtime::changeOf(frame, clock);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->entityId, 2);
    // The change carries the new stock and not the amount added: a seeded quantity of 3 would
    // arrive as 7.
    EXPECT_EQ(change->data->value("quantity").toInteger(), InventoryWorld::seededQuantities().at(2) + 4);

    // The same add twice at once is counted as a duplicate (and applied: the server cannot tell).
    ASSERT_EQ(world.answer(tenantRequest("POST", "/api/add-stock", {{"item_id", "2"}, {"quantity", "4"}}), admin)->status, 200);
    // Both adds were applied, so the units come to 4 + 4 = 8 although the second is marked as a
    // duplicate.
    EXPECT_EQ(world.records().value("duplicated").toInt(), 1);
    EXPECT_EQ(world.records().value("units_added").toInt(), 8);
    // A path that is not the inventory's gets an empty result instead of an error response.
    EXPECT_FALSE(world.answer(tenantRequest("GET", "/api/tasks-user-list"), admin));
}

}  // namespace
