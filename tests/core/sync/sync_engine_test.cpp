/*
 * Drives the sync engine through reloads, resumes, pulls and pushes and checks what reaches the
 * tenant and what stays in the database. The fixture scripts a small tenant before each engine
 * test; the test then awaits engine calls and reads the tenant's recorded requests, SQL counts and
 * the engine's own state. Time comes from a manual clock, so timer work shows when a test advances
 * it, while network answers arrive in real time and are polled. The last test leaves the engine
 * aside and feeds hand-made states to the session gate.
 */
#include "sync_fixture.h"

#include <QSignalSpy>

#include "core/components/database/daos/session_dao.h"
#include "core/state/bloc.h"
#include "core/sync/engine/bootstrap_engine.h"
#include "core/sync/engine/pull_engine.h"
#include "core/sync/engine/push_engine.h"
#include "core/sync/pos_sync_session_gate.h"

using Fault = ScriptedSyncTenant::Fault;
using test_support::await;

namespace {

class Engine : public SyncFixture {
protected:
    void SetUp() override {
        tenant.setDataset("categories", {QJsonObject{{"id", 1}}});
        tenant.setDataset("items", {QJsonObject{{"id", 1}, {"name", "Tea"}}});
        tenant.setDataset("customers", {QJsonObject{{"id", 5}, {"global_id", "g"}, {"full_name", "A"}, {"phone_number", "1"}}});
        // A bootstrap hands this id on as the cursor, so the next pull asks with
        // last_sync_id=4711.
        tenant.setLatestSyncId(4711);
    }
    // Counts change-feed reads by their query prefix; bootstrap pages such as /items?per_page=100
    // do not match and leave the number alone.
    int syncRequests() {
        int n = 0;
        for (const auto& q : tenant.readQueries()) n += q.startsWith(QStringLiteral("/sync?")) ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(Engine, TwoQuickReloadsRunOneKeepLocalCustomersAndStartTheTimersAtTheEnd) {
    // Neither this customer nor row 99 is in the tenant's dataset. This one was made locally and
    // its outbox entry is still to be sent, so clearing it would lose data; row 99 has no pending
    // work and must go.
    writeLocalCustomer(-2);
    await(temp.db().customStatement(
        "INSERT INTO customers (id, uuid, global_id, full_name, phone_number) VALUES (99, 'u99', 'g99', 'Old', '1')"));
    // From "completed" a reload starts afresh and clears old rows; from "in_progress" it would go
    // on where it stopped.
    await(syncDao->setBootstrapPhase("completed"));
    SyncEngine& sync = engine();
    EXPECT_FALSE(sync.isRunning());
    auto first = sync.reloadAll();
    // Started before the first is awaited, so it must join that run: the generation goes to 1 once
    // for both.
    auto second = sync.reloadAll();
    EXPECT_EQ(sync.reloadGeneration(), 1);
    EXPECT_FALSE(sync.isRunning());
    await(std::move(second));
    await(std::move(first));
    EXPECT_EQ(sync.reloadGeneration(), 1);
    EXPECT_FALSE(sync.isReloading());
    EXPECT_TRUE(sync.isRunning());
    EXPECT_TRUE(sync.pushEngine().hasDrainTimer());
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE id = -2"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE id = 99"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE id = 5"), 1);
    // The 28 characters are 11 for the path, 14 for ?per_page=1000 and 3 for &sy, enough to show
    // that the run began at the first dataset.
    EXPECT_EQ(tenant.readQueries().front().left(28), QStringLiteral("/categories?per_page=1000&sy"));
    EXPECT_EQ(syncRequests(), 2);  // the catch-up pull after the bootstrap, then the sessions from the feed's start

    // The pull timer ticks every 120 s, not before. A tick starts its pull within the advance,
    // and the pull stays running until its request is answered.
    clock.advance(std::chrono::seconds(119));
    EXPECT_FALSE(sync.pullEngine().isPulling());
    EXPECT_EQ(syncRequests(), 2);
    clock.advance(std::chrono::seconds(1));
    // The clock step to 120 s fires the tick at once, but the request travels over loopback in
    // real time, so its arrival is polled.
    ASSERT_TRUE(test_support::waitUntil([&] { return syncRequests() == 3; }));
}

TEST_F(Engine, AFailedReloadLeavesOnlyTheDrainAndResumesWithoutClearing) {
    // Categories come before items, so their page is already stored when this one fails; the count
    // of 1 below relies on that.
    tenant.failBootstrapPage("items", 0);
    SyncEngine& sync = engine();
    EXPECT_NE(test_support::awaitCatching(sync.reloadAll()), nullptr);
    EXPECT_FALSE(sync.isRunning());
    // The drain timer is on although isRunning() is false: sending local writes does not wait for
    // a good bootstrap.
    EXPECT_TRUE(sync.pushEngine().hasDrainTimer());
    EXPECT_EQ(await(syncDao->getBootstrapPhase()), QStringLiteral("in_progress"));
    EXPECT_EQ(count("SELECT count(*) FROM categories"), 1);
    tenant.clearRequests();
    await(sync.reloadAll());
    // The second run skips categories and asks for items without a cursor, since no page of items
    // was stored.
    EXPECT_EQ(tenant.readQueries().front(), QStringLiteral("/items?per_page=100"));
    EXPECT_EQ(sync.reloadGeneration(), 2);
    EXPECT_TRUE(sync.isRunning());
}

TEST_F(Engine, NoPullRunsBeforeAReloadHowEverLongTheAppRuns) {
    // With a cursor stored, a missing one cannot be the reason why no pull runs.
    await(syncDao->updateCursor("4711"));
    engine();
    // Two hours would hold 60 pull ticks of 120 s, so building the engine must not have started
    // that timer.
    clock.advance(std::chrono::hours(2));
    EXPECT_FALSE(engine().pullEngine().isPulling());  // a tick would have started one within the advance
    EXPECT_EQ(tenant.server().requestCount(), 0);
    await(engine().triggerPull());
    EXPECT_EQ(syncRequests(), 1);
    engine().stop();
    EXPECT_FALSE(engine().pushEngine().hasDrainTimer());
}

TEST_F(Engine, AResumedCompleteBootstrapStillPulls) {
    {
        BootstrapEngine first(*syncDao, *catalogDao, remote);
        EXPECT_TRUE(await(first.run([] { return false; })));
    }
    await(syncDao->setBootstrapPhase("in_progress"));  // killed before it could say "completed"
    tenant.clearRequests();
    await(engine().reloadAll());
    // No dataset page is read again: the first request goes on from the stored cursor, the second
    // reads the feed from its start to find sessions.
    EXPECT_EQ(tenant.readQueries(), (std::vector<QString>{"/sync?limit=1000&last_sync_id=4711", "/sync?limit=1000"}));
}

namespace {

// The id stays 3 whatever the token, so a second entry is a newer state of the same session.
QJsonObject openSession(const char* token) {
    return QJsonObject{{"id", 3}, {"opened_at", "2026-12-27T08:00:00Z"}, {"status", "open"}, {"token", token}};
}

// Gives nullopt both when no session is open and when the open one has no token.
std::optional<QString> sessionToken(SessionDao& sessions) {
    const auto open = await(sessions.getActiveSession());
    return open ? open->personalAccessToken : std::nullopt;
}

}  // namespace

// The open session sits before the feed's head that the bootstrap reports: a reload still finds it,
// and a 401 on its token reads it again at once and sends the refused sales with the new token.
TEST_F(Engine, ANewBindFindsTheOpenSessionAndARefusedTokenIsRenewedAtOnce) {
    // Without the fixed 4711 the reported head lies after the entries appended below, so a pull
    // from that cursor alone would miss the session.
    tenant.setLatestSyncId(std::nullopt);  // the feed's head
    tenant.appendChange(QStringLiteral("pos"), openSession("pat-1"));
    tenant.appendChange(QStringLiteral("items"), QJsonObject{{"id", 1}, {"name", "Tea"}, {"quantity", 3}});
    await(engine().reloadAll());
    EXPECT_EQ(sessionToken(*sessionDao), QStringLiteral("pat-1"));

    QSignalSpy renewed(&engine(), &SyncEngine::sessionRenewed);
    // Read again with the same token: nothing was renewed, so nothing says so.
    await(engine().renewSession());
    EXPECT_EQ(renewed.count(), 0);

    tenant.appendChange(QStringLiteral("pos"), openSession("pat-2"));  // the server gave the session a new token
    writeSale(-1, QStringLiteral("R-1"));
    // One fault is queued, so the first push gets the 401 and the repeated one is answered
    // normally.
    tenant.queuePushFault(Fault::unauthorized);
    tenant.clearRequests();
    await(engine().triggerPush());
    // No clock moves: the renewal does not wait for the back-off.
    ASSERT_TRUE(test_support::waitUntil([&] { return outbox().empty(); })) << outbox().front().lastError.value_or("").toStdString();
    EXPECT_EQ(sessionToken(*sessionDao), QStringLiteral("pat-2"));
    const auto pushes = tenant.pushes();
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0].authorization, QStringLiteral("Bearer pat-1"));
    EXPECT_EQ(pushes[1].authorization, QStringLiteral("Bearer pat-2"));
    // The key must survive the renewal, so that the server can tell the second push is the same
    // sale.
    EXPECT_EQ(pushes[0].idempotencyKey, pushes[1].idempotencyKey);
    EXPECT_EQ(renewed.count(), 1);
}

TEST_F(Engine, AtStartACompletedBootstrapDrainsTheOutboxAtOnceAndStartsBothTimers) {
    writeSale(-1, QStringLiteral("R-1"));
    SyncEngine& sync = engine();
    await(sync.resume());  // no bootstrap yet: nothing
    EXPECT_FALSE(sync.isRunning());
    EXPECT_TRUE(tenant.pushes().empty());

    // The phase is all that changes between the two resume() calls, so it alone decides whether
    // the engine starts.
    await(syncDao->setBootstrapPhase("completed"));
    await(sync.resume());
    EXPECT_TRUE(sync.isRunning());
    EXPECT_TRUE(sync.pushEngine().hasDrainTimer());
    EXPECT_TRUE(outbox().empty());
    EXPECT_EQ(tenant.storedCount(QStringLiteral("R-1")), 1);
}

namespace {

// A session holder whose next state the test sets; any event emits it.
struct SessionHolder : public Bloc<AppSessionEvent, AppSessionState> {
    SessionHolder() : Bloc(AppSessionState{}) {}
    // The state is stored before the event is added, because onEvent() emits whatever next_ holds;
    // processEvents() then lets queued work run before the call returns.
    void set(AppSessionState state) {
        next_ = std::move(state);
        add(AppSessionBootstrap{});
        QCoreApplication::processEvents();
    }
    QCoro::Task<> onEvent(AppSessionEvent, Emitter emit) override {
        emit(next_);
        co_return;
    }
    AppSessionState next_;
};

AppSessionState idleAt(std::optional<int> location) {
    AppSessionState state;
    state.status = AppSessionStatus::idle;
    if (location) {
        auto snapshot = std::make_shared<AppSessionSnapshot>();
        snapshot->location = LocationEntity{};
        snapshot->location->id = *location;
        state.snapshot = snapshot;
    }
    return state;
}

}  // namespace

TEST(PosSyncSessionGateTest, RemembersTheFirstIdleLocationAndEachChange) {
    SessionHolder holder;
    // Set before the gate exists, so start() has to pick it up from the current state.
    holder.set(idleAt(4));
    PosSyncSessionGate gate(holder, [&holder] { return holder.state(); });
    gate.start();
    gate.start();
    EXPECT_TRUE(gate.hasSeenIdle());
    EXPECT_EQ(gate.locationId(), 4);
    holder.set(idleAt(4));
    AppSessionState busy = idleAt(9);
    // Location 9 comes with a state that is not idle and must be ignored.
    busy.status = AppSessionStatus::processing;
    holder.set(busy);
    EXPECT_EQ(gate.locationId(), 4);
    // The 4 found at the start counts as the first change; the repeated 4 and the busy 9 add
    // nothing.
    EXPECT_EQ(gate.locationChanges(), 1);
    // Losing the location is a change too: 4, none, 6 makes three.
    holder.set(idleAt(std::nullopt));
    EXPECT_EQ(gate.locationId(), std::nullopt);
    holder.set(idleAt(6));
    EXPECT_EQ(gate.locationId(), 6);
    EXPECT_EQ(gate.locationChanges(), 3);
}
