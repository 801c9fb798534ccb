/*
 * Runs the orders and order-configuration repositories against a loopback HTTP server, so a case
 * covers the path from a canned reply, through the remote data source and the decoding, to a
 * Result with entities or a failure. Some cases enter through a use case and others call the
 * repository directly. The fixture hands one client to both repositories, so they meet the same
 * server. A reply has to be registered before the call that fetches it, and the awaited Result is
 * checked for a value before its entities are read.
 */
#include "features/orders_management/data/repositories/orders_repository_impl.h"

#include "core/env/env.h"
#include "core/networking/rest_test_fixture.h"
#include <QJsonArray>
#include <QJsonDocument>
#include "features/orders_management/application/fetch_order_detail_use_case.h"
#include "features/orders_management/application/fetch_orders_use_case.h"
#include "features/orders_management/application/get_order_config_use_case.h"
#include "features/orders_management/data/datasources/orders_config_remote_data_source.h"
#include "features/orders_management/data/datasources/orders_remote_data_source.h"
#include "features/orders_management/data/repositories/orders_config_repository_impl.h"
#include "support/order_payloads.h"

namespace {

using namespace order_payloads;

class OrdersRepositoryTest : public RestFixture {
protected:
    // The data sources take client_ from the base fixture, so the base set-up has to run before
    // they are built.
    void SetUp() override {
        RestFixture::SetUp();
        repository_ = std::make_shared<OrdersRepositoryImpl>(std::make_shared<OrdersRemoteDataSourceImpl>(client_));
        config_ = std::make_shared<OrdersConfigRepositoryImpl>(std::make_shared<OrdersConfigRemoteDataSourceImpl>(client_));
    }
    // Route constants carry no leading slash while the server is keyed by a path that has one, so
    // it is added here.
    void answer(const QString& route, LoopbackHttpServer::Response response) { server_.on("GET", u'/' + route, response); }
    static QByteArray bytes(const QJsonObject& json) { return QJsonDocument(json).toJson(); }

