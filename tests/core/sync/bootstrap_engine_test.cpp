#include "sync_fixture.h"

#include <QFile>

#include "core/sync/engine/bootstrap_engine.h"
#include "core/sync/engine/pull_engine.h"

using test_support::await;
using test_support::awaitCatching;

namespace {

std::vector<QJsonObject> records(const QString& kind, int n) {
    std::vector<QJsonObject> out;
    for (int i = 1; i <= n; ++i) {
        if (kind == u"categories") {
            out.push_back({{"id", i}, {"name", QJsonObject{{"en", QStringLiteral("Cat %1").arg(i)}}}});
        } else if (kind == u"items") {
            out.push_back({{"id", i},
                           {"name", QJsonObject{{"en", QStringLiteral("Item %1").arg(i)}, {"ar", QStringLiteral("صنف")}}},
                           {"price", 2.5},
                           {"quantity", 3},
                           {"categories", QJsonArray{QJsonObject{{"id", 1 + i % 3}}}},
                           {"image_view_url", ""}});
        } else {
            out.push_back({{"id", i}, {"global_id", QStringLiteral("g%1").arg(i)}, {"full_name", "C"}, {"phone_number", "05"}});
        }
    }
    return out;
}

class Bootstrap : public SyncFixture {
protected:
    void SetUp() override {
        tenant.setDataset("categories", records("categories", 3));
        tenant.setDataset("items", records("items", 450));
        tenant.setDataset("customers", records("customers", 20));
        tenant.setLatestSyncId(4711);
    }
    std::unique_ptr<BootstrapEngine> freshEngine() { return std::make_unique<BootstrapEngine>(*syncDao, *catalogDao, remote); }
    // Where the search indexes' build keeps its file while the items download.
    QString searchBuildFile() {
        return await(temp.db().run([](db::DbConnection& c) { return QString::fromStdString(c.database().getFilename()); })) +
               QStringLiteral("-search");
    }
    static std::string messageOf(std::exception_ptr error) {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "none";
    }
};

}  // namespace

TEST_F(Bootstrap, DownloadsEveryDatasetPageByPageAndSeedsTheCursor) {
    auto engine = freshEngine();
    EXPECT_TRUE(await(engine->run([] { return false; })));
    const auto queries = tenant.readQueries();
    ASSERT_EQ(queries.size(), 1u + 5u + 1u);
    EXPECT_EQ(queries[0],
              QStringLiteral("/categories?per_page=1000&sync-tables=%5B%22categories%22%2C%22items%22%2C%22customers%22%5D"));
    EXPECT_EQ(queries[1], QStringLiteral("/items?per_page=100"));
    EXPECT_EQ(queries[2], QStringLiteral("/items?per_page=100&cursor=100"));
    EXPECT_EQ(queries[6], QStringLiteral("/customers?per_page=1000"));
    EXPECT_EQ(count("SELECT count(*) FROM items"), 450);
    EXPECT_EQ(count("SELECT count(*) FROM category_items"), 450);
    EXPECT_EQ(count("SELECT count(*) FROM customers"), 20);
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE name = '{\"ar\":\"صنف\",\"en\":\"Item 7\"}' AND quantity = 3"), 1);
    EXPECT_EQ(await(syncDao->getBootstrapPhase()), QStringLiteral("completed"));
    EXPECT_EQ(await(syncDao->getLastCursor()), QStringLiteral("4711"));
    const auto items = await(syncDao->getDatasetProgress("items"));
    EXPECT_EQ(items->downloadedRecords, 450);
    EXPECT_EQ(items->totalRecords, 450);
    EXPECT_TRUE(items->isComplete);
    // Both search indexes hold every item, kept by their triggers from here on; the build's file is gone.
    EXPECT_EQ(count("SELECT count(*) FROM items_search WHERE items_search MATCH '\"Item 7\"'"), 1 + 10);
    EXPECT_EQ(count("SELECT count(*) FROM items_grams WHERE items_grams MATCH '\"صن\"'"), 450);
    EXPECT_EQ(count("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'items_search_%'"), 3);
    EXPECT_FALSE(QFile::exists(searchBuildFile()));
    // The log is copied into the file at SQLite's usual size again, and kept small once emptied.
    EXPECT_EQ(count("PRAGMA wal_autocheckpoint"), 1000);
    EXPECT_EQ(count("PRAGMA journal_size_limit"), 4 * 1024 * 1024);
    EXPECT_FALSE(await(engine->run([] { return false; })));  // nothing left to do: no request
    EXPECT_EQ(tenant.readQueries().size(), queries.size());
}

