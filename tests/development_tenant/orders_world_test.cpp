/*
 * Exercises order lists, filters, configuration, actions, drivers and broadcasts of the orders
 * module through the app's own repositories and realtime services. In OrdersWorldTest calls go
 * over the REST client to a small tenant, and results are checked three ways: by the reply, by
 * reading the order again, and by the module's counters. OrdersRealtimeTest builds the modules on
 * a context that stores broadcasts, wraps each one as a socket frame and feeds it to the store's
 * and the driver's services. The expected ids and totals rest on the tenant's seeded orders, and
 * each test starts from a fresh tenant.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <set>

#include "core/constant/shipping_method.h"
#include "core/services/realtime/realtime_frames.h"
#include "features/orders_delivery/data/services/delivery_realtime_service.h"
#include "features/orders_management/data/datasources/orders_config_remote_data_source.h"
#include "features/orders_management/data/datasources/orders_remote_data_source.h"
#include "features/orders_management/data/repositories/orders_config_repository_impl.h"
#include "features/orders_management/data/repositories/orders_repository_impl.h"
#include "features/orders_management/data/services/order_document_fetcher.h"
#include "features/orders_management/data/services/orders_options_fetcher.h"
#include "features/orders_management/data/services/orders_realtime_service.h"
#include "support/tenant/delivery_world.h"
#include "support/tenant/orders_tenant_client.h"
#include "support/tenant/orders_world.h"

namespace {

using test_support::await;
using Update = QCoro::Task<Result<OrderUpdateResponseEntity>>;

// The sizes are part of the expectations: ids and totals in the tests below were written for this
// seed.
DevelopmentTenant::Options smallTenant() {
    DevelopmentTenant::Options options;
    options.items = 40;
    options.categories = 4;
    options.customers = 10;
    return options;
}

FetchOrdersParams ofType(const char* type, const char* search = "", FilterValues filters = {}) {
    FetchOrdersParams params;
    params.type = QString::fromLatin1(type);
    params.search = QString::fromLatin1(search);
    params.filters = std::move(filters);
    return params;
}

// A set drops the order of the page and merges repeated ids, so comparisons made with it are about
// membership only.
std::set<int> idsOf(const OrderResponseEntity& page) {
    std::set<int> ids;
    for (const OrderPtr& order : page.orders) ids.insert(order->id);
    return ids;
}

// The store's device (the location's token) on the program's orders data source and repository.
class OrdersWorldTest : public ::testing::Test {
protected:
    // The location token is what the tenant accepts this device by; a client built the same way
    // without it is answered with 401 in a later test.
    OrdersWorldTest() { store.manager->setLocationToken(tenant.issueLocationToken()); }

    // A failure is recorded without stopping the test, and the caller then works on an empty page.
    OrderResponseEntity page(const FetchOrdersParams& params) {
        Result<OrderResponseEntity> result = await(repository.fetchOrders(params));
        EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().en.toStdString());
        return result.value_or(OrderResponseEntity{});
    }
    // Returns null on failure, so callers that go on to read the order need to assert it first.
    OrderPtr detail(int id, const QString& type) {
        Result<OrderDetailEntity> result = await(repository.fetchOrderDetail(id, type));
        EXPECT_TRUE(result.has_value()) << id << (result ? "" : result.error().en.toStdString());
        return result ? result->order : nullptr;
    }
    // Reads the order's completion code from the module's records, where the key for 1007 is
    // "ORD-1007". An order without a code gives an empty string.
    QString code(int id) const {
        return tenant.module("orders")->records().value("codes").toObject().value(QStringLiteral("ORD-%1").arg(id)).toString();
    }
    int figure(const char* name) const { return tenant.module("orders")->records().value(QLatin1String(name)).toInt(); }

    // The client takes both the clock and the tenant, and the repository takes the client, so
    // these four must stay in this order.
    ManualClock clock{QDateTime::currentDateTimeUtc()};
    DevelopmentTenant tenant{smallTenant()};
    OrdersTenantClient store{tenant, clock, DeviceMode::store};
    OrdersRepositoryImpl repository{std::make_shared<OrdersRemoteDataSourceImpl>(store.client)};
};

TEST_F(OrdersWorldTest, ListsTheStoresOrdersPageByPageWithTheirCounts) {
    FetchOrdersParams first = ofType("order");
    const OrderResponseEntity one = page(first);
    ASSERT_EQ(one.orders.size(), 15);
    EXPECT_EQ(one.orders.front()->id, 1001);  // the newest first
    EXPECT_EQ(one.pagination.ordersTotal, 25);
    ASSERT_TRUE(one.pagination.ordersNext.has_value());
    // The counts per status must add up to the 25 orders of the list, not to the 15 on this page.
    int counted = 0;
    for (int n : one.orderStatusCounts) counted += n;
    EXPECT_EQ(counted, 25);
    EXPECT_EQ(one.orderStatusCounts.value(QStringLiteral("pending")), 3);
    EXPECT_EQ(one.orderStatusCounts.value(QStringLiteral("on the way")), 3);

    // A copy with only the cursor changed, so the second page is cut from the same query as the
    // first.
    FetchOrdersParams next = first;
    next.ordersCursor = one.pagination.ordersNext;
    const OrderResponseEntity two = page(next);
    EXPECT_EQ(two.orders.size(), 10);
    EXPECT_FALSE(two.pagination.ordersNext.has_value());
    std::set<int> all = idsOf(one);
    // Merging adds only ids that are new. 15 and 10 reach 25 only if the two pages share no order.
    all.merge(idsOf(two));
    EXPECT_EQ(all.size(), 25u);

    const OrderResponseEntity both = page(ofType("all"));
    // With both kinds requested each is paged separately: 15 of the 25 orders, plus the 7
    // sub-orders, which fit on one page.
    EXPECT_EQ(both.orders.size(), 15 + 7);  // a page of each kind
    EXPECT_EQ(both.pagination.subOrdersTotal, 7);
    EXPECT_FALSE(both.subOrderStatusCounts.isEmpty());
}

TEST_F(OrdersWorldTest, TabsSearchAndFiltersNarrowTheList) {
    struct Case {
        const char* name;
        FetchOrdersParams params;
        std::set<int> ids;
    };
    // The pending tab asks for three statuses and so finds five orders, though only 3 are counted
    // as "pending" itself. Values in one array are alternatives, since an order has a single
    // status. The preparing location is where a sub-order comes from: 5002 goes from location 4 to
    // 7 and is therefore missing from the result for 7.
    const Case cases[] = {
        {"the pending tab",
         ofType("order", "", FilterValues{{"status", QJsonArray{"pending", "waiting for assignment", "placed"}}}),
         {1001, 1002, 1003, 1004, 1024}},
        {"a customer's name", ofType("order", "noura"), {1001, 1009, 1017, 1025}},
        {"a reference", ofType("all", "ORD-1007"), {1007}},
        {"the shipping method", ofType("order", "", FilterValues{{"filters[shipping_method]", QJsonArray{"Store Pickup"}}}),
         {1002, 1006, 1007, 1016, 1019}},
        {"payment and status",
         ofType("order", "", FilterValues{{"filters[payment_method]", QJsonArray{"Online Payment"}},
                                          {"filters[order_status]", QJsonArray{"on the way", "complete"}}}),
         {1012, 1019, 1022}},
        {"the sub-orders", ofType("sub_order"), {5001, 5002, 5003, 5004, 5005, 5006, 5007}},
        {"a sub-order status",
         ofType("sub_order", "", FilterValues{{"filters[sub_order_status]", QJsonArray{"ready for pickup"}}}), {5002}},
        {"the preparing location",
         ofType("sub_order", "", FilterValues{{"filters[responsible_location_id]", QJsonArray{7}}}), {5004, 5005, 5007}},
    };
    // Compared with EXPECT, so one wrong case doesn't hide the others, and the name tells which
    // one it was.
    for (const Case& c : cases) EXPECT_EQ(idsOf(page(c.params)), c.ids) << c.name;
}

TEST_F(OrdersWorldTest, TheConfigurationGivesTabsAndFiltersWhoseOptionsLoad) {
    OrdersConfigRepositoryImpl configs{std::make_shared<OrdersConfigRemoteDataSourceImpl>(store.client)};
    const Result<OrderConfigEntity> config = await(configs.getConfig());
    ASSERT_TRUE(config.has_value()) << config.error().en.toStdString();
    QStringList tabs;
    for (const OrderTabDef& tab : config->tabsFor(false)) tabs << tab.key;
    // Checks that these keys are present, not that they are the complete list; a failure prints
    // the tabs that did arrive.
    for (const char* key : {"all", "pending", "processing", "ready", "delivered", "canceled", "na", "issue"})
        EXPECT_TRUE(tabs.contains(QLatin1String(key))) << key << tabs.join(u',').toStdString();
    EXPECT_EQ(config->statusFor(false, QStringLiteral("holded"))->names.ar, QStringLiteral("معلق"));

    // Copied out of the configuration, because the field's key and its remote description are both
    // needed after the loop.
    std::optional<DynamicFilterField> source;
    for (const DynamicFilterField& field : config->filtersForType(QStringLiteral("sub_order")))
        if (field.key == u"filters[responsible_location_id]") source = field;
    ASSERT_TRUE(source && source->remote);
    // The returned function takes the field's remote description, a page number and a search text.
    // An empty search gives all 5 places, "jeddah" just the one with value 4.
    const RemoteOptionsFetcher fetch = ordersOptionsFetcher(store.client);
    const Result<RemoteOptionsPage> places = await(fetch(*source->remote, 1, QString()));
    ASSERT_TRUE(places.has_value());
    ASSERT_EQ(places->options.size(), 5);
    EXPECT_EQ(places->options.front().labelAr, QStringLiteral("الرياض العليا"));
    const Result<RemoteOptionsPage> found = await(fetch(*source->remote, 1, QStringLiteral("jeddah")));
    ASSERT_EQ(found->options.size(), 1);
    EXPECT_EQ(found->options.front().value, QJsonValue(4));

    // The chosen option goes back under the field's key.
    FetchOrdersParams chosen = ofType("sub_order");
    chosen.filters.set(source->key, QJsonArray{found->options.front().value});
    // Location 4 prepares only sub-order 5002, so the option's value has made the full round from
    // the server to the screen and back as a filter.
    EXPECT_EQ(idsOf(page(chosen)), (std::set<int>{5002}));
    // Both conditions must hold for the same field: the right key with another input type doesn't
    // count.
    bool dates = false;
    for (const DynamicFilterField& field : config->filtersForType(QStringLiteral("order")))
        dates = dates || (field.key == u"filters[created_at]" && field.input == DynamicFilterInput::dateRange);
    EXPECT_TRUE(dates);
}

TEST_F(OrdersWorldTest, DetailsOfAnOrderAndASubOrderWithTheirDocuments) {
    const OrderPtr order = detail(1007, QStringLiteral("order"));
    ASSERT_TRUE(order && order->mainDetails());
    EXPECT_TRUE(order->isFull);
    EXPECT_EQ(order->status, QStringLiteral("ready for pickup"));
    EXPECT_EQ(order->items.size(), 2);
    EXPECT_EQ(order->mainDetails()->customer.fullName, QStringLiteral("Mohammed Al-Qahtani"));
    // The wire text is converted before comparing, which also proves that the app knows the value
    // the server sends.
    EXPECT_EQ(ShippingMethod::fromWire(order->mainDetails()->shippingMethod), ShippingMethod::storePickup);

    const OrderPtr sub = detail(5002, QStringLiteral("sub_order"));
    ASSERT_TRUE(sub && sub->subDetails());
    EXPECT_EQ(sub->type, OrderType::subOrder);
    EXPECT_EQ(sub->subDetails()->source.id, 4);
    EXPECT_EQ(sub->subDetails()->destination.id, 7);
    EXPECT_TRUE(sub->subDetails()->isDriverAssigned());

    // The invoice link is a full address on the tenant's host, fetched outside the REST client, so
    // this transport needs its own mapping from that host to the local port.
    auto network = std::make_shared<TestTransport>();
    network->mapHost(TestTransport::tenantHost(QStringLiteral("demo")), tenant.port());
    OrderDocumentFetcher documents(network);
    const QString link = order->mainDetails()->invoiceFileLink.value_or(QString());
    const Result<OrderDocumentBytes> invoice = await(documents.fetch(link));
    ASSERT_TRUE(invoice.has_value()) << link.toStdString();
    EXPECT_TRUE(invoice->bytes.startsWith("%PDF"));
    // Cuts the link before "?signature=" and appends a false one. The path is then still right,
    // and the refusal can only come from the signature.
    EXPECT_FALSE(await(documents.fetch(link.section(QStringLiteral("?signature="), 0, 0) + QStringLiteral("?signature=forged"))).has_value());
}

// Runs eleven actions on different orders of one tenant. Each must report the new status in its
// reply and show it again in a separate read, so a reply that doesn't match the stored state is
// caught.
TEST_F(OrdersWorldTest, EachActionChangesTheNextRead) {
    struct Case {
        const char* name;
        // Holding a function instead of a started task delays each call until the loop reaches it,
        // so the actions run one after another and code(1007) is looked up only then.
        std::function<Update()> call;
        int id;
        const char* type;
        const char* status;
    };
    const Case cases[] = {
        {"full availability", [&] { return repository.confirmAvailability({1003, "full_available", {}}); }, 1003, "order", "processing"},
        {"partial availability", [&] { return repository.confirmAvailability({1001, "partial_available", {{101, 1}}}); }, 1001,
         "order", "Partial N/A"},
        {"nothing available", [&] { return repository.confirmAvailability({1024, "not_available", {}}); }, 1024, "order", "Full N/A"},
        {"split into sub-orders",
         [&] {
             // Two sub-orders in one request, prepared at locations 3 and 4. The order itself
             // moves to "sub-pending".
             return repository.createSubOrders({1004, {{3, 7, 21, {{103, 4}}}, {4, 7, 21, {{110, 2}, {104, 2}}}}});
         },
         1004, "order", "sub-pending"},
        {"ready, waiting for a driver", [&] { return repository.setOrderReady(1005); }, 1005, "order", "assignment"},
        {"ready for the customer", [&] { return repository.setOrderReady(1006); }, 1006, "order", "ready for pickup"},
        {"a sub-order ready without a driver", [&] { return repository.setSubOrderReady(5005); }, 5005, "sub_order",
         "waiting for assignment"},
        {"a driver for a sub-order", [&] { return repository.assignSubOrderDriver(AssignDriverParams::of(5003, 22)); }, 5003,
         "sub_order", "ready for pickup"},
        {"a driver for an order", [&] { return repository.assignSubOrderDriver(AssignDriverParams::of(1008, 8)); }, 1008, "order",
         "ready for pickup"},
        {"completed with the customer's code", [&] { return repository.completeOrder({1007, code(1007)}); }, 1007, "order",
         "complete"},
        {"returned", [&] { return repository.returnOrder(1019); }, 1019, "order", "returned"},
    };
    for (const Case& c : cases) {
        const Result<OrderUpdateResponseEntity> result = await(c.call());
        ASSERT_TRUE(result.has_value()) << c.name << ": " << result.error().en.toStdString();
        ASSERT_TRUE(result->order) << c.name;
        EXPECT_EQ(result->order->status, QLatin1String(c.status)) << c.name;
        EXPECT_FALSE(result->message.en.isEmpty()) << c.name;
        // Asks the server again instead of trusting the order in the reply.
        const OrderPtr read = detail(c.id, QLatin1String(c.type));
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->status, QLatin1String(c.status)) << c.name;
    }
    {
        // Looks at the shared book directly, under its mutex because the server works on the same
        // data. The enclosing block releases the lock before detail() sends the next request.
        OrdersBook& book = *static_cast<OrdersWorld*>(tenant.module("orders"))->book();
        std::lock_guard lock(book.mutex());
        EXPECT_EQ(book.order(1001)->items.at(0).available, 1);  // what the store can give of a partial order
        // An item left out of a partial confirmation counts as having none available.
        EXPECT_EQ(book.order(1001)->items.at(1).available, 0);
    }
    const OrderPtr split = detail(1004, QStringLiteral("order"));
    ASSERT_EQ(split->mainDetails()->subOrders.size(), 2);
    // The sub-order from location 4 is listed first although it was second in the request.
    EXPECT_EQ(split->mainDetails()->subOrders.front()->subDetails()->source.id, 4);
    // One advance for each of the eleven cases; the split also created two sub-orders, and nothing
    // was refused.
    EXPECT_EQ(figure("advanced"), 11);
    EXPECT_EQ(figure("created"), 2);
    EXPECT_EQ(figure("refused"), 0);
}

// Each case expects the exact text in both languages and the status. An unknown order is 404,
// while an action the order's state or input doesn't allow is 422.
TEST_F(OrdersWorldTest, RefusalsCarryTheServersMessageInBothLanguages) {
    struct Case {
        const char* name;
        std::function<Update()> call;
        const char* en;
        const char* ar;
        int status;
    };
    // The already complete order is sent with its correct code, so the refusal comes from its
    // status and not from the code.
    const Case cases[] = {
        {"a wrong code", [&] { return repository.completeOrder({1007, "0000"}); }, "The code is incorrect.", "الرمز غير صحيح.", 422},
        {"completing a complete order", [&] { return repository.completeOrder({1019, code(1019)}); }, "The order is already complete.",
         "الطلب مكتمل بالفعل.", 422},
        {"availability confirmed twice", [&] { return repository.confirmAvailability({1005, "full_available", {}}); },
         "The order's availability was already confirmed.", "تم تأكيد توفر الطلب من قبل.", 422},
        {"ready before the check", [&] { return repository.setOrderReady(1001); },
         "This action is not allowed while the order is placed.", "لا يمكن تنفيذ هذا الإجراء والطلب تم الطلب.", 422},
        {"an unknown driver", [&] { return repository.assignSubOrderDriver(AssignDriverParams::of(5003, 999)); },
         "The selected driver is invalid.", "السائق المختار غير صالح.", 422},
        {"returning a pending order", [&] { return repository.returnOrder(1002); },
         "This action is not allowed while the order is pending.", "لا يمكن تنفيذ هذا الإجراء والطلب قيد الانتظار.", 422},
        {"an unknown order", [&] { return repository.setOrderReady(424242); }, "The order was not found.", "الطلب غير موجود.", 404},
        {"a code for a canceled order", [&] { return repository.resendOtp(1018); },
         "This action is not allowed while the order is canceled.", "لا يمكن تنفيذ هذا الإجراء والطلب ملغي.", 422},
    };
    for (const Case& c : cases) {
        const Result<OrderUpdateResponseEntity> result = await(c.call());
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_EQ(result.error().en, QString::fromUtf8(c.en)) << c.name;
        // The expected texts are UTF-8 literals, so they go through fromUtf8(); a Latin-1
        // conversion would garble the Arabic.
        EXPECT_EQ(result.error().ar, QString::fromUtf8(c.ar)) << c.name;
        EXPECT_EQ(result.error().statusCode, c.status) << c.name;
    }
    // The wrong code must not have moved order 1007.
    EXPECT_EQ(detail(1007, QStringLiteral("order"))->status, QStringLiteral("ready for pickup"));
    EXPECT_EQ(figure("refused"), 8);
    // Two of the eight refusals repeat a step already taken, completing 1019 and confirming 1005.
    // They are counted here as well as among the refused.
    EXPECT_EQ(figure("duplicated"), 2);
    EXPECT_EQ(figure("advanced"), 0);
}

TEST_F(OrdersWorldTest, DriversComePageByPageWithTheirCurrentOrders) {
    const Result<Paginated<DriverEntity>> first = await(repository.fetchDrivers(PageRequest::first()));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->items.size(), 15);
    ASSERT_TRUE(first->meta.nextPageUrl.has_value());
    // The second request follows the address from the first page's meta data. 15 and 2 make 17
    // drivers, after which hasMore is false.
    PageRequest next = PageRequest::first();
    next.nextUrl = first->meta.nextPageUrl;
    const Result<Paginated<DriverEntity>> second = await(repository.fetchDrivers(next));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->items.size(), 2);
    EXPECT_FALSE(second->meta.hasMore);
    EXPECT_EQ(await(repository.fetchDrivers(PageRequest::first(QStringLiteral("yousef"))))->items.size(), 2);

    // Describes the driver counts endpoint for the options fetcher, in the same form the
    // configuration uses for a remote filter.
    DynamicFilterRemote counts{ApiRoutes::location_driver_counts(), true, QStringLiteral("data"), std::nullopt, QStringLiteral("id"), true};
    const Result<RemoteOptionsPage> busy = await(driverCountsOptionsFetcher(store.client)(counts, 1, QString()));
    ASSERT_TRUE(busy.has_value());
    // The fetcher joins the driver's name and number of current orders into one label, here 7
    // orders.
    EXPECT_EQ(busy->options.front().labelEn, QStringLiteral("Khalid Driver · 7"));
    EXPECT_TRUE(busy->hasMore);
}

TEST_F(OrdersWorldTest, AnUnknownCallerIsTurnedAway) {
    // Same device mode as the fixture's store but with no location token set, which alone accounts
    // for the 401.
    OrdersTenantClient stranger{tenant, clock, DeviceMode::store};
    OrdersRepositoryImpl strangers{std::make_shared<OrdersRemoteDataSourceImpl>(stranger.client)};
    const Result<OrderResponseEntity> refused = await(strangers.fetchOrders(ofType("all")));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().statusCode, 401);

    OrdersTenantClient cashier{tenant, clock, DeviceMode::locationPersonal};
    // This client isn't given a location token here either; signing in as the cashier is enough
    // for the list to be served.
    cashier.signIn(DevelopmentTenant::cashier());
    OrdersRepositoryImpl cashiers{std::make_shared<OrdersRemoteDataSourceImpl>(cashier.client)};
    EXPECT_TRUE(await(cashiers.fetchOrders(ofType("all"))).has_value());
}

// Controls change the module directly, as if something happened on the server's side, and the
// app's repository then reads the effect over HTTP.
TEST_F(OrdersWorldTest, ControlsPlaceOrdersAndMoveThemOnTheServer) {
    TenantModule& orders = *tenant.module("orders");
    const std::optional<TenantModule::Response> placed = orders.control(QStringLiteral("new_order"), {{"delivery", true}});
    ASSERT_TRUE(placed && placed->status == 200);
    const QJsonObject made = QJsonDocument::fromJson(placed->body).object();
    const int id = made.value("order_id").toInt();
    // The code in the control's answer must be the same one the records hold for the new order.
    EXPECT_EQ(made.value("code").toString(), code(id));
    const OrderResponseEntity first = page(ofType("order"));
    EXPECT_EQ(first.orders.front()->id, id);
    EXPECT_EQ(first.orders.front()->status, QStringLiteral("placed"));

    ASSERT_EQ(orders.control(QStringLiteral("order_status"), {{"id", id}, {"status", "processing"}})->status, 200);
    EXPECT_EQ(detail(id, QStringLiteral("order"))->status, QStringLiteral("processing"));
    // No driver is named, and the order ends up with driver 8.
    ASSERT_EQ(orders.control(QStringLiteral("assign_driver"), {{"id", id}})->status, 200);
    const OrderPtr assigned = detail(id, QStringLiteral("order"));
    EXPECT_EQ(assigned->status, QStringLiteral("ready for pickup"));
    EXPECT_EQ(assigned->mainDetails()->driver->value("id").toInt(), 8);
    EXPECT_EQ(orders.control(QStringLiteral("order_status"), {{"id", id}, {"status", "flying"}})->status, 422);
    EXPECT_EQ(figure("created"), 1);
    // The status change and the driver's assignment make 2; the refused status "flying" adds
    // nothing.
    EXPECT_EQ(figure("advanced"), 2);
}

// The module on a context that keeps what it broadcasts, read back by the program's realtime services.
class OrdersRealtimeTest : public ::testing::Test {
protected:
    // Keeps one broadcast as the module handed it over, before it is wrapped as a frame.
    struct Sent {
        QString channel, event;
        QJsonObject data;
    };
    // Fills the context before a test builds its modules on it. The callback captures this fixture
    // and appends to its vector; the modules are locals of the test, so they are gone before the
    // fixture is.
    OrdersRealtimeTest() {
        context.tenant = QStringLiteral("demo");
        context.locationId = DevelopmentTenant::kLocationId;
        context.accounts = DevelopmentTenant::accounts();
        context.broadcast = [this](const QString& channel, const QString& event, const QJsonObject& data) {
            sent.push_back({channel, event, data});
        };
    }
    // The socket's frame of a broadcast.
    static QJsonObject frame(const Sent& s) {
        // The data field is a string holding compact JSON, not a nested object, so the receiving
        // service has to parse twice as it does with a real socket frame.
        return QJsonObject{{"event", s.event}, {"channel", s.channel},
                           {"data", QString::fromUtf8(QJsonDocument(s.data).toJson(QJsonDocument::Compact))}};
    }
    // Gives the first broadcast on the channel, or null. The pointer leads into the vector and is
    // no longer valid once that is cleared or grows.
    const Sent* on(const QString& channel) const {
        for (const Sent& s : sent)
            if (s.channel == channel) return &s;
        return nullptr;
    }

    ManualClock clock{QDateTime::currentDateTimeUtc()};
    TenantContext context;
    std::vector<Sent> sent;
};

TEST_F(OrdersRealtimeTest, ChangesReachTheStoreAndTheDriverAsTheirServicesDecodeThem) {
    OrdersWorld orders(context);
    // Both modules work on one book, owned by the orders module, which is therefore declared first
    // and destroyed last.
    DeliveryWorld delivery(context, orders.book());
    ASSERT_EQ(orders.control(QStringLiteral("assign_driver"), {{"id", 1008}, {"driver_id", 8}})->status, 200);
    const Sent* store = on(QStringLiteral("presence-tenant.demo"));
    const Sent* driver = on(QStringLiteral("private-notify.demo.8"));
    ASSERT_TRUE(store && driver);
    EXPECT_EQ(store->event, QLatin1String(realtime_frames::kBroadcastNotification));
    EXPECT_EQ(store->data.value("feature_type").toString(), QStringLiteral("order-management"));

    OrdersRealtimeService storeSide(clock);
    std::vector<OrderRealtimeMessage> changes;
    QObject::connect(&storeSide, &OrdersRealtimeService::messageReceived, [&](const OrderRealtimeMessage& m) { changes.push_back(m); });
    // The store's service may deliver its message later than this call, hence the wait before
    // reading it.
    storeSide.ingestOrder(frame(*store));
    ASSERT_TRUE(test_support::waitUntil([&] { return !changes.empty(); }));
    EXPECT_EQ(changes.front().orderId, 1008);
    // The broadcast carries the status before the change too: assigning a driver took the order
    // from "assignment" to "ready for pickup".
    EXPECT_EQ(changes.front().oldStatus, QStringLiteral("assignment"));
    EXPECT_EQ(changes.front().order->status, QStringLiteral("ready for pickup"));
    EXPECT_TRUE(changes.front().statusCounts.has_value());

    delivery::DeliveryRealtimeService driverSide(clock);
    std::vector<delivery::DeliveryRealtimeMessage> delivered;
    QObject::connect(&driverSide, &delivery::DeliveryRealtimeService::messagePublished,
                     [&](const delivery::DeliveryRealtimeMessage& m) { delivered.push_back(m); });
    driverSide.ingestOrder(frame(*driver));
    // Checked without waiting, unlike the store's side: the driver's service publishes during
    // ingestOrder().
    ASSERT_EQ(delivered.size(), 1u);
    // std::get throws if the message holds a sub-order, so this checks the kind of order as well
    // as its id.
    EXPECT_EQ(std::get<delivery::Order>(delivered.front().order).id, 1008);
    EXPECT_EQ(std::get<delivery::Order>(delivered.front().order).statusKey(), QStringLiteral("ready for pickup"));

    // This ends the use of the store and driver pointers taken above, which is why on() is called
    // afresh from here.
    sent.clear();
    ASSERT_EQ(orders.control(QStringLiteral("order_status"), {{"id", 5002}, {"sub_order", true}, {"status", "on the way"}})->status, 200);
    ASSERT_TRUE(on(QStringLiteral("presence-tenant.demo")) && on(QStringLiteral("private-notify.demo.8")));
    EXPECT_EQ(on(QStringLiteral("presence-tenant.demo"))->data.value("feature_type").toString(), QStringLiteral("suborder-management"));
    // Without this the wait below would end at once on the earlier message.
    changes.clear();
    storeSide.ingestSubOrder(frame(*on(QStringLiteral("presence-tenant.demo"))));
    ASSERT_TRUE(test_support::waitUntil([&] { return !changes.empty(); }));
    EXPECT_EQ(changes.front().order->type, OrderType::subOrder);
    EXPECT_EQ(changes.front().order->status, QStringLiteral("on the way"));
    driverSide.ingestSubOrder(frame(*on(QStringLiteral("private-notify.demo.8"))));
    // This list was not cleared, so the size grows to 2 and the sub-order is the last entry.
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(std::get<delivery::SubOrder>(delivered.back().order).id, 5002);
    EXPECT_TRUE(delivered.back().orderWithAction);

    // A new order reaches the store only: no driver carries it yet.
    sent.clear();
    orders.control(QStringLiteral("new_order"), {});
    // A total of one broadcast proves that the driver's channel got nothing.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().data.value("type").toString(), QStringLiteral("order_created"));
}

}  // namespace
