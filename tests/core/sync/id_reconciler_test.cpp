/*
 * Checks what a server's answer does to a sale or customer stored under a negative local id. A
 * test writes local rows, finds their outbox entry, hands both ids and the parsed answer to
 * IdReconciler, and then queries the tables. On success the rows are found under the server's id,
 * with local values filling what the answer leaves out. On failure the local rows and their outbox
 * entry must still be there. The entry is looked up in the arguments of the call, so it is read
 * before the reconciler can remove it.
 */
#include "sync_fixture.h"

#include <map>

#include "core/sync/engine/id_reconciler.h"

using test_support::await;

namespace {

class Reconciler : public SyncFixture {
protected:
    // Built before SetUp() runs, so the SyncFixture constructor must already have filled syncDao,
    // which is dereferenced here.
    IdReconciler reconciler{temp.db(), *syncDao, clock};
    // Uses the count helper to fetch a single number, here an id and not a tally. The local id is
    // compared as text, so -1 looks for '-1'.
    qint64 entryOf(qint64 localId) {
        return count(QStringLiteral("SELECT id FROM outbox_ops WHERE entity_id = '%1'").arg(localId));
    }
    using Row = std::map<QString, db::DbValue>;
    // Every stored value of the rows `sql` selects by column, but the column `skipped` (an id that moves).
    std::vector<Row> rowsOf(const QString& sql, const QString& skipped) {
        // Rows come back in the order the SQL gives, and callers compare whole vectors, so a query
        // for several rows needs an ORDER BY.
        std::vector<Row> out;
        for (const auto& row : test_support::await(temp.db().customSelect(sql))) {
            Row values;
            // Names and values share one index. Leaving the moving column out lets rows read
            // before and after the move compare equal.
            for (int i = 0; i < row.names().size(); ++i)
                if (row.names()[i] != skipped) values[row.names()[i]] = row.values()[static_cast<std::size_t>(i)];
            out.push_back(std::move(values));
        }
        return out;
    }
};

}  // namespace

TEST_F(Reconciler, AThinAnswerKeepsTheLinesTendersAndValuesMovedToTheServerId) {
    writeSale(-1, QStringLiteral("R-1"));
    // The id arrives as a text, "981", and must still end up as the number 981.
    await(reconciler.reconcileOrder(-1, entryOf(-1), parse(R"({"id": "981"})")));
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = 981 AND uuid = 'R-1' AND total_price = 115.5"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE order_id = 981"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM order_tenders WHERE order_id = 981"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = -1"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE order_id = -1"), 0);
    EXPECT_TRUE(outbox().empty());
    // The pair -1 to 981 is remembered, so the local id can still be resolved after its row is
    // gone.
    EXPECT_EQ(await(syncDao->getBackendId(QStringLiteral("order"), QStringLiteral("-1"))), QStringLiteral("981"));
}