    std::shared_ptr<OrdersRepositoryImpl> repository_;
    std::shared_ptr<OrdersConfigRepositoryImpl> config_;
};

TEST_F(OrdersRepositoryTest, APageBecomesEntitiesThroughTheUseCase) {
    answer(ApiRoutes::location_orders(), reply(200, bytes(flatPage({mainOrder(1, 2, 1)}, {subOrder(2, 1)}))));
    FetchOrdersUseCase fetch(repository_);
    const Result<OrderResponseEntity> page = test_support::await(fetch(FetchOrdersParams{"all", {}, {}, {}, {}, 15}));
    // The streamed text is evaluated only when the assertion fails, so error() is not called on a
    // page that arrived.
    ASSERT_TRUE(page.has_value()) << page.error().describe().toStdString();
    // The two lists of the payload end up in one: the main order comes first and the sub-order
    // after it.
    ASSERT_EQ(page->orders.size(), 2);
    EXPECT_EQ(page->orders[0]->type, OrderType::order);
    EXPECT_EQ(page->orders[1]->type, OrderType::subOrder);
    // A record from the list is not marked full; one from the detail route is, as the detail test
    // checks.
    EXPECT_FALSE(page->orders[0]->isFull);
}

TEST_F(OrdersRepositoryTest, EveryErrorBecomesAFailureWithItsIcon) {
    struct Case {
        const char* name;
        LoopbackHttpServer::Response response;
        QString icon;
        QString en;  // empty: any
        bool sameInBothLanguages;
    };
    // One valid main order sits beside a record whose order_type is "parcel". The page fails as a
    // whole instead of keeping the good record.
    const QByteArray badRecord = bytes(flatPage({mainOrder(1, 1, 0), [] {
                                                     QJsonObject o = subOrder(2, 0);
                                                     o.insert("order_type", "parcel");
                                                     return o;
                                                 }()},
                                                {}));
    // The HTML body of the 500 offers no message to compare, so only its icon is checked. The 422
    // body supplies its own English text. The last reply is a 200 that fails in decoding, and its
    // technical text is the same in both languages.
    const Case cases[] = {
        {"server error", reply(500, "<html>oops</html>", "text/html"), FailureIcons::networkCheck, {}, false},
        {"backend message", reply(422, R"({"message":{"en":"Closed store","ar":"المتجر مغلق"}})"), FailureIcons::errorOutlined,
         "Closed store", false},
        {"one bad record", reply(200, badRecord), FailureIcons::errorOutlined,
         "OrderBaseModel.order_type: names no known order model", true},
    };
    for (const Case& c : cases) {
        server_.onNext("GET", u'/' + ApiRoutes::location_orders(), c.response);
        const Result<OrderResponseEntity> page = test_support::await(repository_->fetchOrders({"order", {}, {}, {}, {}, 15}));
        ASSERT_FALSE(page.has_value()) << c.name;
        EXPECT_EQ(page.error().icon, c.icon) << c.name;
        EXPECT_TRUE(page.error().exception) << c.name;
        if (!c.en.isEmpty()) {
            EXPECT_EQ(page.error().en, c.en) << c.name;
        }
        if (c.sameInBothLanguages) {
            EXPECT_EQ(page.error().ar, page.error().en) << c.name;
        }
    }
}

TEST_F(OrdersRepositoryTest, TheDetailMustBeOfTheKindAsked) {
    answer(ApiRoutes::location_order_details(), reply(200, bytes(QJsonObject{{"data", subOrder(9, 1)}})));
    FetchOrderDetailUseCase detail(repository_);
    const Result<OrderDetailEntity> asked = test_support::await(detail({9, "sub_order"}));
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->order->type, OrderType::subOrder);
    EXPECT_TRUE(asked->order->isFull);
    // The same id answered with a sub-order when a main order was asked for.
    const Result<OrderDetailEntity> other = test_support::await(detail({9, "order"}));
    // The reply is the one that decoded well above, so this failure comes from the kind alone:
    // "order" was asked and a sub-order came back.
    ASSERT_FALSE(other.has_value());
    EXPECT_EQ(other.error().icon, FailureIcons::errorOutlined);
    EXPECT_FALSE(other.error().ar.isEmpty());
}

TEST_F(OrdersRepositoryTest, ANextPageOutsideTheTenantGetsNoRequestAndFails) {
    PageRequest later;
    later.nextUrl = "https://collector.example.net/drivers?page=2";
    // Counted before the call, so that an equal count afterwards shows the address was refused
    // without a request reaching the server.
    const int before = server_.requestCount();
    const Result<Paginated<DriverEntity>> page = test_support::await(repository_->fetchDrivers(later));
    ASSERT_FALSE(page.has_value());
    EXPECT_EQ(page.error().en, RestClientHttp::kForeignAddress.en);
    EXPECT_EQ(server_.requestCount(), before);
}

TEST_F(OrdersRepositoryTest, TheConfigurationFailsLikeTheOrders) {
    // The body has a list but no status key, and the failure names the model and the key it lacks.
    answer(ApiRoutes::location_order_config(), reply(200, R"({"data":[]})"));
    GetOrderConfigUseCase getConfig(config_);
    const Result<OrderConfigEntity> missing = test_support::await(getConfig({}));
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().en, QStringLiteral("OrderConfigResponseModel.status: is missing"));
    EXPECT_EQ(missing.error().ar, missing.error().en);
    EXPECT_EQ(missing.error().icon, FailureIcons::errorOutlined);

    // Registering the same route again has to replace the earlier answer, or the second call would
    // fail like the first.
    server_.on("GET", u'/' + ApiRoutes::location_order_config(), reply(200, R"({"status":"success","data":[]})"));
    const Result<OrderConfigEntity> empty = test_support::await(getConfig({}));
    ASSERT_TRUE(empty.has_value());
    // An empty configuration is a success and still yields one tab.
    EXPECT_EQ(empty->tabsFor(false).size(), 1);
}

}  // namespace
