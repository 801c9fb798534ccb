/*
 * These tests drive OrdersDao against a temporary database and check what a sale writes, how
 * failures roll back, and what the session reports and watched queries return. The free functions
 * build a complete sale in memory, a test changes the part it cares about, and the fixture's
 * create() stores it in one call. Results are then read through the DAO under test or through raw
 * row counts. Sales fall into point-of-sale session 7 unless a test says otherwise, and a second
 * session, 8, supplies rows that the session queries must leave out.
 */
#include "core/components/database/daos/orders_dao.h"

#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/dao_fixture.h"

using namespace dao_test;

namespace {

// items is counted as well, although a sale inserts nothing there, so an unexpected catalog row
// would also show up as a difference.
const QStringList kSaleTables{"orders", "order_tenders", "order_items", "outbox_ops", "id_map", "items"};

// Holds the four arguments of one createOrderWithStockUpdate call together, so a test can alter a
// single part before storing the sale.
struct Sale {
    db::OrdersCompanion order;
    std::vector<db::OrderItemsCompanion> lines;
    std::vector<db::OrderTendersCompanion> tenders;
    db::OutboxOpsCompanion outbox;
};

// The subtotal is worked out here, for example 2.0 * 2 = 4.0, so changing price or quantity on the
// returned value leaves it stale. A null itemId makes a line with no catalog item behind it.
db::OrderItemsCompanion line(std::optional<qint64> itemId, QString name, double price, qint64 quantity) {
    db::OrderItemsCompanion values;
    values.itemId = itemId;
    values.name = std::move(name);
    values.price = price;
    values.quantity = quantity;
    values.subtotal = price * static_cast<double>(quantity);
    return values;
}

// Leaving out the scheme stores null, as for cash.
db::OrderTendersCompanion tender(QString method, double amount, QString status,
                                 std::optional<QString> scheme = std::nullopt) {
    db::OrderTendersCompanion values;
    values.method = std::move(method);
    values.amount = amount;
    values.status = std::move(status);
    values.cardScheme = scheme;
    return values;
}

// Builds a sale whose parts agree: the lines come to 4 + 5 + 14 = 23, and so do the tenders at 10
// + 13. The reference doubles as uuid, reference number and outbox idempotency key, so two sales
// in one test need different references unless a clash is wanted.
Sale sale(qint64 id, const QString& reference, qint64 session = 7) {
    Sale s;
    s.order.id = id;
    s.order.uuid = reference;
    s.order.referenceNumber = reference;
    s.order.status = QStringLiteral("completed");
    s.order.source = QStringLiteral("pos");
    s.order.sendToPos = true;
    s.order.posSessionId = session;
    s.order.totalPrice = 23.0;
    // Each step down in id is one minute later: id -2 gives the base time plus 120 seconds and id
    // -3 plus 180. The list order test relies on this.
    s.order.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + id * -60, Qt::UTC);
    s.lines = {line(1, QStringLiteral("Tea"), 2.0, 2), line(2, QStringLiteral("Cake"), 5.0, 1),
               line(std::nullopt, QStringLiteral("Open item"), 14.0, 1)};
    s.tenders = {tender(QStringLiteral("Cash"), 10.0, QStringLiteral("idle")),
                 tender(QStringLiteral("Card"), 13.0, QStringLiteral("approved"), QStringLiteral("VISA"))};
    s.outbox = db::OutboxOpsCompanion::insert(QStringLiteral("order"), QString::number(id), QStringLiteral("create"),
                                              QStringLiteral("{}"), reference);
    s.outbox.priority = qint64{20};
    return s;
}

// temp must stay declared before dao, because members are initialised in declaration order and dao
// is built from temp.db().
class OrdersDaoTest : public ::testing::Test {
protected:
    test_support::TempDatabase temp;
    OrdersDao dao{temp.db()};

    // Stores item 1 only, with no categories. The sale's second line names item 2, which is
    // therefore an id the catalog doesn't know.
    void SetUp() override {
        auto tea = db::ItemsCompanion::insert(QStringLiteral("{\"en\":\"Tea\"}"));
        tea.id = qint64{1};
        tea.sku = QStringLiteral("TEA-1");
        tea.quantity = qint64{40};
        CatalogDao catalog(temp.db(), temp.db().clock());
        await(catalog.upsertItemsWithCategories({{tea, {}}}));
    }

    // Waits for the write to finish and returns the stored order's id. A failed write surfaces
    // here as db::DatabaseError, which the failure tests expect.
    qint64 create(const Sale& s) {
        return await(dao.createOrderWithStockUpdate(s.order, s.lines, s.tenders, s.outbox));
    }

