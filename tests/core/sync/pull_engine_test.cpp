/*
 * Runs PullEngine against a prepared tenant server and checks the requests, the stored rows and
 * the cursor. A pull starts from the stored cursor, asks for the changes after it, stores the page
 * together with its new position and goes on while the server reports more and the position moves.
 * Bad records are skipped one by one, but a database error undoes the whole page. Changes that
 * arrive by realtime message go through applyRealtimeChange instead, without a request to the
 * server.
 */
#include "sync_fixture.h"

#include "core/helpers/detached.h"
#include "core/services/realtime/web_socket_notification_service.h"
#include "core/sync/engine/item_quantity_realtime.h"
#include "core/sync/engine/pull_engine.h"

using test_support::await;

namespace {

// Helpers that set up what a pull depends on. Tests that expect a request must call seedCursor
// first, since a pull without a cursor asks for nothing.
class Pull : public SyncFixture {
protected:
    PullEngine& pull() { return engine().pullEngine(); }
    void seedCursor(const QString& cursor) { await(syncDao->updateCursor(cursor)); }
    // Stores an item as an earlier pull might have left it. The minimum quantity lets a test see
    // whether a field absent from the page survives.
    void storeItem(qint64 id, qint64 minimum = 0) {
        auto item = db::ItemsCompanion::insert(QStringLiteral("old"));
        item.id = id;
        item.minimumQuantity = minimum;
        await(temp.db().upsert(item));
    }
    static QJsonObject page(QJsonObject data, QJsonValue lastSyncId, bool hasMore = false) {
        QJsonObject out{{"data", data}, {"has_more", hasMore}};
        // Passing Undefined leaves the key out, which differs from sending null. The position may
        // be a text or a number.
        if (!lastSyncId.isUndefined()) out.insert("last_sync_id", lastSyncId);
        return out;
    }
    std::optional<QString> cursor() { return await(syncDao->getLastCursor()); }
};

}  // namespace

TEST_F(Pull, WithoutACursorNothingIsRequested) {
    await(pull().pull());
    EXPECT_EQ(tenant.server().requestCount(), 0);
}