TEST_F(Bootstrap, AStopOnItemsPageThreeResumesThereInANewProcess) {
    tenant.failBootstrapPage("items", 2);
    auto first = freshEngine();
    EXPECT_NE(awaitCatching(first->run([] { return false; })), nullptr);
    EXPECT_EQ(await(syncDao->getBootstrapPhase()), QStringLiteral("in_progress"));
    EXPECT_EQ(await(syncDao->getDatasetProgress("items"))->lastCursor, QStringLiteral("200"));
    first.reset();

    // A new process: fresh engine and data-access objects over the reopened file.
    temp.reopen();
    syncDao = std::make_shared<SyncDao>(temp.db(), clock);
    catalogDao = std::make_shared<CatalogDao>(temp.db(), clock);
    tenant.clearRequests();
    auto second = freshEngine();
    EXPECT_TRUE(await(second->run([] { return false; })));
    EXPECT_EQ(tenant.readQueries().front(), QStringLiteral("/items?per_page=100&cursor=200"));
    EXPECT_EQ(count("SELECT count(*) FROM items"), 450);
    EXPECT_EQ(await(syncDao->getDatasetProgress("items"))->downloadedRecords, 450);
    EXPECT_EQ(await(syncDao->getLastCursor()), QStringLiteral("4711"));
}

TEST_F(Bootstrap, AResumedRunWithNothingLeftStillLeavesTheCursorAndAFreshRunSendsTheTablesAgain) {
    auto first = freshEngine();
    EXPECT_TRUE(await(first->run([] { return false; })));
    // Every dataset complete, yet the phase was left "in_progress" (killed before the end).
    await(syncDao->setBootstrapPhase("in_progress"));
    // ... after the items' last page, before their index build was taken in.
    {
        QFile leftover(searchBuildFile());
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    auto resumed = freshEngine();
    tenant.clearRequests();
    EXPECT_TRUE(await(resumed->run([] { return false; })));
    EXPECT_TRUE(tenant.readQueries().empty());
    EXPECT_FALSE(QFile::exists(searchBuildFile()));
    EXPECT_EQ(await(syncDao->getLastCursor()), QStringLiteral("4711"));

    // A second reload in the same process: cleared, the list sent again, its own position kept.
    await(syncDao->clearCatalogAndResetForReload());
    tenant.setLatestSyncId(5000);
    tenant.clearRequests();
    EXPECT_TRUE(await(first->run([] { return false; })));
    EXPECT_TRUE(tenant.readQueries().front().contains(QStringLiteral("sync-tables=")));
    EXPECT_EQ(await(syncDao->getLastCursor()), QStringLiteral("5000"));
}

// Pages from 16 KB up come as their text and are read with simdjson: the same rows as the pages
// parsed by Qt (the fixture's pages are smaller), and a bad record fails the run as there.
TEST_F(Bootstrap, LargePagesReadFromTheirTextStoreTheSameRows) {
    std::vector<QJsonObject> items = records("items", 250);
    for (QJsonObject& item : items) item.insert("description", QString(160, QLatin1Char('d')));
    items[120].insert("sku", QStringLiteral("é😀"));
    tenant.setDataset("items", items);
    auto engine = freshEngine();
    EXPECT_TRUE(await(engine->run([] { return false; })));
    EXPECT_EQ(count("SELECT count(*) FROM items"), 250);
    EXPECT_EQ(count("SELECT count(*) FROM category_items"), 250);
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE name = '{\"ar\":\"صنف\",\"en\":\"Item 207\"}' AND quantity = 3 "
                    "AND price = 2.5 AND length(description) = 160"),
              1);
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE id = 121 AND sku = 'é😀'"), 1);
    EXPECT_EQ(await(syncDao->getDatasetProgress("items"))->downloadedRecords, 250);
    EXPECT_EQ(count("SELECT count(*) FROM items_search WHERE items_search MATCH '\"Item 207\"'"), 1);

    await(syncDao->clearCatalogAndResetForReload());
    items[180].insert("price", "not a price");
    tenant.setDataset("items", items);
    auto again = freshEngine();
    EXPECT_EQ(messageOf(awaitCatching(again->run([] { return false; }))), "JSON field \"price\" is not a number");
    EXPECT_EQ(count("SELECT count(*) FROM items"), 100);
}

