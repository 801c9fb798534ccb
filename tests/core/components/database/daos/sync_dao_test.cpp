/*
 * Exercises SyncDao, which keeps an outbox of queued operations, a map from local to server ids,
 * the sync cursor and the bootstrap progress. An outbox entry is queued as pending, handed out by
 * getPendingOps, marked as sending, and then either acknowledged, which removes it, or failed,
 * which gives it a later retry time. The fixture shares one manual clock between database and DAO,
 * so retry delays and stored times can be compared exactly. The reload tests check that a reset
 * clears downloaded data, keeps local work, and takes effect completely or not at all.
 */
#include "core/components/database/daos/sync_dao.h"

#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/dao_fixture.h"

using namespace dao_test;
using namespace std::chrono_literals;

namespace {

class SyncDaoTest : public ::testing::Test {
protected:
    ManualClock clock{currentSecond()};
    test_support::TempDatabase temp{clock};
    SyncDao& dao = temp.db().syncDao();  // the database's own object, on the database's clock
    // Numbers the keys key-1, key-2 and so on, so no two entries queued by one test share a key.
    int nextKey = 0;

    // Inserts an outbox row directly and returns its id. Without a priority the column is left to
    // its default, and without a dependency both dependency columns stay absent, so the entry
    // waits for nothing.
    qint64 queue(const QString& type, const QString& entityId, std::optional<qint64> priority = std::nullopt,
                 std::optional<std::pair<QString, QString>> dependency = std::nullopt) {
        auto entry = db::OutboxOpsCompanion::insert(type, entityId, QStringLiteral("create"), QStringLiteral("{}"),
                                                    QStringLiteral("key-%1").arg(++nextKey));
        if (priority) entry.priority = *priority;
        if (dependency) {
            entry.dependsOnType = dependency->first;
            entry.dependsOnLocalId = dependency->second;
        }
        return await(temp.db().insert(entry));
    }

    // Requires that the row exists: front() on an empty result is undefined, so it must not be
    // called for an entry that was already acknowledged.
    db::OutboxOp entry(qint64 id) {
        return await(temp.db().select<db::OutboxOp>(dao::where(db::OutboxOp::table().col(QStringLiteral("id")).eq(id))))
            .front();
    }

