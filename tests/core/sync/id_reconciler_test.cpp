#include "sync_fixture.h"

#include "core/sync/engine/id_reconciler.h"

using test_support::await;

namespace {

class Reconciler : public SyncFixture {
protected:
    IdReconciler reconciler{temp.db(), *syncDao, clock};
    qint64 entryOf(qint64 localId) {
        return count(QStringLiteral("SELECT id FROM outbox_ops WHERE entity_id = '%1'").arg(localId));
    }
};

}  // namespace

TEST_F(Reconciler, AThinAnswerKeepsTheLinesTendersAndValuesMovedToTheServerId) {
    writeSale(-1, QStringLiteral("R-1"));
    await(reconciler.reconcileOrder(-1, entryOf(-1), parse(R"({"id": "981"})")));
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = 981 AND uuid = 'R-1' AND total_price = 115.5"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE order_id = 981"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM order_tenders WHERE order_id = 981"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = -1"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE order_id = -1"), 0);
    EXPECT_TRUE(outbox().empty());
    EXPECT_EQ(await(syncDao->getBackendId(QStringLiteral("order"), QStringLiteral("-1"))), QStringLiteral("981"));
}

TEST_F(Reconciler, AFullAnswerReplacesTheRowsAndFillsTendersFromTheLocalOnes) {
    writeSale(-1, QStringLiteral("R-1"));
    await(reconciler.reconcileOrder(-1, entryOf(-1), parse(R"({"order": {"id": 981}, "id": null,
        "uuid": "R-1", "subtotal": "12.50", "order_items": [{"id": 5, "item_id": 100, "name": "Tea"}],
        "payments": [{"payment_method": "Cash", "amount": 100}, {"payment_method": "Card", "amount": 15.5},
                     {"payment_method": "Card", "amount": 1}]})")));
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = 981 AND subtotal = 12.5 AND status = 'completed'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE order_id = 981 AND id = 5 AND quantity = 1"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM order_items"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM order_tenders WHERE order_id = 981"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM order_tenders WHERE transaction_uuid = 'tx-R-1' AND status = 'approved'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM order_tenders WHERE method = 'Cash' AND status = 'idle'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM order_tenders WHERE amount = 1 AND status = 'approved'"), 1);
}

TEST_F(Reconciler, ServerIdsHeldByAnotherOrdersRowsAreNotReused) {
    writeSale(-1, QStringLiteral("R-1"));
    writeSale(-2, QStringLiteral("R-2"));  // its lines hold ids 3 and 4
    await(reconciler.reconcileOrder(-1, entryOf(-1), parse(R"({"id": 981, "order_items": [{"id": 3, "name": "A"}],
        "payments": [{"id": 4, "payment_method": "Cash", "amount": 1}]})")));
    EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE order_id = -2"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE id = 3 AND order_id = -2"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE order_id = 981 AND name = 'A'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM order_tenders WHERE id = 4 AND order_id = -2"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM order_tenders WHERE order_id = 981"), 1);
}

TEST_F(Reconciler, FailuresLeaveEverythingAsItWas) {
    writeSale(-1, QStringLiteral("R-1"));
    writeSale(-2, QStringLiteral("R-2"));
    await(reconciler.reconcileOrder(-2, entryOf(-2), parse(R"({"id": 500})")));
    const struct {
        const char* answer;
        const char* message;
    } cases[] = {
        {R"({"status": "ok", "message": "fine"})", "No backend ID found in response for order. Keys: [message, status]"},
        {R"({"id": 981, "subtotal": "twelve"})", "The server's \"subtotal\" is not an amount"},
        {R"({"id": 981, "customer_id": "12"})", "The server's \"customer_id\" has the wrong kind of value"},
        {R"({"id": 981, "uuid": "R-9"})", "The server answered for another order"},
        {R"({"id": 981, "reference_number": "R-9"})", "The server answered for another order"},
        {R"({"id": 500})", "The server answered for another order"},
        {R"({"id": 981, "order_items": {"id": 1}})", "The server's \"order_items\" has the wrong kind of value"},
    };
    for (const auto& c : cases) {
        const auto error = test_support::awaitCatching(reconciler.reconcileOrder(-1, entryOf(-1), parse(c.answer)));
        ASSERT_NE(error, nullptr) << c.answer;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.answer;
        }
        EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = -1"), 1);
        EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE order_id = -1"), 2);
        EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = 981"), 0);
        EXPECT_EQ(outbox().size(), 1u);
    }
}

TEST_F(Reconciler, AnOrderTheFeedStoredFirstIsUpdatedInPlace) {
    writeSale(-1, QStringLiteral("R-1"));
    auto remoteCopy = db::OrdersCompanion::insert(QStringLiteral("server-uuid"), QStringLiteral("processing"));
    remoteCopy.id = 981;
    await(temp.db().upsert(remoteCopy));
    await(reconciler.reconcileOrder(-1, entryOf(-1), parse(R"({"id": 981, "status": "completed"})")));
    EXPECT_EQ(count("SELECT count(*) FROM orders"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = 981 AND status = 'completed' AND uuid = 'R-1'"), 1);
}

TEST_F(Reconciler, ACustomerMovesWithItsOrdersAndAMissingPairIsAdded) {
    writeLocalCustomer(-4);
    writeSale(-1, QStringLiteral("R-1"), -4);
    writeSale(-2, QStringLiteral("R-2"), -4);
    await(temp.db().customStatement("DELETE FROM id_map WHERE entity_type = 'customer'"));  // an older file
    await(reconciler.reconcileCustomer(-4, entryOf(-4), parse(R"({"data": {"id": 812}, "email": "s@x.test"})")));
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE id = 812 AND uuid = 'uuid-c-4' AND full_name = 'Sara Ali' "
                    "AND email = 's@x.test'"),
              1);
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE id = -4"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE customer_id = 812"), 2);
    EXPECT_TRUE(await(syncDao->isDependencyResolved(QStringLiteral("customer"), QStringLiteral("-4"))));
}