    // Compares row numbers only, so a row changed in place would not be noticed.
    std::map<QString, qint64> counts() {
        std::map<QString, qint64> result;
        for (const auto& table : kSaleTables) result[table] = count(temp.db(), table);
        return result;
    }
};

TEST_F(OrdersDaoTest, ASaleIsStoredWholeAndReadsBack) {
    EXPECT_EQ(create(sale(-5, QStringLiteral("R-0001"))), -5);

    Seen<std::optional<OrderWithCustomer>> order;
    // The sink keeps a pointer to its collector, so the collector is declared before the
    // subscription and must not be moved while values can still arrive.
    auto watchOrder = dao.watchOrderWithCustomer(-5, nullptr, order.sink());
    Seen<std::vector<OrderItemWithCatalogName>> lines;
    auto watchLines = dao.watchOrderItems(-5, nullptr, lines.sink());
    Seen<std::vector<db::OrderTender>> tenders;
    auto watchTenders = dao.watchOrderTenders(-5, nullptr, tenders.sink());
    // last() reads the back of a vector, so at least one delivery has to be confirmed before it is
    // called.
    ASSERT_TRUE(order.waitFor(1) && lines.waitFor(1) && tenders.waitFor(1));

    ASSERT_TRUE(order.last());
    EXPECT_EQ(order.last()->order.uuid, QStringLiteral("R-0001"));
    EXPECT_EQ(order.last()->order.referenceNumber, QStringLiteral("R-0001"));
    EXPECT_TRUE(order.last()->order.sendToPos);
    // sale() never sets this amount, and it must read back as null and not as zero.
    EXPECT_EQ(order.last()->order.taxableAmount, std::nullopt);
    EXPECT_FALSE(order.last()->customer);

    ASSERT_EQ(lines.last().size(), 3u);
    for (const auto& l : lines.last()) EXPECT_EQ(l.orderItem.orderId, -5);
    EXPECT_EQ(lines.last()[0].catalogName, QStringLiteral("{\"en\":\"Tea\"}"));
    EXPECT_EQ(lines.last()[1].catalogName, std::nullopt) << "item 2 is not in the catalog";
    EXPECT_EQ(lines.last()[2].catalogName, std::nullopt);
    EXPECT_EQ(lines.last()[0].orderItem.quantity, 2);

    ASSERT_EQ(tenders.last().size(), 2u);
    EXPECT_EQ(tenders.last()[0].method, QStringLiteral("Cash"));
    EXPECT_EQ(tenders.last()[1].cardScheme, QStringLiteral("VISA"));
    for (const auto& t : tenders.last()) EXPECT_EQ(t.orderId, -5);

    const auto outbox = await(temp.db().select<db::OutboxOp>());
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox.front().entityId, QStringLiteral("-5"));
    EXPECT_EQ(outbox.front().idempotencyKey, QStringLiteral("R-0001"));
    // The id map row is part of the sale's own transaction.
    const auto mapping = await(temp.db().select<db::IdMapData>());
    ASSERT_EQ(mapping.size(), 1u);
    EXPECT_EQ(mapping.front().entityType, QStringLiteral("order"));
    EXPECT_EQ(mapping.front().localId, QStringLiteral("-5"));
    EXPECT_EQ(await(temp.db().select<db::Item>()).front().quantity, 40) << "a sale changes no stock";
}

TEST_F(OrdersDaoTest, ADuplicateUuidLeavesEveryTableUnchanged) {
    create(sale(-5, QStringLiteral("R-0001")));
    const auto before = counts();
    auto duplicate = sale(-6, QStringLiteral("R-0001"));
    // With the id and the outbox key both different, neither of them can be the reason for the
    // refusal; what still clashes is the reference stored on the order.
    duplicate.outbox.idempotencyKey = QStringLiteral("another-key");
    EXPECT_THROW(create(duplicate), db::DatabaseError);
    EXPECT_EQ(counts(), before);

    // An empty sale stores the order, its outbox entry and its mapping only.
    auto bare = sale(-7, QStringLiteral("R-0002"));
    bare.lines.clear();
    bare.tenders.clear();
    create(bare);
    // The first sale and the bare one make two orders and two outbox entries, while the three
    // lines all belong to the first.
    EXPECT_EQ(count(temp.db(), QStringLiteral("orders")), 2);
    EXPECT_EQ(count(temp.db(), QStringLiteral("order_items")), 3);
    EXPECT_EQ(count(temp.db(), QStringLiteral("outbox_ops")), 2);
}