    // Calling this is not a plain read on a fresh SyncDao: the first getPendingOps of an object
    // also puts entries left as sending back to pending.
    std::vector<qint64> pendingIds(int limit = 10) {
        std::vector<qint64> ids;
        for (const auto& op : await(dao.getPendingOps(limit))) ids.push_back(op.id);
        return ids;
    }
};

// The delay doubles with the number of attempts: 2 seconds after the first failure, 4 after the
// second, 256 after the eighth. The ninth would give 512 and is held at 300, as is the tenth.
TEST_F(SyncDaoTest, TenFailuresBackOffFromTwoSecondsToTheThreeHundredSecondCap) {
    const qint64 id = queue(QStringLiteral("order"), QStringLiteral("-1"), 20);
    std::vector<qint64> delays;
    for (int i = 0; i < 10; ++i) {
        await(dao.markFailed(id, QStringLiteral("HTTP 503: unavailable")));
        const auto op = entry(id);
        EXPECT_EQ(op.attempts, i + 1);
        EXPECT_EQ(op.status, QStringLiteral("failed"));
        // The clock stands still during the loop, so the distance from now to nextRetryAt is
        // exactly the delay just computed.
        delays.push_back(clock.now().secsTo(op.nextRetryAt));
    }
    EXPECT_EQ(delays, (std::vector<qint64>{2, 4, 8, 16, 32, 64, 128, 256, 300, 300}));
    EXPECT_EQ(entry(id).lastError, QStringLiteral("HTTP 503: unavailable"));
}

TEST_F(SyncDaoTest, AFailedEntryIsDueAgainOnlyWhenItsRetryTimeComes) {
    clock.setNow(currentSecond().addSecs(1));  // the insert's own second has passed on the device clock too
    const qint64 id = queue(QStringLiteral("order"), QStringLiteral("-1"));
    EXPECT_EQ(pendingIds(), std::vector<qint64>{id});

    await(dao.markFailed(id, QStringLiteral("timeout")));
    EXPECT_TRUE(pendingIds().empty());
    // The first failure sets a delay of 2 seconds. After one second the entry is still held back;
    // after the second one the clock equals the retry time, and that already counts as due.
    clock.advance(1s);
    EXPECT_TRUE(pendingIds().empty());
    clock.advance(1s);
    EXPECT_EQ(pendingIds(), std::vector<qint64>{id});

    await(dao.markSending(id));
    EXPECT_TRUE(pendingIds().empty()) << "an entry being sent is never handed out twice";
    await(dao.markAcked(id));
    EXPECT_EQ(count(temp.db(), QStringLiteral("outbox_ops")), 0);
}

TEST_F(SyncDaoTest, CustomersComeBeforeOrdersWhateverTheirAge) {
    clock.setNow(currentSecond().addSecs(1));
    std::vector<qint64> customers;
    // The orders are queued first and so are older. The limit of 10 equals the number of
    // customers, so a single order placed ahead of them would show up in the batch.
    for (int i = 0; i < 10; ++i) queue(QStringLiteral("order"), QString::number(-i - 1), 20);
    for (int i = 0; i < 10; ++i) customers.push_back(queue(QStringLiteral("customer"), QString::number(-i - 1)));
    const auto batch = await(dao.getPendingOps(10));
    ASSERT_EQ(batch.size(), 10u);
    for (const auto& op : batch) EXPECT_EQ(op.type, QStringLiteral("customer"));
}

TEST_F(SyncDaoTest, EntriesWaitingOnAnUnresolvedRecordAreLeftOutSoOthersAreNotStarved) {
    clock.setNow(currentSecond().addSecs(1));
    const std::pair<QString, QString> customer{QStringLiteral("customer"), QStringLiteral("-1")};
    std::vector<qint64> waiting;
    // Ten blocked entries are as many as the default limit of pendingIds. If the limit were
    // applied before the blocked ones are filtered out, they would fill the batch and the
    // independent order would never appear.
    for (int i = 0; i < 10; ++i) waiting.push_back(queue(QStringLiteral("order"), QString::number(-i - 1), 20, customer));
    const qint64 independent = queue(QStringLiteral("order"), QStringLiteral("-11"), 20);

    EXPECT_EQ(pendingIds(), std::vector<qint64>{independent});
    EXPECT_FALSE(await(dao.isDependencyResolved(customer.first, customer.second)));

    await(dao.insertIdMapping(customer.first, customer.second));
    EXPECT_EQ(pendingIds(), std::vector<qint64>{independent}) << "a mapping without a server id resolves nothing";
    EXPECT_FALSE(await(dao.isDependencyResolved(customer.first, customer.second)));

    await(dao.setBackendId(QStringLiteral("901"), customer.first, customer.second));
    EXPECT_TRUE(await(dao.isDependencyResolved(customer.first, customer.second)));
    // The limit is raised to 20 because eleven entries are now due: the ten that waited for the
    // customer and the independent one.
    EXPECT_EQ(pendingIds(20).size(), 11u);
}

TEST_F(SyncDaoTest, EntriesLeftSendingByACrashArePendingAgainAfterARestart) {
    clock.setNow(currentSecond().addSecs(1));
    const qint64 id = queue(QStringLiteral("order"), QStringLiteral("-1"), 20);
    // This call has to come before markSending. It uses up the one-time recovery of this DAO
    // object; otherwise the pendingIds call below would be the first and would return the entry to
    // pending.
    EXPECT_EQ(pendingIds(), std::vector<qint64>{id});  // this run's first drain
    await(dao.markSending(id));
    EXPECT_TRUE(pendingIds().empty());

    // A second SyncDao on the same database acts as the restarted program: the rows persist, while
    // the object's memory of having recovered starts afresh. Recovery is not a failure, so
    // attempts stays at 0.
    SyncDao afterRestart(temp.db(), clock);
    const auto batch = await(afterRestart.getPendingOps(10));
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch.front().status, QStringLiteral("pending"));
    EXPECT_EQ(batch.front().attempts, 0);

    // Only the first call of a run puts them back: a send in progress stays out afterwards.
    await(afterRestart.markSending(id));
    EXPECT_TRUE(await(afterRestart.getPendingOps(10)).empty());
}

