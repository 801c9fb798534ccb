/*
 * Runs a driver's delivery repositories against a simulated tenant and checks what the server
 * holds after their calls. A request goes from a repository through its data source and the
 * phone's client to the tenant; the checks then read the lists or the wallet again, or look
 * straight into the records of the tenant's modules. Rows of a case table share one tenant, so an
 * earlier action can change what a later one meets, while gtest builds a fresh fixture for each
 * test. Money is compared in whole cents, at 10,000 micros to the cent.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <set>

#include "features/orders_delivery/data/datasources/driver_orders_data_source.h"
#include "features/orders_delivery/data/datasources/driver_wallet_data_source.h"
#include "features/orders_delivery/data/repositories/driver_orders_repository_impl.h"
#include "features/orders_delivery/data/repositories/driver_wallet_repository_impl.h"
#include "features/orders_management/data/datasources/orders_remote_data_source.h"
#include "features/orders_management/data/repositories/orders_repository_impl.h"
#include "support/tenant/delivery_world.h"
#include "support/tenant/orders_tenant_client.h"
#include "support/tenant/orders_world.h"

namespace {

using namespace delivery;
using test_support::await;
using Action = QCoro::Task<Result<OrderActionResult>>;
using Lists = delivery::OrderResponseEntity;

DevelopmentTenant::Options smallTenant() {
    DevelopmentTenant::Options options;
    options.items = 40;
    options.categories = 4;
    options.customers = 10;
    return options;
}

// The status of an order (or a sub-order) among the rows of a list; none when it is not there.
std::optional<QString> statusIn(const QList<BaseOrder>& rows, qint64 id, bool sub) {
    for (const BaseOrder& row : rows) {
        // An id is matched within one kind of row, chosen by sub, so a sub-order that happened to
        // be numbered 1009 could not answer for order 1009.
        if (const auto* order = std::get_if<Order>(&row); order && !sub && order->id == id) return order->statusKey();
        // A group is searched through its sub-orders, not by an id of its own. A sub-order that is
        // present but has no status also gives an empty result, the same as one that is absent.
        if (const auto* group = std::get_if<SubGroup>(&row); group && sub)
            for (const SubOrder& s : group->subOrders)
                if (s.id == id) return s.statusKey();
    }
    return std::nullopt;
}

// A status without an entry counts as 0, so the caller cannot tell it from an entry whose count is
// 0.
qint64 countOf(const StatusCounts& counts, const char* status) {
    for (const auto& [key, n] : counts)
        if (key == QLatin1String(status)) return n;
    return 0;
}

// A sub-order without a status becomes an empty string, which then fails the comparison with the
// expected status.
QString statusOf(const ChangedOrder& changed) {
    if (const auto* order = std::get_if<Order>(&changed)) return order->statusKey();
    return std::get<SubOrder>(changed).statusKey().value_or(QString());
}

// The driver's personal device, signed in as the driver, on the program's delivery data sources.
class DeliveryWorldTest : public ::testing::Test {
protected:
    // The sign-in runs in the constructor body, after the members below are built, so a test
    // starts with the driver already known to the tenant.
    DeliveryWorldTest() { phone.signIn(DevelopmentTenant::driver()); }

    // A failed read is recorded as a non-fatal failure and gives empty lists, so the test goes on
    // and later lookups find nothing instead of touching an absent value.
    Lists active() {
        Result<Lists> result = await(orders.activeOrders());
        EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().en.toStdString());
        return result.value_or(Lists{});
    }
    // Both lists come from a single read. The second is searched when the first gives no status,
    // so a caller need not know whether the order still waits for an action.
    std::optional<QString> statusNow(qint64 id, bool sub) {
        const Lists lists = active();
        if (auto status = statusIn(lists.allOrdersWithAction, id, sub)) return status;
        return statusIn(lists.allOrdersWithoutAction, id, sub);
    }
    // The key is built from the id, so 1011 looks up "ORD-1011". A missing key gives an empty
    // string, not an error.
    QString code(int id) const {
        return tenant.module("orders")->records().value("codes").toObject().value(QStringLiteral("ORD-%1").arg(id)).toString();
    }
    // A figure that is absent reads as 0, so an expected 0 also passes when the module has not
    // written that name.
    double figure(const char* name) const { return tenant.module("delivery")->records().value(QLatin1String(name)).toDouble(); }
    qint64 totalCents(int id) const {
        // The cast is unchecked: the module named "orders" has to be an OrdersWorld. The lock
        // covers both the lookup and the reading of the total, and the id must exist, since the
        // result is dereferenced directly.
        OrdersBook& book = *static_cast<OrdersWorld*>(tenant.module("orders"))->book();
        std::lock_guard lock(book.mutex());
        return book.order(id)->totalCents();
    }
    Wallet walletPage(PageRequest request) {
        Result<Wallet> result = await(wallets.driverWalletHist(std::move(request)));
        EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().en.toStdString());
        return result.value_or(Wallet{});
    }
    // Writes a real 32 by 32 PNG, so the upload has a file to read. It lies in the fixture's
    // temporary directory and goes away with it; a second call overwrites the first picture.
    QString photo() {
        const QString path = dir.filePath(QStringLiteral("delivered.png"));
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path, "PNG");
        return path;
    }

    // Members are built in this order and destroyed in reverse. The phone takes the tenant and the
    // clock, and the repositories take the phone's client, so moving one above what it uses would
    // hand it an object not yet built.
    ManualClock clock{QDateTime::currentDateTimeUtc()};
    DevelopmentTenant tenant{smallTenant()};
    OrdersTenantClient phone{tenant, clock, DeviceMode::personal};
    DriverOrdersRepositoryImpl orders{std::make_shared<DriverOrdersDataSourceImpl>(phone.client), clock};
    DriverWalletRepositoryImpl wallets{std::make_shared<DriverWalletDataSourceImpl>(phone.client), clock};
    QTemporaryDir dir;
};

TEST_F(DeliveryWorldTest, TheDriversListsComeWithTheirCountsAndCash) {
    const Lists lists = active();
    for (qint64 id : {1009, 1010, 1011, 1012, 1025}) EXPECT_TRUE(statusIn(lists.allOrdersWithAction, id, false)) << id;
    for (qint64 id : {5002, 5004}) EXPECT_TRUE(statusIn(lists.allOrdersWithAction, id, true)) << id;
    EXPECT_EQ(statusIn(lists.allOrdersWithoutAction, 1013, false), QStringLiteral("complete"));
    EXPECT_EQ(statusIn(lists.allOrdersWithoutAction, 1017, false), QStringLiteral("holded"));
    EXPECT_FALSE(statusIn(lists.allOrdersWithAction, 1008, false));  // not his until a driver is given
    EXPECT_FALSE(statusIn(lists.allOrdersWithoutAction, 1021, false));  // finished days ago

    ASSERT_TRUE(lists.statistics.has_value());
    EXPECT_EQ(countOf(lists.statistics->allOrdersWithAction, "on the way"), 4);
    EXPECT_EQ(countOf(lists.statistics->allOrdersWithAction, "ready for pickup"), 2);
    EXPECT_EQ(countOf(lists.statistics->allOrdersWithoutAction, "complete"), 1);
    // 1012 is left out because it is paid online. 1013 is already complete but still belongs to
    // the active total, and it alone makes up the collected part.
    const qint64 cod = totalCents(1009) + totalCents(1011) + totalCents(1025) + totalCents(1013);
    // A total of 12.50 would be 1,250 cents and so 12,500,000 micros; comparing integers keeps
    // rounding out of it.
    EXPECT_EQ(lists.walletBalance.activeTotal.micros(), cod * 10'000);
    EXPECT_EQ(lists.walletBalance.activeCollected.micros(), totalCents(1013) * 10'000);
    EXPECT_GT(lists.walletBalance.inactiveTotal.micros(), 0);
    ASSERT_EQ(lists.statuses.size(), 1 + 7);
}

TEST_F(DeliveryWorldTest, EachDriverActionChangesTheNextRead) {
    struct Case {
        const char* name;
        // The call is stored as a function and starts when the loop reaches its row, so code() and
        // photo() run then and not while the table is being built.
        std::function<Action()> call;
        qint64 id;
        bool sub;
        const char* status;
    };
    // The order of the rows matters for 1009: the first row has it picked up and the last one puts
    // the same order into "holded".
    const Case cases[] = {
        {"scanned at the store", [&] { return orders.scanOrder(QStringLiteral("ORD-1009")); }, 1009, false, "picked up"},
        {"on the way", [&] { return orders.setOnTheWay(1010); }, 1010, false, "on the way"},
        {"delivered for cash", [&] { return orders.completeOrder({1011, "cash", code(1011)}); }, 1011, false, "complete"},
        {"delivered, paid online", [&] { return orders.completeOrder({1012, "credit", code(1012)}); }, 1012, false, "complete"},
        {"delivered on site without a code", [&] { return orders.completeOrder({1025, "cash", ""}); }, 1025, false, "complete"},
        {"a sub-order picked up", [&] { return orders.subOrderScan(QStringLiteral("SUB-5002")); }, 5002, true, "on the way"},
        {"a sub-order's proof photo", [&] { return orders.uploadSubPOD({5004, photo()}); }, 5004, true, "complete"},
        {"a sub-order taken", [&] { return orders.assignSubOrder(5003); }, 5003, true, "ready for pickup"},
        {"an issue reported", [&] { return orders.deliveryIssue({"1009", "The customer asked for tomorrow."}); }, 1009, false, "holded"},
    };
    for (const Case& c : cases) {
        const Result<OrderActionResult> result = await(c.call());
        // A failed action ends the test here, because the lines below dereference the result and
        // the figures after the loop count on every row having succeeded.
        ASSERT_TRUE(result.has_value()) << c.name << ": " << result.error().en.toStdString();
        ASSERT_TRUE(result->updatedOrder.has_value()) << c.name;
        EXPECT_EQ(statusOf(*result->updatedOrder), QLatin1String(c.status)) << c.name;
        EXPECT_FALSE(result->resp.messageText(false).isEmpty()) << c.name;
        // The list is read again because the reply alone would not prove that the server kept the
        // change. An order missing from both lists gives an empty optional, which does not equal
        // the expected text.
        EXPECT_EQ(statusNow(c.id, c.sub), QLatin1String(c.status)) << c.name;
    }
    // The two pickups are the scans of ORD-1009 and SUB-5002. The four completions are 1011, 1012,
    // 1025 and sub-order 5004, which its photo completes. Cash adds up 1011 and 1025, since 1012
    // was paid by credit.
    EXPECT_EQ(figure("picked_up"), 2);
    EXPECT_EQ(figure("completed"), 4);
    EXPECT_DOUBLE_EQ(figure("cash_collected"), static_cast<double>(totalCents(1011) + totalCents(1025)) / 100.0);

    // The store sees what the driver did.
    OrdersTenantClient store{tenant, clock, DeviceMode::store};
    // This client presents a location token instead of a user's sign-in. It shares the tenant with
    // the phone, so it reads the very order the driver completed.
    store.manager->setLocationToken(tenant.issueLocationToken());
    OrdersRepositoryImpl storeOrders{std::make_shared<OrdersRemoteDataSourceImpl>(store.client)};
    EXPECT_EQ(await(storeOrders.fetchOrderDetail(1011, QStringLiteral("order")))->order->status, QStringLiteral("complete"));
    // 1010 was set on the way above and not completed since, so its customer may still need the
    // code.
    EXPECT_TRUE(await(orders.resendCustomerOTP(1010)).has_value());
}

TEST_F(DeliveryWorldTest, RefusalsCarryTheServersMessageInBothLanguages) {
    struct Case {
        const char* name;
        std::function<Action()> call;
        const char* en;
        const char* ar;
    };
    // The attempt on 1013 passes that order's own code, so what is refused is its state and not
    // the code.
    const Case cases[] = {
        {"a wrong code", [&] { return orders.completeOrder({1011, "cash", "0000"}); }, "The code is incorrect.", "الرمز غير صحيح."},
        {"completing a complete order", [&] { return orders.completeOrder({1013, "cash", code(1013)}); },
         "The order is already complete.", "الطلب مكتمل بالفعل."},
        {"on the way twice", [&] { return orders.setOnTheWay(1011); }, "The order is already on the way.", "الطلب في الطريق بالفعل."},
        {"an unknown code", [&] { return orders.scanOrder(QStringLiteral("ORD-99999")); }, "No order matches this code.",
         "لا يوجد طلب بهذا الرمز."},
        {"a store pickup order", [&] { return orders.scanOrder(QStringLiteral("ORD-1007")); },
         "This action is not allowed while the order is ready for pickup.", "لا يمكن تنفيذ هذا الإجراء والطلب جاهز للاستلام."},
        {"another driver's sub-order", [&] { return orders.assignSubOrder(5001); },
         "This sub order is assigned to another driver.", "هذا الطلب الفرعي مسند إلى سائق آخر."},
        {"no proof photo", [&] { return orders.uploadSubPOD({5004, ""}); }, "A photo of the delivery is required.",
         "صورة التسليم مطلوبة."},
        {"an empty issue", [&] { return orders.deliveryIssue({"1011", "   "}); }, "Please describe the issue.", "يرجى وصف المشكلة."},
    };
    for (const Case& c : cases) {
        const Result<OrderActionResult> result = await(c.call());
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_EQ(result.error().en, QString::fromUtf8(c.en)) << c.name;
        EXPECT_EQ(result.error().ar, QString::fromUtf8(c.ar)) << c.name;
    }
    // Three rows were aimed at 1011, with a wrong code, a repeated step and a blank issue, and it
    // is still where it started.
    EXPECT_EQ(statusNow(1011, false), QStringLiteral("on the way"));
    // The eight rows all count as refused. Completing 1013 and setting 1011 on the way ask for a
    // state the order already has, so these two count as duplicated as well.
    EXPECT_EQ(figure("refused"), 8);
    EXPECT_EQ(figure("duplicated"), 2);
    EXPECT_EQ(figure("completed"), 0);
}

TEST_F(DeliveryWorldTest, TheWalletPagesItsHistoryAndHandsOverItsCash) {
    const Wallet first = walletPage(PageRequest::first(QString(), 20));
    // The history holds 27 entries: 20 fill the first page and 7 are left for the second.
    EXPECT_EQ(first.transactions.items.size(), 20);
    ASSERT_TRUE(first.transactions.meta.nextPageUrl.has_value());
    PageRequest next = PageRequest::first(QString(), 20);
    next.nextUrl = first.transactions.meta.nextPageUrl;
    const Wallet second = walletPage(next);
    EXPECT_EQ(second.transactions.items.size(), 7);
    EXPECT_FALSE(second.transactions.meta.hasMore);
    const qint64 cash = first.cash.micros() / 10'000;  // in cents
    // The partial hand-over below takes 5,000 cents, so the wallet must hold more than that for a
    // remainder to be left.
    ASSERT_GT(cash, 5000);
    EXPECT_EQ(first.credit.micros(), 8970 * 10'000);

    // The text after the colon is an amount in whole currency units with decimals, so "50.00"
    // means 5,000 cents. A token without an amount hands over all the cash that is left.
    const auto transfer = [&](const char* token) { return await(wallets.driverWalletTransfer(QString::fromLatin1(token))); };
    const Result<DriverActionResponse> tooMuch = transfer("COLLECT-RIY01:99999");
    ASSERT_FALSE(tooMuch.has_value());
    EXPECT_TRUE(tooMuch.error().en.startsWith(QStringLiteral("The amount is more than the"))) << tooMuch.error().en.toStdString();
    EXPECT_FALSE(transfer("COLLECT-JED01").has_value());
    ASSERT_TRUE(transfer("COLLECT-RIY01:50.00").has_value());
    // A drop of exactly 5,000 cents also shows that the two refused transfers before it took
    // nothing.
    EXPECT_EQ(walletPage(PageRequest::first(QString(), 20)).cash.micros() / 10'000, cash - 5000);
    const Result<DriverActionResponse> rest = transfer("COLLECT-RIY01");
    ASSERT_TRUE(rest.has_value());
    EXPECT_EQ(rest->data.value("amount").toString(), OrdersBook::money(cash - 5000));
    const Wallet emptied = walletPage(PageRequest::first(QString(), 20));
    EXPECT_TRUE(emptied.cash.isZero());
    // The newest entry comes first, so the hand-over that emptied the wallet leads the page as a
    // debit.
    EXPECT_EQ(emptied.transactions.items.front().type, QStringLiteral("debit"));
    const Result<DriverActionResponse> again = transfer("COLLECT-RIY01");
    ASSERT_FALSE(again.has_value());
    EXPECT_EQ(again.error().ar, QStringLiteral("تم تسليم النقد من قبل."));
    // With 20,000 cents at the start, the two transfers would be 5,000 and 15,000 and this figure
    // 200.00. The last attempt, on an empty wallet, adds to duplicated and not to transfers.
    EXPECT_DOUBLE_EQ(figure("transferred"), static_cast<double>(cash) / 100.0);
    EXPECT_EQ(figure("transfers"), 2);
    EXPECT_EQ(figure("duplicated"), 1);

    // Cash collected at a door is in the wallet at once.
    ASSERT_TRUE(await(orders.completeOrder({1011, "cash", code(1011)})).has_value());
    // The wallet was empty just before, so the balance must equal this one order's total.
    EXPECT_EQ(walletPage(PageRequest::first(QString(), 20)).cash.micros() / 10'000, totalCents(1011));
}

TEST_F(DeliveryWorldTest, OnlyADriverIsServed) {
    // A client of its own is needed, because the fixture's phone is already signed in as the
    // driver. This one never signs in, hence 401.
    OrdersTenantClient stranger{tenant, clock, DeviceMode::personal};
    DriverOrdersRepositoryImpl strangers{std::make_shared<DriverOrdersDataSourceImpl>(stranger.client), clock};
    const Result<Lists> unknown = await(strangers.activeOrders());
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error().statusCode, 401);

    OrdersTenantClient till{tenant, clock, DeviceMode::personal};
    // The cashier is a known account in the wrong role, so the answer is 403 instead of 401.
    till.signIn(DevelopmentTenant::cashier());
    DriverOrdersRepositoryImpl cashiers{std::make_shared<DriverOrdersDataSourceImpl>(till.client), clock};
    const Result<Lists> cashier = await(cashiers.activeOrders());
    ASSERT_FALSE(cashier.has_value());
    EXPECT_EQ(cashier.error().statusCode, 403);
    EXPECT_EQ(cashier.error().en, QStringLiteral("This account is not a driver."));
}

}  // namespace