TEST_F(Pull, APageStoresItsRowsSkipsBadRecordsAndMovesTheCursor) {
    seedCursor("4711");
    // The page does not mention the minimum quantity of item 1, so the 5 must still be there after
    // the pull.
    storeItem(1, 5);
    storeItem(3);
    // Good and bad records are mixed on purpose: item 4 has a fractional quantity, one customer
    // has a text as its id and session 4 has an unreadable date. Each is dropped while its
    // neighbours are stored.
    tenant.queueChangePage(page(
        QJsonObject{{"items", QJsonArray{QJsonObject{{"id", 1}, {"name", "Tea"}, {"is_active", 0}, {"category_ids", QJsonArray{2}}},
                                         QJsonObject{{"id", 2}, {"name", "Milk"}, {"is_active", 2}, {"quantity", 4}},
                                         QJsonObject{{"id", 3}, {"is_deleted", 1}},
                                         QJsonObject{{"id", 4}, {"name", "Bad"}, {"quantity", 1.5}}}},
                    {"customers", QJsonArray{QJsonObject{{"id", 7}},
                                             QJsonObject{{"id", "x"}, {"full_name", "Bad"}},
                                             QJsonObject{{"id", 8}, {"is_deleted", true}}}},
                    {"pos", QJsonArray{QJsonObject{{"id", 3}, {"opened_at", "2026-03-15T08:00:00Z"}, {"status", "open"},
                                                   {"token", "pat-1"}, {"opening_cash_amount", 100.5}},
                                       QJsonObject{{"id", 4}, {"opened_at", "bad"}, {"status", "open"}}}}},
        "4800", true));
    // An empty page without more to come ends the pull, but its position is still saved.
    tenant.queueChangePage(page({}, 4801));
    await(pull().pull());
    // The second request starts at the position of the first page, so the cursor moves on between
    // pages.
    EXPECT_EQ(tenant.readQueries(), (std::vector<QString>{"/sync?limit=1000&last_sync_id=4711", "/sync?limit=1000&last_sync_id=4800"}));
    EXPECT_EQ(cursor(), QStringLiteral("4801"));
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE id = 1 AND is_active = 0 AND quantity = 0 AND minimum_quantity = 5"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM category_items WHERE item_id = 1 AND category_id = 2"), 1);
    // is_active is stored as 0 or 1, so the 2 sent by the server becomes 1.
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE id = 2 AND is_active = 1 AND quantity = 4"), 1);
    // A deleted item keeps its row and gets a deletion time.
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE id = 3 AND deleted_at IS NOT NULL"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE id = 4"), 0);
    // With just an id given, the global id falls back to that id as text, and the name and phone
    // become empty.
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE id = 7 AND global_id = '7' AND full_name = '' AND phone_number = ''"), 1);
    // Customer 8 arrives deleted and was never stored, so no row is made for it.
    EXPECT_EQ(count("SELECT count(*) FROM customers"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM pos_sessions"), 1);
    const auto amount = await(temp.db().customSelect("SELECT opening_cash_amount AS a FROM pos_sessions WHERE id = 3"));
    EXPECT_EQ(amount.front().real("a"), 100.5);
    EXPECT_EQ(await(sessionDao->getActiveSession())->personalAccessToken, QStringLiteral("pat-1"));
}

TEST_F(Pull, ACustomerWithoutUuidKeepsItsStoredUuid) {
    seedCursor("1");
    // The record has no uuid, so the first pull has to make one. The second must not make another,
    // or the stored customer would change its uuid with each pull.
    const QJsonObject customer{{"id", 7}, {"global_id", "g"}, {"full_name", "A"}, {"phone_number", "1"}};
    tenant.queueChangePage(page(QJsonObject{{"customers", QJsonArray{customer}}}, 2));
    await(pull().pull());
    const auto first = await(temp.db().customSelect("SELECT uuid FROM customers WHERE id = 7")).front().text("uuid");
    // Without this check, two missing uuids would compare equal and the test would pass.
    ASSERT_TRUE(first && !first->isEmpty());
    tenant.queueChangePage(page(QJsonObject{{"customers", QJsonArray{customer}}}, 3));
    await(pull().pull());
    EXPECT_EQ(await(temp.db().customSelect("SELECT uuid FROM customers WHERE id = 7")).front().text("uuid"), first);
}

TEST_F(Pull, PagingThatCannotAdvanceEndsThePullAfterStoringThePage) {
    seedCursor("10");
    const QJsonObject rows{{"items", QJsonArray{QJsonObject{{"id", 1}, {"name", "Tea"}}}}};
    tenant.queueChangePage(page(rows, QJsonValue::Undefined, true));  // more, but no position
    await(pull().pull());
    // The server's list of queries grows through the whole test, so the sizes 1, 2 and 3 mean one
    // request for each pull. A repeated request here would be an endless loop.
    EXPECT_EQ(tenant.readQueries().size(), 1u);
    EXPECT_EQ(cursor(), QStringLiteral("10"));
    EXPECT_EQ(count("SELECT count(*) FROM items"), 1);

    tenant.queueChangePage(page(rows, "10", true));  // a position that does not move
    await(pull().pull());
    EXPECT_EQ(tenant.readQueries().size(), 2u);

    tenant.queueChangePage(page({}, "12", true));  // nothing changed: the position is kept, the pull ends
    await(pull().pull());
    EXPECT_EQ(tenant.readQueries().size(), 3u);
    EXPECT_EQ(cursor(), QStringLiteral("12"));
}

TEST_F(Pull, AFailedPageTransactionLeavesRowsAndCursorAsTheyWere) {
    seedCursor("10");
    // The insert into category_items is refused, so the page fails while its item is being stored.
    await(temp.db().customStatement(
        "CREATE TRIGGER refuse BEFORE INSERT ON category_items BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Customer 7 is valid and must still be missing afterwards: the page is one transaction, and
    // the cursor stays at 10 so that the next pull asks for the same page again.
    tenant.queueChangePage(page(QJsonObject{{"items", QJsonArray{QJsonObject{{"id", 1}, {"name", "Tea"}, {"category_ids", QJsonArray{1}}}}},
                                            {"customers", QJsonArray{QJsonObject{{"id", 7}}}}},
                                "20"));
    await(pull().pull());
    EXPECT_EQ(cursor(), QStringLiteral("10"));
    EXPECT_EQ(count("SELECT count(*) FROM items"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM customers"), 0);
    // The running mark must be cleared after a failure too, or no later pull could start.
    EXPECT_FALSE(pull().isPulling());
}

TEST_F(Pull, AnErrorPageOrASecondPullEndsQuietly) {
    seedCursor("10");
    tenant.queueChangePage(QJsonObject{{"status", "error"}, {"message", "down"}});
    await(pull().pull());
    EXPECT_EQ(cursor(), QStringLiteral("10"));
    // Started but not awaited, so it is still running when the second call comes.
    auto running = pull().pull();
    await(pull().pull());  // returns at once
    await(std::move(running));
    // One request for the error page and one for the running pull; the second call sent none.
    EXPECT_EQ(tenant.readQueries().size(), 2u);
}

// An engine dropped while its pull and a realtime change wait for the database: when the calls
// answer, neither touches the engine (the sanitizer build sees a touch) and the change is stored.
TEST_F(Pull, AnEngineGoneWhileItsCallsWaitTouchesNothingWhenTheyAnswer) {
    seedCursor("4711");
    storeItem(5);
    detached(pull().pull());
    detached(pull().applyRealtimeChange(ChangeEntryMapper::fromMap(
        parse(R"({"entity_type": "item", "operation": "deleted", "entity_id": 5, "timestamp": "t"})"))));
    // Destroys the engine while both calls are still waiting.
    engine_.reset();
    EXPECT_EQ(cursor(), QStringLiteral("4711"));  // answered after the two calls above
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE id = 5 AND deleted_at IS NOT NULL"), 1);
    // The pull was still waiting for its cursor, so it ends without sending a request.
    EXPECT_EQ(tenant.server().requestCount(), 0);
}

TEST_F(Pull, RealtimeAndSingleChangesApply) {
    storeItem(5);
    WebSocketNotificationService service;
    // The aliasing constructor with an empty owner gives a pointer that owns nothing. The fixture
    // keeps the engine, which must outlive the use of this handler.
    item_quantity_realtime::registerHandler(service, std::shared_ptr<PullEngine>(std::shared_ptr<PullEngine>(), &pull()), clock);
    const QByteArray data = R"({"feature_type": "item-quantity", "type": "item-quantity-updated",
                                "item": {"item_id": 5, "quantity": 7.9}})";
    // The data travels as JSON text inside the message, so it has to be parsed a second time.
    service.handleNotification({{"event", "x"}, {"channel", "c"}, {"data", QString::fromUtf8(data)}});
    // The handler does not wait for the write, so the test polls. 7.9 is cut to 7, not rounded to
    // 8.
    ASSERT_TRUE(test_support::waitUntil([&] { return count("SELECT quantity FROM items WHERE id = 5") == 7; }));
    const auto change = item_quantity_realtime::changeOf({{"data", QString::fromUtf8(data)}}, clock);
    // The change carries 0 although the message names item 5, so the row is found through the data
    // and not through entityId.
    EXPECT_EQ(change->entityId, 0);
    EXPECT_EQ(change->timestamp, QStringLiteral("2026-03-15T09:30:00.000Z"));

    auto apply = [&](const char* json) {
        await(pull().applyRealtimeChange(ChangeEntryMapper::fromMap(parse(json))));
    };
    apply(R"({"entity_type": "item_quantity", "operation": "updated", "entity_id": 5, "data": {"id": 5, "quantity": 2}, "timestamp": "t"})");
    EXPECT_EQ(count("SELECT quantity FROM items WHERE id = 5"), 2);
    // Without an id in the data nothing is written, even though entity_id is 5; the quantity stays
    // 2.
    apply(R"({"entity_type": "item_quantity", "operation": "updated", "entity_id": 5, "data": {"quantity": 9}, "timestamp": "t"})");
    EXPECT_EQ(count("SELECT quantity FROM items WHERE id = 5"), 2);
    apply(R"({"entity_type": "category", "operation": "updated", "entity_id": 2, "data": {"id": 2}, "timestamp": "t"})");
    // Links the item to the category, so that the deletion can be seen to remove the link as well.
    // Unlike an item, a category loses its row.
    await(temp.db().customStatement("INSERT INTO category_items (category_id, item_id) VALUES (2, 5)"));
    apply(R"({"entity_type": "category", "operation": "deleted", "entity_id": 2, "timestamp": "t"})");
    EXPECT_EQ(count("SELECT count(*) FROM categories"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM category_items"), 0);
    apply(R"({"entity_type": "item", "operation": "deleted", "entity_id": 5, "timestamp": "t"})");
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE id = 5 AND deleted_at IS NOT NULL"), 1);
    // The order comes without a uuid and must be stored with one that is not empty.
    apply(R"({"entity_type": "order", "operation": "updated", "entity_id": 70,
              "data": {"id": 70, "status": "completed", "send_to_pos": 1}, "timestamp": "t"})");
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = 70 AND send_to_pos = 1 AND uuid <> ''"), 1);
}