TEST_F(SyncDaoTest, MissingEntriesAndPairs) {
    // A failure must find its row, so an unknown id throws, while marking as sending or
    // acknowledged simply affects nothing.
    EXPECT_THROW(await(dao.markFailed(42, QStringLiteral("x"))), db::DatabaseError);
    EXPECT_NO_THROW(await(dao.markSending(42)));
    EXPECT_NO_THROW(await(dao.markAcked(42)));

    // A server id for a pair not yet mapped is dropped; the later mapping starts without one.
    await(dao.setBackendId(QStringLiteral("7"), QStringLiteral("order"), QStringLiteral("-3")));
    EXPECT_EQ(count(temp.db(), QStringLiteral("id_map")), 0);
    await(dao.insertIdMapping(QStringLiteral("order"), QStringLiteral("-3")));
    // Mapping the same pair twice neither throws nor adds a row.
    await(dao.insertIdMapping(QStringLiteral("order"), QStringLiteral("-3")));
    EXPECT_EQ(count(temp.db(), QStringLiteral("id_map")), 1);
    EXPECT_EQ(await(dao.getBackendId(QStringLiteral("order"), QStringLiteral("-3"))), std::nullopt);
    await(dao.setBackendId(QStringLiteral("7"), QStringLiteral("order"), QStringLiteral("-3")));
    EXPECT_EQ(await(dao.getBackendId(QStringLiteral("order"), QStringLiteral("-3"))), QStringLiteral("7"));
}

TEST_F(SyncDaoTest, TheStoredFailureKeepsTheStatusAndTheServerMessageOnly) {
    const qint64 id = queue(QStringLiteral("order"), QStringLiteral("-1"), 20);
    // The overload with a status code builds the same "HTTP <status>: <message>" text that callers
    // of the other overload pass in themselves.
    await(dao.markFailed(id, 422, QStringLiteral("The given data was invalid.")));
    EXPECT_EQ(entry(id).lastError, QStringLiteral("HTTP 422: The given data was invalid."));

    // Just the first line is kept, so headers and body that follow the line break, here including
    // a bearer token, do not reach the database.
    await(dao.markFailed(id, QStringLiteral("HTTP 500: boom\nAuthorization: Bearer secret-token\n\n{\"body\":1}")));
    EXPECT_EQ(entry(id).lastError, QStringLiteral("HTTP 500: boom"));
    // A single long line has no break to cut at, so the length limit applies instead.
    await(dao.markFailed(id, QString(1000, QLatin1Char('x'))));
    EXPECT_EQ(entry(id).lastError->size(), SyncDao::kMaxErrorLength);
}

TEST_F(SyncDaoTest, CursorAndPushTimeLeaveEachOtherAlone) {
    EXPECT_EQ(await(dao.getLastCursor()), std::nullopt);
    await(dao.updateLastPushAt());
    // Taken before the clock moves on, so the push time and the later pull time differ by 10
    // seconds and a mix-up of the two columns would be noticed.
    const QDateTime pushedAt = clock.now();
    clock.advance(10s);
    await(dao.updateCursor(QStringLiteral("1500")));
    auto state = await(temp.db().select<db::SyncStateData>()).front();
    EXPECT_EQ(state.lastCursor, QStringLiteral("1500"));
    EXPECT_EQ(state.lastPullAt, clock.now());
    EXPECT_EQ(state.lastPushAt, pushedAt);

    clock.advance(10s);
    await(dao.updateLastPushAt());
    state = await(temp.db().select<db::SyncStateData>()).front();
    EXPECT_EQ(state.lastCursor, QStringLiteral("1500"));
    // The second push happens 20 seconds after the first. The pull time must still show the moment
    // of updateCursor, 10 seconds after the first push.
    EXPECT_EQ(state.lastPullAt, pushedAt.addSecs(10));
    EXPECT_EQ(await(dao.getLastCursor()), QStringLiteral("1500"));
}

TEST_F(SyncDaoTest, BootstrapPhaseKeepsTheOtherTimeAndIsWatched) {
    Seen<QString> phases;
    auto watch = dao.watchBootstrapPhase(nullptr, phases.sink());
    ASSERT_TRUE(phases.waitFor(1));
    EXPECT_EQ(phases.last(), QStringLiteral("not_started"));
    EXPECT_EQ(await(dao.getBootstrapPhase()), QStringLiteral("not_started"));

    await(dao.setBootstrapPhase(QStringLiteral("in_progress")));
    const QDateTime started = clock.now();
    clock.advance(60s);
    await(dao.setBootstrapPhase(QStringLiteral("completed")));
    const QDateTime completed = clock.now();
    clock.advance(60s);
    // Going back to in_progress writes a new start time but leaves the completion time of the
    // earlier run in place.
    await(dao.setBootstrapPhase(QStringLiteral("in_progress")));
    const auto row = await(temp.db().select<db::BootstrapStateData>()).front();
    EXPECT_EQ(row.startedAt, clock.now());
    EXPECT_EQ(row.completedAt, completed);
    EXPECT_NE(started, clock.now());
    // One emission for the initial state and one for each of the three phase changes make four.
    ASSERT_TRUE(phases.waitFor(4));
    EXPECT_EQ(phases.last(), QStringLiteral("in_progress"));
}

