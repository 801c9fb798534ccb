/*
 * Tests how sales and customers are stored on the till before the server knows them.
 * PosOrderRepository writes the row together with an outbox entry and an id_map pair, using
 * negative ids that count down from -1. The cases check those ids, the keys and dependencies of
 * the entries, and the matching of customers by phone. SQL triggers that abort an insert force
 * failures, so that a rollback can be seen in the row counts. One case runs the remote customer
 * search of CustomerRepository against a prepared server answer.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>

#include "core/helpers/phone_key.h"
#include "core/sync/repositories/customer_repository.h"
#include "core/sync/repositories/pos_order_repository.h"
#include "sync_fixture.h"

using test_support::await;

namespace {

// Adds a repository on the fixture's DAOs and clock, with helpers to sell, to find an outbox entry
// and to play the part of the reconciler.
class PosOrderRepositoryTest : public SyncFixture {
protected:
    // This initialiser runs after the SyncFixture constructor and before SetUp, so it sees the
    // DAOs as that constructor left them.
    PosOrderRepository repo{ordersDao, syncDao, nullptr, clock};

    // Stores a completed sale with one line for item 5 and one cash tender of 10, and returns its
    // local id. A failed write leaves here as an exception, which the failure test relies on.
    qint64 sell(std::optional<QString> reference, std::optional<qint64> customerId = std::nullopt) {
        auto order = db::OrdersCompanion{};
        order.status = QStringLiteral("completed");
        order.referenceNumber = reference;
        order.customerId = customerId;
        order.createdAt = clock.now();
        auto line = db::OrderItemsCompanion::insert(1);
        line.itemId = 5;
        auto tender = db::OrderTendersCompanion::insert(0, QStringLiteral("Cash"), 10.0, QStringLiteral("idle"));
        return await(repo.createOrder(order, {line}, {tender})).value();
    }
    // Outbox entries hold the entity id as text, so the number is converted before comparing. When
    // nothing matches, the failure is recorded and an empty entry returned: ADD_FAILURE lets the
    // test go on, and FAIL cannot be used in a function that returns a value.
    db::OutboxOp entryFor(const QString& type, qint64 id) {
        for (const auto& op : outbox())
            if (op.type == type && op.entityId == QString::number(id)) return op;
        ADD_FAILURE() << "no entry for " << type.toStdString() << " " << id;
        return {};
    }
    // What the id reconciler leaves: the local row gone and its pair holding the server id.
    void reconcile(const QString& table, const QString& type, qint64 localId, qint64 serverId) {
        auto work = [=](db::DbConnection& c) {
            // Just orders have lines and tenders hanging on them, so these go before the order row
            // itself.
            if (table == QStringLiteral("orders")) {
                c.execute(QStringLiteral("DELETE FROM order_items WHERE order_id = ?1"), {localId});
                c.execute(QStringLiteral("DELETE FROM order_tenders WHERE order_id = ?1"), {localId});
            }
            // SQL cannot bind a table name, so it is put into the text, while the id stays a bound
            // parameter.
            c.execute(QStringLiteral("DELETE FROM %1 WHERE id = ?1").arg(table), {localId});
            SyncDao::setBackendId(c, QString::number(serverId), type, QString::number(localId));
        };
        await(temp.db().run(std::move(work)));
    }
    // QUuid also parses braces and upper case, so the text is compared with its own canonical
    // form. That accepts nothing but lower-case v4 uuids without braces.
    static bool isV4(const QString& text) {
        const QUuid uuid(text);
        return !uuid.isNull() && uuid.version() == QUuid::Random && uuid.toString(QUuid::WithoutBraces) == text;
    }
};

TEST_F(PosOrderRepositoryTest, LocalIdsCountDownAcrossRestartsAndNeverReuseAMappedId) {
    EXPECT_EQ(sell(QStringLiteral("R1")), -1);
    EXPECT_EQ(sell(QStringLiteral("R2")), -2);
    temp.reopen();
    // With a new repository and new DAOs on the reopened database, -3 can only follow from what
    // was stored, not from a counter in memory.
    PosOrderRepository again{std::make_shared<OrdersDao>(temp.db()), std::make_shared<SyncDao>(temp.db(), clock), nullptr, clock};
    auto order = db::OrdersCompanion{};
    order.status = QStringLiteral("completed");
    order.referenceNumber = QStringLiteral("R3");
    EXPECT_EQ(await(again.createOrder(order, {}, {})).value(), -3);

    // Removes the three orders but leaves their pairs, with server ids 901, 902 and 903 (900 - -1
    // = 901). Counting from the orders table alone would start at -1 again; the pairs are what
    // push the next id to -4.
    for (qint64 id : {-1, -2, -3}) {
        auto work = [id](db::DbConnection& c) {
            c.execute(QStringLiteral("DELETE FROM order_items WHERE order_id = ?1"), {id});
            c.execute(QStringLiteral("DELETE FROM order_tenders WHERE order_id = ?1"), {id});
            c.execute(QStringLiteral("DELETE FROM orders WHERE id = ?1"), {id});
            SyncDao::setBackendId(c, QString::number(900 - id), QStringLiteral("order"), QString::number(id));
        };
        await(temp.db().run(std::move(work)));
    }
    order.referenceNumber = QStringLiteral("R4");
    EXPECT_EQ(await(again.createOrder(order, {}, {})).value(), -4);
}

TEST_F(PosOrderRepositoryTest, ASaleForALocalCustomerDependsOnItAndCarriesItsOwnKey) {
    // No customer row -5 is written in this test. The dependency follows from the negative id that
    // the sale names.
    const qint64 id = sell(QStringLiteral("20260315-RIY01-000001"), -5);
    ASSERT_EQ(id, -1);
    const auto entry = entryFor(QStringLiteral("order"), id);
    EXPECT_EQ(entry.entityId, QStringLiteral("-1"));
    EXPECT_EQ(entry.operation, QStringLiteral("create"));
    // The entry carries an empty object, not the data of the sale.
    EXPECT_EQ(entry.payloadJson, QStringLiteral("{}"));
    EXPECT_EQ(entry.priority, 20);
    EXPECT_EQ(entry.status, QStringLiteral("pending"));
    EXPECT_EQ(entry.dependsOnType, QStringLiteral("customer"));
    EXPECT_EQ(entry.dependsOnLocalId, QStringLiteral("-5"));
    // The key is a fresh v4 uuid, not the reference number (unique only per device and day).
    EXPECT_TRUE(isV4(entry.idempotencyKey)) << entry.idempotencyKey.toStdString();
    const auto stored = await(temp.db().select<db::Order>());
    ASSERT_EQ(stored.size(), 1u);
    // The sale's uuid is its own v4 uuid too: two tills' first sales share a reference number, never a uuid.
    EXPECT_TRUE(isV4(stored.front().uuid)) << stored.front().uuid.toStdString();
    EXPECT_EQ(stored.front().referenceNumber, QStringLiteral("20260315-RIY01-000001"));
    // The row and the outbox entry each get a random value of their own, so neither may be used to
    // look up the other.
    EXPECT_NE(stored.front().uuid, entry.idempotencyKey);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM id_map WHERE entity_type = 'order' AND local_id = '-1'")), 1);

    // Server customers and no customer: no dependency; no reference number: a v4 uuid.
    const qint64 second = sell(std::nullopt, 812);
    EXPECT_FALSE(entryFor(QStringLiteral("order"), second).dependsOnType.has_value());
    const qint64 third = sell(std::nullopt);
    EXPECT_FALSE(entryFor(QStringLiteral("order"), third).dependsOnLocalId.has_value());
    for (const auto& order : await(temp.db().select<db::Order>())) EXPECT_TRUE(isV4(order.uuid));
    // Two tills at one location send the same reference number: the keys still differ.
    auto keys = outbox();
    EXPECT_NE(keys[0].idempotencyKey, keys[1].idempotencyKey);
}

TEST_F(PosOrderRepositoryTest, ACustomerReconciledBeforePaymentIsWrittenAsItsServerId) {
    writeLocalCustomer(-5);
    // The customer row is gone and its pair points to 4711, yet the sale below still names -5, as
    // a till does that picked the customer earlier. createOrder must swap the id and then has
    // nothing left to wait for.
    reconcile(QStringLiteral("customers"), QStringLiteral("customer"), -5, 4711);
    const qint64 id = sell(QStringLiteral("R9"), -5);
    const auto stored = await(temp.db().select<db::Order>());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().customerId, 4711);
    EXPECT_FALSE(entryFor(QStringLiteral("order"), id).dependsOnType.has_value());
}

TEST_F(PosOrderRepositoryTest, AFailedSaleLeavesNothingAndAStoredSaleNeverReportsFailure) {
    // This sale goes in before the trigger exists, so the counts of 1 below show both that it
    // survives and that the second left nothing behind.
    sell(QStringLiteral("FIRST"));
    // The second sale's lines cannot be written: its order and outbox entry go with them.
    await(temp.db().customStatement("CREATE TRIGGER refuse_lines BEFORE INSERT ON order_items "
                                    "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_THROW(sell(QStringLiteral("SECOND")), std::exception);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM order_items")), 1);
}

TEST_F(PosOrderRepositoryTest, PhoneKeysDropPrefixesAndAKeyWithoutDigitsIsEmpty) {
    // Separators are dropped, Arabic-Indic digits count as digits, and 00, 966 and a leading 0 are
    // cut off. 0000966 must give 0966, so the prefixes are not stripped over and over until none
    // is left, which would end in an empty key.
    const std::vector<std::pair<QString, QString>> cases{
        {"0501234567", "501234567"},   {"+966 50 123 4567", "501234567"}, {"00966501234567", "501234567"},
        {"12345", "12345"},            {"--", ""},                         {"", ""},
        {"0000966", "0966"},          {"966", ""},                       {"٠٥٠١٢٣٤٥٦٧", "501234567"},
    };
    for (const auto& [phone, key] : cases) EXPECT_EQ(normalizePhoneKey(phone), key) << phone.toStdString();
}

TEST_F(PosOrderRepositoryTest, AKnownPhoneReturnsTheStoredCustomerAndWritesNothing) {
    writeLocalCustomer(-2, QStringLiteral("+966501234567"));
    // Counted after the customer is seeded, so an entry written by the seeding does not disturb
    // the comparison.
    const qint64 outboxBefore = count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops"));
    const db::Customer found =
        await(repo.createCustomer(QStringLiteral("x@y.z"), QStringLiteral("New"), QStringLiteral("Name"), QStringLiteral("0501234567")))
            .value();
    // +966501234567 and 0501234567 both reduce to the key 501234567. The stored customer comes
    // back as it was, and the new name and email are ignored.
    EXPECT_EQ(found.id, -2);
    EXPECT_EQ(found.phoneNumber, QStringLiteral("+966501234567"));
    EXPECT_EQ(found.fullName, QStringLiteral("Sara Ali"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops")), outboxBefore);
}

TEST_F(PosOrderRepositoryTest, ANewCustomerIsStoredWithItsEntryAndPair) {
    // Each text is trimmed. The blank email becomes no value in the row, and the empty last name
    // leaves no trailing space in the full name.
    const db::Customer made = await(repo.createCustomer(QStringLiteral("  "), QStringLiteral(" Sara "), QStringLiteral(""),
                                                        QStringLiteral(" 0555 ")))
                                 .value();
    EXPECT_EQ(made.id, -1);
    // The global id joins a prefix, the local id and the clock in milliseconds. The double dash
    // comes from the minus sign of -1.
    EXPECT_EQ(made.globalId, QStringLiteral("local-pos--1-") + QString::number(clock.now().toMSecsSinceEpoch()));
    EXPECT_EQ(made.type, QStringLiteral("pos_local"));
    EXPECT_EQ(made.fullName, QStringLiteral("Sara"));
    EXPECT_EQ(made.firstName, QStringLiteral("Sara"));
    EXPECT_EQ(made.lastName, QStringLiteral(""));
    EXPECT_EQ(made.phoneNumber, QStringLiteral("0555"));
    EXPECT_FALSE(made.email.has_value());
    EXPECT_EQ(made.language, QStringLiteral("en"));
    EXPECT_TRUE(isV4(made.uuid));
    const auto entry = entryFor(QStringLiteral("customer"), -1);
    EXPECT_EQ(entry.priority, 10);
    EXPECT_FALSE(entry.dependsOnType.has_value());
    EXPECT_TRUE(isV4(entry.idempotencyKey));
    EXPECT_NE(entry.idempotencyKey, made.uuid);
    const QJsonObject payload = QJsonDocument::fromJson(entry.payloadJson.toUtf8()).object();
    EXPECT_EQ(payload.keys().size(), 7);
    EXPECT_EQ(payload.value("global_id").toString(), made.globalId);
    // toString returns its default for anything that is not a string, so this tells an empty text
    // from null or a missing key. The row has no email, but the payload sends an empty one.
    EXPECT_EQ(payload.value("email").toString(QStringLiteral("null")), QStringLiteral(""));
    EXPECT_EQ(payload.value("type").toString(), QStringLiteral("pos_local"));
    // Read from the raw text, because a parsed object would list email before global_id.
    EXPECT_TRUE(entry.payloadJson.startsWith(QStringLiteral("{\"global_id\":")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM id_map WHERE entity_type = 'customer' AND local_id = '-1'")), 1);
}

TEST_F(PosOrderRepositoryTest, APhoneWithoutDigitsAndADeletedCustomerNeverMatch) {
    auto work = [](db::DbConnection& c) {
        // This customer has no phone, so its key is empty, just as the key of "n/a" below. Two
        // empty keys must not count as a match, or customers without a phone would be merged.
        auto pulled = db::CustomersCompanion::insert(QStringLiteral("u1"), QStringLiteral("g1"), QStringLiteral("Pulled"), QString());
        pulled.id = 10;
        c.insert(pulled);
        auto gone = db::CustomersCompanion::insert(QStringLiteral("u2"), QStringLiteral("g2"), QStringLiteral("Gone"),
                                                   QStringLiteral("0501112222"));
        gone.id = 11;
        // The deletion mark takes this customer out of the match, so the same phone makes a new
        // customer, -2.
        gone.deletedAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        c.insert(gone);
    };
    await(temp.db().run(std::move(work)));
    EXPECT_EQ(await(repo.createCustomer(std::nullopt, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("n/a"))).value().id, -1);
    EXPECT_EQ(await(repo.createCustomer(std::nullopt, QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("0501112222"))).value().id, -2);
}

TEST_F(PosOrderRepositoryTest, ACrashBetweenTheCustomerWritesLeavesAllOrNone) {
    // A write that fails stands for the process dying there: the transaction never commits.
    for (const QString& table : {QStringLiteral("customers"), QStringLiteral("outbox_ops"), QStringLiteral("id_map")}) {
        SCOPED_TRACE(table.toStdString());
        // AFTER INSERT fires when the row is already in the table, so the zero counts below prove
        // a rollback and not just a refused insert.
        const QString trigger = QStringLiteral("CREATE TRIGGER crash AFTER INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'crash'); END").arg(table);
        await(temp.db().run([trigger](db::DbConnection& c) { c.execute(trigger); }));
        // A failed customer write comes back as a false result, whereas a failed sale throws.
        EXPECT_FALSE(await(repo.createCustomer(std::nullopt, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("0509"))));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM id_map")), 0);
        // The next round creates a trigger of the same name, and the last call needs a database
        // without one.
        await(temp.db().run([](db::DbConnection& c) { c.execute(QStringLiteral("DROP TRIGGER crash")); }));
    }
    // The same phone now succeeds and still gets -1: the failed tries used up no id and left no
    // customer to match.
    EXPECT_EQ(await(repo.createCustomer(std::nullopt, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("0509"))).value().id, -1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM id_map")), 1);
}

TEST_F(PosOrderRepositoryTest, ARemoteSearchKeepsTheGoodElementsAndReturnsTheListUnchanged) {
    // Two usable customers around one with a text as its id and one element that is not an object.
    const QJsonArray answer{
        QJsonObject{{"id", 21}, {"global_id", "g21"}, {"full_name", "Hala"}, {"phone_number", "0500000021"}},
        QJsonObject{{"id", "not a number"}, {"full_name", 3}},
        QStringLiteral("stray"),
        QJsonObject{{"id", 22}, {"global_id", "g22"}, {"full_name", "Omar"}, {"phone_number", "0500000022"}},
    };
    tenant.setCustomerSearchAnswer(QJsonObject{{"data", QJsonObject{{"customers", answer}}}});
    CustomerRepository customers(database, remote);
    const QJsonArray returned = await(customers.searchCustomersRemote(QStringLiteral("0500"))).value();
    // The caller gets the four elements as the server sent them; the filtering applies to what is
    // stored.
    EXPECT_EQ(returned, answer);
    const auto stored = await(temp.db().select<db::Customer>());
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].fullName, QStringLiteral("Hala"));
    EXPECT_EQ(stored[1].id, 22);
}

}  // namespace