TEST_F(Bootstrap, BadPagesFailTheRunWithClearMessages) {
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {R"({"status": "error", "type": "auth", "message": "Expired"})", "Bootstrap API error (auth): Expired"},
        {R"({"status": "error"})", "Bootstrap API error (unknown): Unknown error"},
        {R"({"data": {"categories": [{"id": 1}], "pagination": {"has_more_pages": true}}})",
         "Bootstrap API error (paging): more pages but no cursor"},
        {R"({"data": {"categories": [{"id": 1}], "pagination": {"has_more_pages": true, "next_cursor": 5}}})",
         "JSON field \"next_cursor\" is not a text"},
        {R"({"latest_sync_id": "12", "data": {}})", "JSON field \"latest_sync_id\" is not an integer"},
        {R"({"data": {"categories": [{"name": {}}]}})", "JSON field \"id\" is missing"},
    };
    // Each as it comes small (parsed by Qt) and padded to a large page (read from its text).
    const QByteArray padding = R"({"padding": ")" + QByteArray(20 * 1024, 'p') + R"(", )";
    for (const auto& c : cases) {
        for (const QByteArray& body : {QByteArray(c.body), padding + QByteArray(c.body).mid(1)}) {
            await(syncDao->clearCatalogAndResetForReload());
            tenant.server().onNext("POST", "/api/pos/sync/pull", {200, body, "application/json", {}, {}});
            auto engine = freshEngine();
            EXPECT_EQ(messageOf(awaitCatching(engine->run([] { return false; }))), c.message) << c.body;
            EXPECT_EQ(count("SELECT count(*) FROM categories"), 0) << c.body;
        }
    }
    // A cursor that does not move is refused the same way.
    await(syncDao->clearCatalogAndResetForReload());
    const QByteArray loop = R"({"data": {"categories": [{"id": 1}], "pagination": {"has_more_pages": true, "next_cursor": "c1"}}})";
    tenant.server().onNext("POST", "/api/pos/sync/pull", {200, loop, "application/json", {}, {}});
    tenant.server().onNext("POST", "/api/pos/sync/pull", {200, loop, "application/json", {}, {}});
    auto engine = freshEngine();
    EXPECT_EQ(messageOf(awaitCatching(engine->run([] { return false; }))), BootstrapEngine::kNoCursorMessage.toStdString());
}

// The next page is decoded while one is stored: a bad record there fails the run when its page's turn
// comes, with nothing of that page stored and the cursor left after the page before it.
TEST_F(Bootstrap, ABadRecordOnALaterPageKeepsTheEarlierPageAndItsCursor) {
    tenant.server().onNext("POST", "/api/pos/sync/pull",
                           {200, R"({"data": {"categories": [{"id": 1}], "pagination": {"has_more_pages": true, "next_cursor": "c1"}}})",
                            "application/json", {}, {}});
    tenant.server().onNext("POST", "/api/pos/sync/pull",
                           {200, R"({"data": {"categories": [{"id": 2}, {"name": {}}], "pagination": {"has_more_pages": false}}})",
                            "application/json", {}, {}});
    auto engine = freshEngine();
    EXPECT_EQ(messageOf(awaitCatching(engine->run([] { return false; }))), "JSON field \"id\" is missing");
    EXPECT_EQ(count("SELECT count(*) FROM categories"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM categories WHERE id = 2"), 0);
    const auto progress = await(syncDao->getDatasetProgress(QStringLiteral("categories")));
    ASSERT_TRUE(progress.has_value());
    EXPECT_EQ(progress->lastCursor, QStringLiteral("c1"));
    EXPECT_FALSE(progress->isComplete);
}

TEST_F(Bootstrap, CancellationAfterAPageKeepsThatPageCounted) {
    auto engine = freshEngine();
    int pages = 0;
    auto error = awaitCatching(engine->run([&] { return count("SELECT count(*) FROM items") >= 100 && ++pages > 0; }));
    ASSERT_NE(error, nullptr);
    EXPECT_THROW(std::rethrow_exception(error), BootstrapCancelledException);
    EXPECT_EQ(await(syncDao->getDatasetProgress("items"))->downloadedRecords, 100);
    EXPECT_EQ(await(syncDao->getBootstrapPhase()), QStringLiteral("in_progress"));
}

// The next page's store is queued behind the page being stored: when the database refuses a page, the
// pages queued behind it write nothing, so the stored cursor never passes a page that is not stored.
TEST_F(Bootstrap, APageTheDatabaseRefusesStopsThePagesQueuedBehindIt) {
    // Item 200 (the last of page two) is refused after a long computation, so page three is queued by then.
    auto refuse = [](db::DbConnection& c) {
        c.execute(QStringLiteral(
            "CREATE TRIGGER refuse_item BEFORE INSERT ON items WHEN new.id = 200 BEGIN "
            "SELECT RAISE(ABORT, 'refused') WHERE (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
            "WHERE x < 2000000) SELECT count(*) FROM n) > 0; END"));
    };
    await(temp.db().run(std::move(refuse)));
    auto first = freshEngine();
    EXPECT_NE(messageOf(awaitCatching(first->run([] { return false; }))).find("refused"), std::string::npos);
    EXPECT_EQ(count("SELECT count(*) FROM items"), 100);
    EXPECT_EQ(count("SELECT count(*) FROM category_items"), 100);
    const auto progress = await(syncDao->getDatasetProgress(QStringLiteral("items")));
    ASSERT_TRUE(progress.has_value());
    EXPECT_EQ(progress->lastCursor, QStringLiteral("100"));
    EXPECT_EQ(progress->downloadedRecords, 100);

    await(temp.db().run([](db::DbConnection& c) { c.execute(QStringLiteral("DROP TRIGGER refuse_item")); }));
    auto second = freshEngine();
    EXPECT_TRUE(await(second->run([] { return false; })));
    EXPECT_EQ(count("SELECT count(*) FROM items"), 450);
    EXPECT_EQ(count("SELECT count(*) FROM items_search"), 450);
}