// Covers no datasets, one missing, one present but unfinished, and all three finished. A dataset
// without a row counts as incomplete, so the empty table does not pass as complete.
TEST_F(SyncDaoTest, BootstrapIsCompleteOnlyWithAllThreeDatasetsComplete) {
    struct Case {
        std::vector<std::pair<QString, bool>> datasets;
        bool complete;
    };
    const std::vector<Case> cases{
        {{}, false},
        {{{"categories", true}, {"items", true}}, false},
        {{{"categories", true}, {"items", false}, {"customers", true}}, false},
        {{{"categories", true}, {"items", true}, {"customers", true}}, true},
    };
    for (const auto& c : cases) {
        // Rows from the previous case would otherwise count towards the next one. The rows of the
        // last case remain after the loop and are read by the checks below it.
        exec(temp.db(), QStringLiteral("DELETE FROM dataset_sync_progress"));
        for (const auto& [name, done] : c.datasets) {
            await(dao.updateDatasetProgress(name, 10, done, std::nullopt, std::nullopt));
        }
        EXPECT_EQ(await(dao.isBootstrapComplete()), c.complete) << c.datasets.size();
    }
    const auto items = await(dao.getDatasetProgress(QStringLiteral("items")));
    ASSERT_TRUE(items);
    EXPECT_EQ(items->downloadedRecords, 10);
    EXPECT_EQ(items->totalRecords, std::nullopt);
    EXPECT_EQ(items->updatedAt, clock.now());

    // A second update of the same dataset overwrites its row, and may also take a finished dataset
    // back to unfinished.
    await(dao.updateDatasetProgress(QStringLiteral("items"), 250, false, QStringLiteral("c2"), 900));
    const auto updated = await(dao.getDatasetProgress(QStringLiteral("items")));
    EXPECT_EQ(updated->lastCursor, QStringLiteral("c2"));
    EXPECT_EQ(updated->totalRecords, 900);
    EXPECT_FALSE(updated->isComplete);
}

// Fills the state a reload touches: cursor, phase, dataset progress, an id mapping, customers, an
// outbox entry and a catalog item. Both reload tests start from it, so their expected row counts
// depend on what is inserted here.
void seedForReload(AppDatabase& database, SyncDao& dao) {
    await(dao.updateCursor(QStringLiteral("10")));
    await(dao.setBootstrapPhase(QStringLiteral("completed")));
    await(dao.updateDatasetProgress(QStringLiteral("items"), 1, true, std::nullopt, 1));
    await(dao.insertIdMapping(QStringLiteral("customer"), QStringLiteral("-1")));
    // Id 5 plays a customer that came from the server and -1 one created locally; the reset tells
    // them apart by the sign of the id.
    for (const qint64 id : {qint64{5}, qint64{-1}}) {
        auto customer = db::CustomersCompanion::insert(QStringLiteral("uuid%1").arg(id), QStringLiteral("g%1").arg(id),
                                                       QStringLiteral("Name"), QStringLiteral("0500"));
        customer.id = id;
        await(database.insert(customer));
    }
    await(database.insert(db::OutboxOpsCompanion::insert(QStringLiteral("customer"), QStringLiteral("-1"),
                                                         QStringLiteral("create"), QStringLiteral("{}"),
                                                         QStringLiteral("k"))));
    auto item = db::ItemsCompanion::insert(QStringLiteral("Tea"));
    item.id = qint64{1};
    CatalogDao catalog(database, database.clock());
    // Links item 1 to category 3, which gives one row in items and one in category_items.
    await(catalog.upsertItemsWithCategories({{item, {3}}}));
}

