#include "sync_fixture.h"

#include "core/helpers/detached.h"
#include "core/sync/engine/id_reconciler.h"
#include "core/sync/engine/push_engine.h"

using Fault = ScriptedSyncTenant::Fault;
using test_support::await;

namespace {

struct FaultCase {
    const char* name;
    std::function<void(ScriptedSyncTenant&)> script;
    const char* firstError;  // part of the first recorded failure
};

class PushFaults : public SyncFixture, public ::testing::WithParamInterface<FaultCase> {};

}  // namespace

// Each fault ends with every sale stored on the server exactly once and replaced locally by its copy.
TEST_P(PushFaults, EndsWithEverySaleStoredOnceAndReconciled) {
    const FaultCase& c = GetParam();
    tenant.setTransferTimeout(std::chrono::milliseconds(300));
    c.script(tenant);
    writeLocalCustomer(-3);
    writeSale(-1, QStringLiteral("R-0001"));
    writeSale(-2, QStringLiteral("R-0002"), -3);

    PushEngine& push = engine().pushEngine();
    QString firstError;
    for (int round = 0; round < 12 && !outbox().empty(); ++round) {
        await(push.drain());
        for (const auto& entry : outbox())
            if (firstError.isEmpty() && entry.lastError) firstError = *entry.lastError;
        clock.advance(std::chrono::seconds(300));
    }
    EXPECT_TRUE(outbox().empty());
    if (std::string(c.name) == "none") {
        EXPECT_TRUE(firstError.isEmpty()) << firstError.toStdString();
    } else {
        EXPECT_FALSE(firstError.isEmpty());
        EXPECT_TRUE(firstError.contains(QString::fromUtf8(c.firstError))) << firstError.toStdString();
    }
    for (const auto& [uuid, times] : tenant.storedOrders()) EXPECT_EQ(times, 1) << uuid.toStdString();
    EXPECT_EQ(tenant.storedOrders().size(), 2u);
    EXPECT_EQ(tenant.storedCustomers(), 1);
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id < 0"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM orders"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE order_id > 0"), 4);
    EXPECT_EQ(count("SELECT count(*) FROM order_tenders WHERE order_id > 0"), 4);
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE id = 812"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE customer_id = 812"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM id_map WHERE backend_id IS NULL"), 0);
    // Every request for one entry carried the same key; the order for the customer went out after it.
    std::map<QString, QString> pathOfKey;
    for (const auto& p : tenant.pushes()) {
        if (pathOfKey.count(p.idempotencyKey)) {
            EXPECT_EQ(pathOfKey[p.idempotencyKey], p.path);
        }
        pathOfKey[p.idempotencyKey] = p.path;
    }
    for (const auto& p : tenant.pushes()) {
        if (p.path != u"/syncOrders") continue;
        const QJsonObject order = p.entry.value("order").toObject();
        if (order.value("uuid").toString() == u"R-0002") {
            EXPECT_EQ(order.value("customer_id").toInteger(), 812);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PushFaults,
    ::testing::Values(
        FaultCase{"none", [](ScriptedSyncTenant&) {}, ""},
        FaultCase{"server_error_three_times",
                  [](ScriptedSyncTenant& t) { t.queuePushFaults(Fault::serverError, 3); }, "HTTP 500"},
        FaultCase{"stored_then_timed_out", [](ScriptedSyncTenant& t) { t.queuePushFault(Fault::storedThenTimedOut); }, ""},
        FaultCase{"dropped_connection", [](ScriptedSyncTenant& t) { t.queuePushFault(Fault::storedThenDropped); }, ""},
        FaultCase{"one_id_for_two_keys",
                  [](ScriptedSyncTenant& t) {
                      // the customer and the first sale go through; the second is answered with the first's id
                      t.queuePushFaults(Fault::none, 2);
                      t.queuePushFault(Fault::idOfAnotherOrder);
                  },
                  "The server answered for another order"},
        FaultCase{"status_error", [](ScriptedSyncTenant& t) { t.queuePushFault(Fault::statusError); },
                  "No backend ID found in response for customer"},
        FaultCase{"unauthorized", [](ScriptedSyncTenant& t) { t.queuePushFault(Fault::unauthorized); }, "HTTP 401"},
        FaultCase{"failing_customer_holds_its_order",
                  [](ScriptedSyncTenant& t) { t.queuePushFaults(Fault::serverError, 2); }, "HTTP 500"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncFixture, AnAnswerForAnotherOrderFailsWithoutTouchingEitherAndRetriesWithTheSameKey) {
    writeSale(-1, QStringLiteral("R-A"));
    await(engine().pushEngine().drain());
    ASSERT_EQ(count("SELECT count(*) FROM orders WHERE id = 981"), 1);
    writeSale(-2, QStringLiteral("R-B"));
    tenant.queuePushFault(Fault::idOfAnotherOrder);
    await(engine().pushEngine().drain());
    auto entries = outbox();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().lastError, IdReconciler::kForeignAnswer);
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = -2"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE order_id = 981"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = 981 AND uuid = 'R-A'"), 1);
    // It cannot pass by itself: it keeps its error and waits the longest back-off, not 2 s.
    EXPECT_EQ(clock.now().secsTo(entries.front().nextRetryAt), 300);
    clock.advance(std::chrono::seconds(2));
    await(engine().pushEngine().drain());
    EXPECT_EQ(tenant.pushes().size(), 2u);
    clock.advance(std::chrono::seconds(298));
    await(engine().pushEngine().drain());
    EXPECT_TRUE(outbox().empty());
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = 982 AND uuid = 'R-B'"), 1);
    const auto pushes = tenant.pushes();
    EXPECT_EQ(pushes[1].idempotencyKey, QStringLiteral("R-B"));
    EXPECT_EQ(pushes[2].idempotencyKey, QStringLiteral("R-B"));
}

// An answer that cannot be recorded rolls back with the next entry's mark, which shares its
// commit: the next sale still goes out in the same drain and is recorded; the refused one keeps its
// error and is no longer marked as being sent.
TEST_F(SyncFixture, ARefusedAnswerLeavesTheNextSaleToGoOutAndBeRecordedInTheSameDrain) {
    writeSale(-1, QStringLiteral("R-A"));
    writeSale(-2, QStringLiteral("R-B"));
    writeSale(-3, QStringLiteral("R-C"));
    tenant.queuePushFault(Fault::none);
    tenant.queuePushFault(Fault::idOfAnotherOrder);
    await(engine().pushEngine().drain());

    const auto pushes = tenant.pushes();
    ASSERT_EQ(pushes.size(), 3u);
    EXPECT_EQ(pushes[2].idempotencyKey, QStringLiteral("R-C"));
    const auto entries = outbox();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().idempotencyKey, QStringLiteral("R-B"));
    EXPECT_EQ(entries.front().lastError, IdReconciler::kForeignAnswer);
    EXPECT_EQ(entries.front().status, QStringLiteral("failed"));
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = -2 AND uuid = 'R-B'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id > 0 AND uuid IN ('R-A', 'R-C')"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id < 0"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM id_map WHERE local_id IN ('-1', '-3') AND backend_id IS NOT NULL"), 2);
}

TEST_F(SyncFixture, RetryDelaysGrowToThreeHundredSecondsAndAClockSetBackWaitsNoLonger) {
    writeSale(-1, QStringLiteral("R-1"));
    tenant.queuePushFaults(Fault::serverError, 10);
    std::vector<qint64> delays;
    for (int i = 0; i < 10; ++i) {
        await(engine().pushEngine().drain());
        const auto entry = outbox().front();
        delays.push_back(clock.now().secsTo(entry.nextRetryAt));
        clock.advance(std::chrono::seconds(delays.back()));
    }
    EXPECT_EQ(delays, (std::vector<qint64>{2, 4, 8, 16, 32, 64, 128, 256, 300, 300}));
    EXPECT_EQ(outbox().front().attempts, 10);

    // Failed again, then the clock goes back an hour: the entry is still due within 300 s.
    tenant.queuePushFault(Fault::serverError);
    await(engine().pushEngine().drain());
    clock.setNow(clock.now().addSecs(-3600));
    clock.advance(std::chrono::seconds(300));
    await(engine().pushEngine().drain());
    EXPECT_TRUE(outbox().empty());
}

TEST_F(SyncFixture, AnOrderWaitingForItsCustomerIsNotTouchedAndTenHeldEntriesDoNotStarveOthers) {
    writeLocalCustomer(-3);
    for (int i = 1; i <= 11; ++i) writeSale(-i, QStringLiteral("R-%1").arg(i), -3);
    writeSale(-20, QStringLiteral("R-free"));
    tenant.queuePushFault(Fault::serverError);  // the customer fails and backs off
    await(engine().pushEngine().drain());
    const auto entries = outbox();
    for (const auto& entry : entries) {
        if (entry.type == u"order" && entry.dependsOnLocalId) {
            EXPECT_EQ(entry.attempts, 0);
            EXPECT_EQ(entry.status, QStringLiteral("pending"));
            EXPECT_FALSE(entry.lastError.has_value());
        }
    }
    EXPECT_EQ(tenant.storedCount(QStringLiteral("R-free")), 1);
    EXPECT_EQ(entries.size(), 12u);
}

TEST_F(SyncFixture, AnEntryWhoseOrderIsGoneIsRemovedWithoutARequest) {
    writeSale(-1, QStringLiteral("R-1"));
    await(temp.db().customStatement("DELETE FROM order_items; DELETE FROM order_tenders;"));
    await(temp.db().customStatement("DELETE FROM orders"));
    await(engine().pushEngine().drain());
    EXPECT_TRUE(outbox().empty());
    EXPECT_TRUE(tenant.pushes().empty());
}

TEST_F(SyncFixture, ATruncatedOrNonObjectAnswerIsAFailedAttempt) {
    writeSale(-1, QStringLiteral("R-1"));
    tenant.server().onNext("POST", "/api/pos/sync/push", {200, "[1,2]", "application/json", {}, {}});
    await(engine().pushEngine().drain());
    ASSERT_EQ(outbox().size(), 1u);
    EXPECT_EQ(outbox().front().attempts, 1);
    tenant.server().onNext("POST", "/api/pos/sync/push", {200, "{\"id\": 9", "application/json", {}, {}});
    clock.advance(std::chrono::seconds(2));
    await(engine().pushEngine().drain());
    EXPECT_EQ(outbox().front().attempts, 2);
    clock.advance(std::chrono::seconds(4));
    await(engine().pushEngine().drain());
    EXPECT_TRUE(outbox().empty());
}

TEST_F(SyncFixture, TheDrainTimerTicksEveryFifteenSecondsAndADrainRunningRefusesAnother) {
    PushEngine& push = engine().pushEngine();
    writeSale(-1, QStringLiteral("R-1"));
    auto first = push.drain();
    EXPECT_TRUE(push.isDraining());
    await(push.drain());  // returns at once
    await(std::move(first));
    EXPECT_EQ(tenant.pushes().size(), 1u);
    push.startPeriodicDrain();
    writeSale(-2, QStringLiteral("R-2"));
    clock.advance(std::chrono::seconds(14));
    EXPECT_FALSE(push.isDraining());  // a tick would have started a drain within the advance
    EXPECT_EQ(tenant.pushes().size(), 1u);
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(test_support::waitUntil([&] { return outbox().empty(); }));
    push.stopPeriodicDrain();
    EXPECT_FALSE(push.hasDrainTimer());
}

TEST(PushEngineShapes, UnwrapsAnswersAndNamesPaths) {
    auto parse = [](const char* text) { return QJsonDocument::fromJson(text).object(); };
    EXPECT_EQ(PushEngine::unwrapResponse(parse(R"({"results":[{"customer":{"id":7}}]})"), "customer"), parse(R"({"id":7})"));
    EXPECT_EQ(PushEngine::unwrapResponse(parse(R"({"data":{"id":"15"}})"), "order"), parse(R"({"id":"15"})"));
    EXPECT_EQ(PushEngine::unwrapResponse(parse(R"({"order":{"id":3},"ok":1})"), "order"), parse(R"({"id":3})"));
    EXPECT_EQ(PushEngine::queryPath("pos_session"), QStringLiteral("/sessions"));
    EXPECT_EQ(PushEngine::queryPath("inventory_movement"), QStringLiteral("/inventory-movements"));
    EXPECT_EQ(PushEngine::queryPath("gift"), QStringLiteral("/gift"));
}

// The request goes out with its keys in the order the server reads them, not sorted.
TEST_F(SyncFixture, ASaleIsSentWithItsKeysInTheirOrder) {
    writeSale(-1, QStringLiteral("R-0001"));
    await(engine().pushEngine().drain());
    QByteArray body;
    for (const auto& request : tenant.server().requests())
        if (request.path.endsWith(u"/push")) body = request.body;
    ASSERT_FALSE(body.isEmpty());
    const std::vector<const char*> order{
        R"({"method":"post","query":"/syncOrders","data":{"payload":[{"operation":"create","entity":"order","order":{)",
        R"("uuid":)", R"("reference_number":)", R"("status":)", R"("payment_method":)", R"("total_price":)",
        R"("total_due":)", R"("subtotal":)", R"("subtotal_incl_tax":)", R"("tax_amount":)", R"("discount_amount":)",
        R"("pos_order_qr_code":)", R"("customer_id":)", R"("pos_session_id":)", R"("source":)", R"("send_to_pos":)",
        R"("note":)", R"("created_at":)", R"("order_lines":[{"item_id":)", R"("payment_tenders":[{"method":)",
        R"("tenant":"acme")"};
    qsizetype at = -1;
    for (const char* key : order) {
        const qsizetype found = body.indexOf(key, at + 1);
        EXPECT_GT(found, at) << key << " in " << body.toStdString();
        at = std::max(at, found);
    }
    EXPECT_TRUE(body.startsWith(order.front())) << body.toStdString();
}

// An engine dropped while its push waits for the answer (sign-out, a rebind) touches nothing when
// the answer comes; the next engine sends the entry again under its key and the sale is stored once.
TEST_F(SyncFixture, AnEngineGoneMidPushLeavesTheEntryToTheNext) {
    tenant.setTransferTimeout(std::chrono::milliseconds(300));
    tenant.queuePushFault(Fault::storedThenTimedOut);
    writeSale(-1, QStringLiteral("R-0001"));
    detached(engine().pushEngine().drain());
    ASSERT_TRUE(test_support::waitUntil([&] { return !tenant.pushes().empty(); }));
    engine_.reset();
    // The late answer arrives: the dropped engine's request is finished.
    const auto& transport = static_cast<const TestTransport&>(tenant.manager().network());
    ASSERT_TRUE(test_support::waitUntil([&] { return transport.traffic().finished == transport.traffic().started; }));

    clock.advance(std::chrono::seconds(300));
    for (int round = 0; round < 4 && !outbox().empty(); ++round) {
        await(engine().pushEngine().drain());
        clock.advance(std::chrono::seconds(300));
    }
    EXPECT_TRUE(outbox().empty());
    ASSERT_EQ(tenant.storedOrders().size(), 1u);
    for (const auto& [uuid, times] : tenant.storedOrders()) EXPECT_EQ(times, 1) << uuid.toStdString();
    ASSERT_GE(tenant.pushes().size(), 2u);
    EXPECT_EQ(tenant.pushes().front().idempotencyKey, tenant.pushes().back().idempotencyKey);
}

// An engine dropped while its drain waits for the database, which then closes: the failed call
// resumes the drain, which touches nothing of the engine (the sanitizer build sees a touch).
TEST_F(SyncFixture, AnEngineGoneWhileItsDrainWaitsOnAClosingDatabaseTouchesNothing) {
    writeSale(-1, QStringLiteral("R-0001"));
    detached(engine().pushEngine().drain());
    engine_.reset();
    temp.close();  // runs the queued call first; its answer is posted here
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(tenant.pushes().empty());
}

// A drain that ends on a failing write of its own leaves its entry "sending"; the same engine's next
// drain sends it again under its key instead of leaving it for the next start of the program.
TEST_F(SyncFixture, AnEntryADrainLeftSendingGoesOutWithTheNextDrain) {
    writeSale(-1, QStringLiteral("R-0001"));
    writeSale(-2, QStringLiteral("R-0002"));
    tenant.queuePushFaults(Fault::none, 1);
    tenant.queuePushFault(Fault::serverError);
    // The database refuses to record the failure of the second sale.
    await(temp.db().customStatement(QStringLiteral(
        "CREATE TRIGGER refuse_failure BEFORE UPDATE OF status ON outbox_ops WHEN NEW.status = 'failed' "
        "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END")));
    PushEngine& push = engine().pushEngine();
    await(push.drain());
    ASSERT_EQ(outbox().size(), 1u);
    EXPECT_EQ(outbox().front().status, QStringLiteral("sending"));
    EXPECT_FALSE(push.isDraining());

    await(temp.db().customStatement(QStringLiteral("DROP TRIGGER refuse_failure")));
    await(push.drain());
    EXPECT_TRUE(outbox().empty());
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id < 0"), 0);
    const auto pushes = tenant.pushes();
    ASSERT_EQ(pushes.size(), 3u);
    EXPECT_EQ(pushes[1].idempotencyKey, QStringLiteral("R-0002"));
    EXPECT_EQ(pushes[2].idempotencyKey, QStringLiteral("R-0002"));
}

// The ledger's "0 duplicated" means something: with the tenant's key replay off, a sale stored
// and answered too late is stored again by its retry and counted; with the replay back on, the
// same fault stores the next sale once.
TEST_F(SyncFixture, TheLedgerCountsADuplicateOnlyWhileTheKeyReplayIsOff) {
    tenant.setTransferTimeout(std::chrono::milliseconds(300));
    auto drainAll = [&] {
        for (int round = 0; round < 12 && !outbox().empty(); ++round) {
            await(engine().pushEngine().drain());
            clock.advance(std::chrono::seconds(300));
        }
        EXPECT_TRUE(outbox().empty());
    };
    struct Step {
        bool replay;
        const char* uuid;
        int duplicates;  // in the ledger after the step
    };
    for (const Step& step : {Step{false, "R-OFF", 1}, Step{true, "R-ON", 1}}) {
        tenant.setKeyReplay(step.replay);
        tenant.queuePushFault(Fault::storedThenTimedOut);
        writeSale(step.replay ? -2 : -1, QString::fromLatin1(step.uuid));
        drainAll();
        const ScriptedSyncTenant::Ledger ledger = tenant.ledger();
        std::cout << "key replay " << (step.replay ? "on: " : "off: ") << ledger.received << " received, "
                  << ledger.duplicates << " duplicated\n";
        EXPECT_EQ(ledger.duplicates, step.duplicates) << step.uuid;
        EXPECT_EQ(tenant.storedCount(QString::fromLatin1(step.uuid)), step.replay ? 1 : 2);
    }
}