TEST_F(OrdersDaoTest, ACrashBetweenAnyTwoWritesOfASaleLeavesAllOrNothing) {
    // The sale makes eight writes: order, two tenders, three lines, outbox entry, id map row.
    exec(temp.db(), QStringLiteral("CREATE TEMP TABLE writes (n INTEGER NOT NULL)"));
    exec(temp.db(), QStringLiteral("INSERT INTO writes VALUES (0)"));
    const QStringList tables{"orders", "order_tenders", "order_items", "outbox_ops", "id_map"};
    const auto empty = counts();
    // The bound follows from sale(): 1 + 2 + 3 + 1 + 1 = 8 inserts. If the sale gains a write,
    // raise it, or the last write goes untested; if it loses one, the final round no longer
    // throws.
    for (int crashAt = 1; crashAt <= 8; ++crashAt) {
        for (const auto& table : tables) {
            // Every insert into these tables raises one shared counter, and the insert that brings
            // it to crashAt is aborted. With crashAt 3, two inserts pass and the third fails,
            // whichever table it goes to. The triggers are TEMP so that they can watch tables in
            // main and still use the TEMP counter table.
            exec(temp.db(), QStringLiteral("CREATE TEMP TRIGGER crash_%1 BEFORE INSERT ON main.%1 BEGIN "
                                           "UPDATE writes SET n = n + 1; "
                                           "SELECT RAISE(ABORT, 'injected crash') WHERE (SELECT n FROM writes) = %2; END")
                                .arg(table)
                                .arg(crashAt));
        }
        EXPECT_THROW(create(sale(-5, QStringLiteral("R-0001"))), db::DatabaseError) << crashAt;
        EXPECT_EQ(counts(), empty) << "crash before write " << crashAt;
        // The next round creates triggers of the same names with a higher threshold, so these have
        // to go first.
        for (const auto& table : tables) exec(temp.db(), QStringLiteral("DROP TRIGGER crash_%1").arg(table));
        // Each round must count from the sale's first insert.
        exec(temp.db(), QStringLiteral("UPDATE writes SET n = 0"));
    }
    // The same id and reference are accepted once the triggers are gone, so the failed attempts
    // left nothing behind that would clash.
    EXPECT_EQ(create(sale(-5, QStringLiteral("R-0001"))), -5);
    EXPECT_EQ(count(temp.db(), QStringLiteral("id_map")), 1);
}

// Tenders of one session as a hand-computed fixture.
class SessionTotalsTest : public OrdersDaoTest {
protected:
    // The base set-up runs first because it stores the catalog item. The replaced tenders vary
    // method, status and scheme and no longer add up to the order's total of 23, which the DAO
    // accepts.
    void SetUp() override {
        OrdersDaoTest::SetUp();
        auto first = sale(-1, QStringLiteral("R-1"));
        first.tenders = {tender("Cash", 10, "idle"), tender("Cash", 5, "approved"),
                         tender("Card", 20, "approved", QStringLiteral("VISA")), tender("Card", 7, "declined"),
                         tender("Card", 3, "pending"), tender("Card", 4, "approved", QStringLiteral(""))};
        auto second = sale(-2, QStringLiteral("R-2"));
        second.tenders = {tender("Card", 3, "approved", QStringLiteral("n/a")), tender("cash", 1, "idle"),
                          tender("Cash", 2, "Approved")};
        auto otherSession = sale(-3, QStringLiteral("R-3"), 8);
        otherSession.tenders = {tender("Cash", 100, "idle")};
        for (const auto& s : {first, second, otherSession}) create(s);
    }
};

TEST_F(SessionTotalsTest, TenderTotalsByMethodCountPaidTendersByTheirExactMethod) {
    // Only the exact statuses idle and approved count. Cash is 10 + 5, without the 2 marked
    // Approved; Card is 20 + 4 + 3, without the declined 7 and the pending 3. Lower-case cash
    // stays a method of its own, and the 100 belongs to session 8.
    const TenderTotals expected{{"Cash", 15.0}, {"Card", 27.0}, {"cash", 1.0}};
    EXPECT_EQ(await(dao.getTenderTotalsByMethod(7)), expected);
    EXPECT_TRUE(await(dao.getTenderTotalsByMethod(99)).empty());
}

TEST_F(SessionTotalsTest, TheBreakdownLabelsCardSchemesAndKeepsTheLastSchemeOfALabel) {
    // Two card tenders, 4 from the first sale and 3 from the second, share the plain label Card
    // and add up to 7. The entry carries the scheme of the later one, n/a. The entries stand in
    // the order in which their labels first occur in the fixture.
    const std::vector<TenderBreakdownEntry> expected{
        {std::nullopt, "Cash", 15.0},
        {QStringLiteral("VISA"), "Card (VISA)", 20.0},
        {QStringLiteral("n/a"), "Card", 7.0},
        {std::nullopt, "cash", 1.0},
    };
    EXPECT_EQ(await(dao.getDetailedTenderBreakdown(7)), expected);
}