TEST_F(SyncDaoTest, ReloadResetKeepsLocalRecordsTheOutboxAndTheIdMap) {
    seedForReload(temp.db(), dao);
    Seen<std::vector<db::DatasetSyncProgressData>> progress;
    auto watch = dao.watchAllDatasetProgress(nullptr, progress.sink());
    ASSERT_TRUE(progress.waitFor(1));
    EXPECT_EQ(progress.last().size(), 1u);

    await(dao.clearCatalogAndResetForReload());
    EXPECT_EQ(await(dao.getLastCursor()), std::nullopt);
    EXPECT_EQ(await(dao.getBootstrapPhase()), QStringLiteral("not_started"));
    EXPECT_FALSE(await(dao.isBootstrapComplete()));
    EXPECT_EQ(count(temp.db(), QStringLiteral("items")), 0);
    EXPECT_EQ(count(temp.db(), QStringLiteral("category_items")), 0);
    // Customer 5 can be downloaded again and is removed. Customer -1 exists nowhere else yet, and
    // its outbox entry and id mapping would be useless without it.
    const auto customers = await(temp.db().select<db::Customer>());
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_EQ(customers.front().id, -1);
    EXPECT_EQ(count(temp.db(), QStringLiteral("outbox_ops")), 1);
    EXPECT_EQ(count(temp.db(), QStringLiteral("id_map")), 1);
    ASSERT_TRUE(progress.waitFor(2));
    EXPECT_TRUE(progress.last().empty());
}

TEST_F(SyncDaoTest, AFailingReloadResetLeavesTheCatalogAndItsCompletePhaseTogether) {
    seedForReload(temp.db(), dao);
    // The last statement of the reset fails: the catalog clear before it must not stay behind.
    exec(temp.db(), QStringLiteral("CREATE TEMP TRIGGER fail_reset BEFORE DELETE ON main.customers "
                                   "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    // The trigger fires for each deleted row, so it needs the seeded customer 5 to have an effect.
    // RAISE(ABORT) undoes just the failing statement; the items, phase and cursor come back only
    // because the whole reset runs in one transaction.
    EXPECT_THROW(await(dao.clearCatalogAndResetForReload()), db::DatabaseError);
    EXPECT_EQ(count(temp.db(), QStringLiteral("items")), 1);
    EXPECT_EQ(count(temp.db(), QStringLiteral("category_items")), 1);
    EXPECT_EQ(await(dao.getBootstrapPhase()), QStringLiteral("completed"));
    EXPECT_EQ(await(dao.getLastCursor()), QStringLiteral("10"));
    // The reset without the catalog clear also deletes customers, hits the same trigger and must
    // roll back its phase change as well.
    EXPECT_THROW(await(dao.resetForReload()), db::DatabaseError);
    EXPECT_EQ(await(dao.getBootstrapPhase()), QStringLiteral("completed"));
}

TEST_F(SyncDaoTest, PendingOrderCountOfASessionCountsWaitingOrdersAndReEmits) {
    // Orders -1 and -2 belong to session 7 and order -3 to session 8.
    for (const qint64 id : {qint64{-1}, qint64{-2}, qint64{-3}}) {
        auto order = db::OrdersCompanion::insert(QStringLiteral("u%1").arg(id), QStringLiteral("completed"));
        order.id = id;
        order.posSessionId = id == -3 ? 8 : 7;
        await(temp.db().insert(order));
    }
    const qint64 first = queue(QStringLiteral("order"), QStringLiteral("-1"), 20);
    const qint64 second = queue(QStringLiteral("order"), QStringLiteral("-2"), 20);
    queue(QStringLiteral("order"), QStringLiteral("-3"), 20);    // another session
    queue(QStringLiteral("customer"), QStringLiteral("-1"));     // not an order
    queue(QStringLiteral("order"), QStringLiteral("-99"), 20);  // no order row

    Seen<qint64> counts;
    // An entry counts when its type is order and its entity id matches an order row of the
    // session. Of the five queued entries that leaves two.
    auto watch = dao.watchPendingOrderCountForSession(7, nullptr, counts.sink());
    ASSERT_TRUE(counts.waitFor(1));
    EXPECT_EQ(counts.last(), 2);

    await(dao.markSending(first));
    ASSERT_TRUE(counts.waitFor(2));
    EXPECT_EQ(counts.last(), 2) << "an entry being sent still waits";
    await(dao.markAcked(first));
    await(dao.markAcked(second));
    // Waits for the value and not for a number of emissions, because two acknowledgements in a row
    // need not be seen as two separate emissions.
    ASSERT_TRUE(waitUntil([&] { return counts.last() == 0; }));
}

}  // namespace