// Whatever the server leaves out keeps every stored value of the local rows; over a copy the change feed
// stored first, the copy's values stay where the local row holds none.
TEST_F(Reconciler, AThinAnswerMovesEveryStoredValueOfTheSale) {
    for (const bool feedCopyFirst : {false, true}) {
        SCOPED_TRACE(feedCopyFirst ? "a copy from the feed first" : "no copy first");
        // The first pass leaves its sale under 981, which would collide with the second pass or be
        // counted in it, so the tables are emptied by hand.
        await(temp.db().customStatement(QStringLiteral("DELETE FROM orders")));
        await(temp.db().customStatement(QStringLiteral("DELETE FROM order_items")));
        await(temp.db().customStatement(QStringLiteral("DELETE FROM order_tenders")));
        writeSale(-1, QStringLiteral("R-1"));
        // Sets values by which a column lost in the move shows up in the comparison below.
        await(temp.db().customStatement(QStringLiteral(
            "UPDATE orders SET note = 'no onions', payment_method = 'Split', discount_amount = 1.5, "
            "pos_session_id = 7, send_to_pos = 1 WHERE id = -1")));
        await(temp.db().customStatement(QStringLiteral(
            "UPDATE order_items SET standard_code = 'S', tax_percent = 15, row_total = 20.5 WHERE order_id = -1")));
        await(temp.db().customStatement(QStringLiteral(
            "UPDATE order_tenders SET approval_code = 'A1', meta = '{}' WHERE order_id = -1")));
        if (feedCopyFirst) {
            // This copy already sits on the server's id. Its uuid, status and note must give way
            // to the local sale's, so the note ends as "no onions".
            auto feedCopy = db::OrdersCompanion::insert(QStringLiteral("feed-uuid"), QStringLiteral("processing"));
            feedCopy.id = 981;
            feedCopy.note = QStringLiteral("from the feed");
            feedCopy.totalDue = 3.0;
            await(temp.db().upsert(feedCopy));
        }
        // Read before the call, since the row under -1 is gone afterwards.
        auto order = rowsOf(QStringLiteral("SELECT * FROM orders WHERE id = -1"), QStringLiteral("id"));
        ASSERT_EQ(order.size(), 1u);
        // The one value expected from the feed's copy: the local sale holds no total_due, so 3.0
        // survives.
        if (feedCopyFirst) order.front()[QStringLiteral("total_due")] = 3.0;
        const auto lines =
            rowsOf(QStringLiteral("SELECT * FROM order_items WHERE order_id = -1 ORDER BY id"), QStringLiteral("order_id"));
        const auto tenders =
            rowsOf(QStringLiteral("SELECT * FROM order_tenders WHERE order_id = -1 ORDER BY id"), QStringLiteral("order_id"));
        await(reconciler.reconcileOrder(-1, entryOf(-1), parse(R"({"id": 981})")));
        // There is no WHERE on purpose: a leftover row under -1 or a second copy would make the
        // vectors differ in size.
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT * FROM orders"), QStringLiteral("id")), order);
        EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = 981"), 1);
        // Only order_id is skipped, so the lines must also keep their own ids.
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT * FROM order_items ORDER BY id"), QStringLiteral("order_id")), lines);
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT * FROM order_tenders ORDER BY id"), QStringLiteral("order_id")), tenders);
        EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE order_id <> 981"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM order_tenders WHERE order_id <> 981"), 0);
    }
}

TEST_F(Reconciler, AnAnswerForAnOrderNoLongerStoredWritesTheServersCopyWithTheLinesLeft) {
    writeSale(-1, QStringLiteral("R-1"));
    // Removes just the order row; its lines, tenders and outbox entry stay behind for the call to
    // pick up.
    await(temp.db().customStatement(QStringLiteral("DELETE FROM orders WHERE id = -1")));
    await(reconciler.reconcileOrder(-1, entryOf(-1), parse(R"({"id": 981, "uuid": "R-1", "total_price": 9.5})")));
    // The answer names neither a status nor a creation time, yet the new row must have both: the
    // status becomes 'completed' and created_at is filled.
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = 981 AND uuid = 'R-1' AND status = 'completed' "
                    "AND total_price = 9.5 AND created_at IS NOT NULL"),
              1);
    EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE order_id = 981"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM order_tenders WHERE order_id = 981"), 2);
    EXPECT_TRUE(outbox().empty());
}

TEST_F(Reconciler, AFullAnswerReplacesTheRowsAndFillsTendersFromTheLocalOnes) {
    writeSale(-1, QStringLiteral("R-1"));
    // The top-level "id" is null, so 981 has to come from the nested "order", while the other
    // fields are read from the top level. The subtotal "12.50" is a text and is stored as 12.5.
    await(reconciler.reconcileOrder(-1, entryOf(-1), parse(R"({"order": {"id": 981}, "id": null,
        "uuid": "R-1", "subtotal": "12.50", "order_items": [{"id": 5, "item_id": 100, "name": "Tea"}],
        "payments": [{"payment_method": "Cash", "amount": 100}, {"payment_method": "Card", "amount": 15.5},
                     {"payment_method": "Card", "amount": 1}]})")));
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = 981 AND subtotal = 12.5 AND status = 'completed'"), 1);
    // The answer's line has no quantity, which becomes 1.
    EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE order_id = 981 AND id = 5 AND quantity = 1"), 1);
    // The two local lines are replaced by the answer's single one, not added to it.
    EXPECT_EQ(count("SELECT count(*) FROM order_items"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM order_tenders WHERE order_id = 981"), 3);
    // The answer carries no transaction uuid, so 'tx-R-1' can only come from a local tender.
    // Exactly one approved tender may have it, though the answer has two card payments.
    EXPECT_EQ(count("SELECT count(*) FROM order_tenders WHERE transaction_uuid = 'tx-R-1' AND status = 'approved'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM order_tenders WHERE method = 'Cash' AND status = 'idle'"), 1);
    // The third payment has no local tender left to take values from, as the sale had two, and
    // gets 'approved'.
    EXPECT_EQ(count("SELECT count(*) FROM order_tenders WHERE amount = 1 AND status = 'approved'"), 1);
}

TEST_F(Reconciler, ServerIdsHeldByAnotherOrdersRowsAreNotReused) {
    writeSale(-1, QStringLiteral("R-1"));
    writeSale(-2, QStringLiteral("R-2"));  // its lines hold ids 3 and 4
    // Line id 3 and tender id 4 are both taken by order -2. Writing the answer under those ids
    // would overwrite the other sale.
    await(reconciler.reconcileOrder(-1, entryOf(-1), parse(R"({"id": 981, "order_items": [{"id": 3, "name": "A"}],
        "payments": [{"id": 4, "payment_method": "Cash", "amount": 1}]})")));
    EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE order_id = -2"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE id = 3 AND order_id = -2"), 1);
    // The line is stored all the same, under an id other than 3, which the check above found still
    // with order -2.
    EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE order_id = 981 AND name = 'A'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM order_tenders WHERE id = 4 AND order_id = -2"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM order_tenders WHERE order_id = 981"), 1);
}