TEST_F(OrdersDaoTest, TaxAndDiscountSummariesOfASession) {
    // A session without orders gives zeros, not an error.
    EXPECT_EQ(await(dao.getSessionTaxSummary(7)), (SessionTaxSummary{0, 0, 0}));
    EXPECT_EQ(await(dao.getSessionDiscountSummary(7)), (SessionDiscountSummary{0, 0}));

    // A null and a zero discount must both stay out of the count, leaving two discounted orders
    // and 2.5 + 4.0 = 6.5.
    const std::vector<std::optional<double>> discounts{std::nullopt, 0.0, 2.5, 4.0};
    qint64 id = -1;
    for (const auto& discount : discounts) {
        auto s = sale(id, QStringLiteral("R%1").arg(id));
        s.order.discountAmount = discount;
        s.order.taxAmount = 1.5;
        s.order.subtotalInclTax = 11.5;
        // Only the first order has a taxable amount, so the sum has to treat the three nulls as
        // nothing and still give 10.
        if (id == -1) s.order.taxableAmount = 10.0;
        create(s);
        --id;
    }
    auto other = sale(-10, QStringLiteral("other"), 8);
    other.order.discountAmount = 50.0;
    other.order.taxAmount = 99.0;
    create(other);

    // Four orders give 4 * 1.5 = 6 in tax and 4 * 11.5 = 46 in subtotals; session 8's 99 must not
    // appear.
    EXPECT_EQ(await(dao.getSessionTaxSummary(7)), (SessionTaxSummary{6.0, 10.0, 46.0}));
    EXPECT_EQ(await(dao.getSessionDiscountSummary(7)), (SessionDiscountSummary{2, 6.5}));
}

TEST_F(OrdersDaoTest, SessionItemsCarryTheirCatalogNamesSkusAndCategories) {
    CatalogDao catalog(temp.db(), temp.db().clock());
    auto drinks = db::CategoriesCompanion::insert(QStringLiteral("{\"en\":\"Drinks\"}"));
    drinks.id = qint64{10};
    auto hot = db::CategoriesCompanion::insert(QStringLiteral("{\"en\":\"Hot\"}"));
    hot.id = qint64{11};
    await(catalog.upsertCategories({drinks, hot}));
    auto tea = db::ItemsCompanion::insert(QStringLiteral("{\"en\":\"Tea\"}"));
    tea.id = qint64{1};
    tea.sku = QStringLiteral("TEA-1");
    // Item 1 already exists from SetUp, so this upsert links it to both categories instead of
    // adding a second item.
    await(catalog.upsertItemsWithCategories({{tea, {10, 11}}}));

    auto s = sale(-1, QStringLiteral("R-1"));
    // Item id 0 is a third way to have no catalog match, next to an unknown id and a null one.
    s.lines.push_back(line(0, QStringLiteral("Zero"), 1.0, 1));
    create(s);
    create(sale(-2, QStringLiteral("R-2"), 8));

    const auto items = await(dao.getSessionItemsWithCategories(7));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].catalogName, QStringLiteral("{\"en\":\"Tea\"}"));
    EXPECT_EQ(items[0].sku, QStringLiteral("TEA-1"));
    EXPECT_EQ(items[0].categoryNames, (QStringList{"{\"en\":\"Drinks\"}", "{\"en\":\"Hot\"}"}));
    EXPECT_EQ(items[0].item.name, QStringLiteral("Tea"));
    for (std::size_t i = 1; i < items.size(); ++i) {  // item not stored, no item, item id 0
        EXPECT_EQ(items[i].catalogName, std::nullopt) << i;
        EXPECT_EQ(items[i].sku, std::nullopt) << i;
        EXPECT_TRUE(items[i].categoryNames.isEmpty()) << i;
    }
    EXPECT_TRUE(await(dao.getSessionItemsWithCategories(99)).empty());
}

TEST_F(OrdersDaoTest, SessionAggregatesHandleMoreOrdersThanSqliteCanBind) {
    // Far more orders and distinct items than one statement may bind as parameters.
    exec(temp.db(), QStringLiteral(
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                        "INSERT INTO orders (id, uuid, status, send_to_pos, pos_session_id, tax_amount) "
                        "SELECT -i, 'u' || i, 'completed', 1, 7, 1.0 FROM n"));
    // Order ids run from -1 to -40000, so -id gives every order a different item from 1 to 40000.
    // That is above SQLite's default ceiling of 32766 bound parameters, so a query binding one
    // parameter per id would fail.
    exec(temp.db(), QStringLiteral(
                        "INSERT INTO order_items (order_id, item_id, name, quantity) "
                        "SELECT id, -id, 'x', 1 FROM orders"));
    // Starts at 2 because SetUp has already stored item 1, and a second row with that id would be
    // rejected.
    exec(temp.db(), QStringLiteral(
                        "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                        "INSERT INTO items (id, name) SELECT i, 'item ' || i FROM n"));
    const auto items = await(dao.getSessionItemsWithCategories(7));
    ASSERT_EQ(items.size(), 40000u);
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const auto& i) { return i.catalogName.has_value(); }), 40000);
    EXPECT_DOUBLE_EQ(await(dao.getSessionTaxSummary(7)).taxAmount, 40000.0);
}

TEST_F(OrdersDaoTest, TheOrderListIsNewestFirstAndFollowsItsCustomers) {
    auto undated = sale(-1, QStringLiteral("R-1"));
    undated.order.createdAt = std::nullopt;
    // No customer -4 exists yet. The order is stored all the same and is listed without a
    // customer.
    undated.order.customerId = qint64{-4};
    create(undated);
    create(sale(-2, QStringLiteral("R-2")));
    create(sale(-3, QStringLiteral("R-3")));

    Seen<std::vector<OrderWithCustomer>> orders;
    auto watch = dao.watchAllOrders(nullptr, orders.sink());
    ASSERT_TRUE(orders.waitFor(1));
    std::vector<qint64> ids;
    for (const auto& o : orders.last()) ids.push_back(o.order.id);
    // Order -3 is the latest by a minute, and the undated order sorts last.
    EXPECT_EQ(ids, (std::vector<qint64>{-3, -2, -1}));
    EXPECT_FALSE(orders.last().back().customer);

    auto customer = db::CustomersCompanion::insert(QStringLiteral("c-uuid"), QStringLiteral("local-pos--4"),
                                                   QStringLiteral("Sara"), QStringLiteral("0500"));
    customer.id = qint64{-4};
    await(temp.db().insert(customer));
    // No order has changed here, so the second delivery shows that the watched query also reacts
    // to the customers table.
    ASSERT_TRUE(orders.waitFor(2));
    ASSERT_TRUE(orders.last().back().customer);
    EXPECT_EQ(orders.last().back().customer->fullName, QStringLiteral("Sara"));
}

TEST_F(OrdersDaoTest, AWatchedMissingOrderEmitsNullUntilItIsStored) {
    Seen<std::optional<OrderWithCustomer>> order;
    auto watch = dao.watchOrderWithCustomer(-9, nullptr, order.sink());
    ASSERT_TRUE(order.waitFor(1));
    // The first delivery is an empty optional, so a listener can tell a missing order from one
    // that has not been looked up yet.
    EXPECT_FALSE(order.last());
    create(sale(-9, QStringLiteral("R-9")));
    ASSERT_TRUE(order.waitFor(2));
    EXPECT_TRUE(order.last());
}

TEST_F(OrdersDaoTest, TheServersCopyUpsertsOnIdAndRefusesAnotherOrdersUuid) {
    auto copy = db::OrdersCompanion::insert(QStringLiteral("srv-1"), QStringLiteral("processing"));
    copy.id = qint64{501};
    copy.note = QStringLiteral("first");
    EXPECT_EQ(await(dao.upsertRemoteOrder(copy)), 501);
    // The note is left unset in this second copy, and an unset column must keep its stored value,
    // so the note stays "first" while the status changes.
    auto change = db::OrdersCompanion::insert(QStringLiteral("srv-1"), QStringLiteral("completed"));
    change.id = qint64{501};
    await(dao.upsertRemoteOrder(change));
    const auto stored = await(temp.db().select<db::Order>()).front();
    EXPECT_EQ(stored.status, QStringLiteral("completed"));
    EXPECT_EQ(stored.note, QStringLiteral("first"));

    create(sale(-1, QStringLiteral("R-1")));
    auto clash = db::OrdersCompanion::insert(QStringLiteral("R-1"), QStringLiteral("completed"));
    // The id is new but the uuid belongs to order -1. Since only a matching id leads to an update,
    // this has to fail and must not overwrite the local sale.
    clash.id = qint64{502};
    EXPECT_THROW(await(dao.upsertRemoteOrder(clash)), db::DatabaseError);
    EXPECT_EQ(count(temp.db(), QStringLiteral("orders")), 2);
}

}  // namespace