TEST_F(Reconciler, FailuresLeaveEverythingAsItWas) {
    writeSale(-1, QStringLiteral("R-1"));
    writeSale(-2, QStringLiteral("R-2"));
    // Ties server id 500 to order -2, so that the {"id": 500} case below answers with an id that
    // belongs to another order.
    await(reconciler.reconcileOrder(-2, entryOf(-2), parse(R"({"id": 500})")));
    // The messages are compared word for word. Kinds are strict for some fields: "customer_id" as
    // the text "12" is refused, although a text is accepted for "id" in the first test. The uuid
    // and reference number R-9 clash with the sale's R-1.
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
    // The cases share one sale under -1, which works only while each of them fails without a
    // trace; one that succeeded would spoil those after it.
    for (const auto& c : cases) {
        const auto error = test_support::awaitCatching(reconciler.reconcileOrder(-1, entryOf(-1), parse(c.answer)));
        // A null error means the answer was accepted. Stopping here also keeps the null pointer
        // from being rethrown.
        ASSERT_NE(error, nullptr) << c.answer;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.answer;
        }
        EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = -1"), 1);
        EXPECT_EQ(count("SELECT count(*) FROM order_items WHERE order_id = -1"), 2);
        EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = 981"), 0);
        // The entry left is that of order -1; the one for -2 went when its answer was accepted.
        EXPECT_EQ(outbox().size(), 1u);
    }
}

TEST_F(Reconciler, AnOrderTheFeedStoredFirstIsUpdatedInPlace) {
    writeSale(-1, QStringLiteral("R-1"));
    // Holds another uuid and status than the local sale, to show where each final value comes
    // from: the uuid R-1 from the local row, 'completed' from the answer.
    auto remoteCopy = db::OrdersCompanion::insert(QStringLiteral("server-uuid"), QStringLiteral("processing"));
    remoteCopy.id = 981;
    await(temp.db().upsert(remoteCopy));
    await(reconciler.reconcileOrder(-1, entryOf(-1), parse(R"({"id": 981, "status": "completed"})")));
    // Both copies must end as one row, not one under each id.
    EXPECT_EQ(count("SELECT count(*) FROM orders"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE id = 981 AND status = 'completed' AND uuid = 'R-1'"), 1);
}

TEST_F(Reconciler, ACustomerMovesWithItsOrdersAndAMissingPairIsAdded) {
    // The customer is written first and both sales refer to it by its local id -4, which has to be
    // rewritten in them too.
    writeLocalCustomer(-4);
    writeSale(-1, QStringLiteral("R-1"), -4);
    writeSale(-2, QStringLiteral("R-2"), -4);
    await(temp.db().customStatement("DELETE FROM id_map WHERE entity_type = 'customer'"));  // an older file
    // The id sits inside "data" while the email is beside it, and both are used. The uuid and the
    // name are not in the answer and keep their local values.
    await(reconciler.reconcileCustomer(-4, entryOf(-4), parse(R"({"data": {"id": 812}, "email": "s@x.test"})")));
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE id = 812 AND uuid = 'uuid-c-4' AND full_name = 'Sara Ali' "
                    "AND email = 's@x.test'"),
              1);
    EXPECT_EQ(count("SELECT count(*) FROM customers WHERE id = -4"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM orders WHERE customer_id = 812"), 2);
    // The pair was deleted above, so this holds only if the reconciler writes it again instead of
    // updating one it expects to find.
    EXPECT_TRUE(await(syncDao->isDependencyResolved(QStringLiteral("customer"), QStringLiteral("-4"))));
}
