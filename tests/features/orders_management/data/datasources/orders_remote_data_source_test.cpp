/*
 * Runs the orders data source against a loopback HTTP server and checks both directions: how
 * parameters become a query or a JSON body, and how canned answers decode into models. The
 * fixture's fallback picks an answer by the end of the request path, and the tests then read the
 * server's last request. That record moves on with the next call, so a call has to be awaited and
 * its request inspected before another is sent.
 */
#include "features/orders_management/data/datasources/orders_remote_data_source.h"

#include <QUrlQuery>

#include "core/env/env.h"
#include "core/networking/rest_test_fixture.h"
#include <QJsonArray>
#include <QJsonDocument>
#include "support/order_payloads.h"

namespace {

using namespace order_payloads;
using Query = QList<std::pair<QString, QString>>;

class OrdersRemoteDataSourceTest : public RestFixture {
protected:
    // The base SetUp runs first because client_ and server_, used right after it, belong to
    // RestFixture.
    void SetUp() override {
        RestFixture::SetUp();
        remote_ = std::make_shared<OrdersRemoteDataSourceImpl>(client_);
        server_.setFallback([](const LoopbackHttpServer::Request& request) {
            if (request.path.endsWith(ApiRoutes::location_orders()))
                return reply(200, QJsonDocument(flatPage({mainOrder(1, 1, 0)}, {subOrder(2, 1)})).toJson());
            if (request.path.endsWith(ApiRoutes::location_order_details())) return reply(200, QJsonDocument(subOrder(9, 1)).toJson());
            if (request.path.endsWith(ApiRoutes::location_drivers()))
                return reply(200, R"({"status":"success","data":[{"id":4,"name":"Fahad"}],"pagination":{}})");
            // Paths matched by none of the above get a bare success answer. It decodes as an
            // operation result although it carries no order and no counts.
            return reply(200, R"({"status":"success","message":{"en":"Done","ar":"تم"}})");
        });
    }

    // The query of the last request, decoded, in order.
    Query lastQuery() const {
        // A list of pairs, unlike a map, keeps repeated keys and their order. Values are decoded
        // after the split on '&', so an escaped '&' stays inside its value.
        Query query;
        for (const auto& [key, value] : QUrlQuery(server_.lastRequest().query).queryItems(QUrl::FullyDecoded))
            query.append({key, value});
        return query;
    }

    QJsonObject lastBody() const { return jsonOf(server_.lastRequest().body); }

    std::shared_ptr<OrdersRemoteDataSourceImpl> remote_;
};

TEST_F(OrdersRemoteDataSourceTest, ThePageQueryCarriesOnlyTheValuesThatAreSet) {
    FetchOrdersParams params;
    params.type = "sub_order";
    // Three of the four filters hold nothing: the empty list, the empty text and the null leave no
    // entry in the query. The list of two ids repeats its key, as responsible_location_id[]=3 and
    // responsible_location_id[]=4.
    params.filters = FilterValues{{"status", QJsonArray{}},
                                  {"responsible_location_id", QJsonArray{3, 4}},
                                  {"payment_method", ""},
                                  {"x", QJsonValue()}};
    const OrderResponseModel page = test_support::await(remote_->fetchOrders(params));
    EXPECT_EQ(page.orders.size(), 2);
    EXPECT_EQ(server_.lastRequest().method, QStringLiteral("GET"));
    EXPECT_EQ(server_.lastRequest().path, u'/' + ApiRoutes::location_orders());
    Query query = lastQuery();
    // location_id and tenant are in the request without being in the params. They are taken out so
    // that the rest can be compared exactly, order included.
    query.removeIf([](const auto& entry) { return entry.first == u"location_id" || entry.first == u"tenant"; });
    EXPECT_EQ(query, (Query{{"per_page", "15"},
                            {"order_type", "sub_order"},
                            {"responsible_location_id[]", "3"},
                            {"responsible_location_id[]", "4"}}));
}

TEST_F(OrdersRemoteDataSourceTest, StatusesCursorsAndSearchTravelAsSingleValues) {
    FetchOrdersParams params;
    params.type = "order";
    // Unescaped, this text would end at the '&' and add a page parameter, which the check for an
    // empty page would catch. The cursor below tries the same with a second per_page.
    params.search = "x&page=9";
    params.ordersCursor = "c1&per_page=500";
    params.filters = FilterValues{{"status", QJsonArray{"processing"}}};
    test_support::await(remote_->fetchOrders(params));
    const Query query = lastQuery();
    // Collects the values under one key, so comparing with a one-entry list also proves that the
    // key appears once.
    auto valueOf = [&query](const QString& key) {
        QStringList values;
        for (const auto& [k, v] : query)
            if (k == key) values.append(v);
        return values;
    };
    EXPECT_EQ(valueOf("search"), QStringList{"x&page=9"});
    EXPECT_EQ(valueOf("orders_cursor"), QStringList{"c1&per_page=500"});
    EXPECT_EQ(valueOf("per_page"), QStringList{"15"});
    EXPECT_TRUE(valueOf("page").isEmpty());
    // Statuses go as one JSON text, {"status":["processing"]}, and not as repeated keys. Parsing
    // it back keeps spacing out of the comparison.
    ASSERT_EQ(valueOf("status").size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(valueOf("status")[0].toUtf8()).object(),
              (QJsonObject{{"status", QJsonArray{"processing"}}}));
}

TEST_F(OrdersRemoteDataSourceTest, GlobalSearchAsksForTheTextInBothDatasets) {
    FetchOrdersParams params;
    params.type = "all";
    params.search = "ORD-1042";
    test_support::await(remote_->fetchOrders(params));
    Query query = lastQuery();
    query.removeIf([](const auto& entry) { return entry.first == u"location_id" || entry.first == u"tenant"; });
    EXPECT_EQ(query, (Query{{"per_page", "15"}, {"search", "ORD-1042"}, {"order_type", "all"}}));
}

TEST_F(OrdersRemoteDataSourceTest, DetailAndDriverRequests) {
    const OrderDetailResponseModel detail = test_support::await(remote_->fetchOrderDetail(9, "sub_order"));
    EXPECT_EQ(std::get<SubOrderModel>(detail.data).id, 9);
    // Read now, since the drivers call below replaces the server's last request.
    const Query query = lastQuery();
    EXPECT_TRUE(query.contains(std::pair<QString, QString>{"order_id", "9"}));
    EXPECT_TRUE(query.contains(std::pair<QString, QString>{"order_type", "sub_order"}));

    // The page number comes from PageRequest::first: page 1 is sent beside the search text.
    const DriversResponseModel drivers = test_support::await(remote_->fetchDrivers(PageRequest::first("fah")));
    EXPECT_EQ(drivers.data.at(0).name, QStringLiteral("Fahad"));
    const Query driverQuery = lastQuery();
    EXPECT_TRUE(driverQuery.contains(std::pair<QString, QString>{"search", "fah"}));
    EXPECT_TRUE(driverQuery.contains(std::pair<QString, QString>{"page", "1"}));
}

TEST_F(OrdersRemoteDataSourceTest, OperationsPostTheirBodiesToTheirRoutes) {
    // call is a function so that the request goes out inside the loop, right before its checks,
    // and not while the table is built.
    struct Case {
        const char* name;
        std::function<QCoro::Task<OrderUpdateResponseModel>()> call;
        QString route;
        QJsonObject body;
    };
    const Case cases[] = {
        {"complete", [&] { return remote_->completeOrder({5, "4821"}); }, ApiRoutes::location_order_complete(),
         QJsonObject{{"order_id", 5}, {"otp", "4821"}}},
        {"resend", [&] { return remote_->resendOtp(5); }, ApiRoutes::location_order_resend_otp(), QJsonObject{{"order_id", 5}}},
        {"availability", [&] { return remote_->confirmAvailability({5, "partial_available", {{11, 1}}}); },
         ApiRoutes::location_order_item_availability(),
         QJsonObject{{"order_id", 5}, {"availability", "partial_available"},
                     {"items", QJsonArray{QJsonObject{{"item_id", 11}, {"quantity", 1}}}}}},
        {"split", [&] { return remote_->createSubOrders({5, {SubOrderDraftParams{3, 4, 8, {{11, 2}}}}}); },
         ApiRoutes::location_sub_order_create(),
         QJsonObject{{"order_id", 5},
                     {"sub_orders", QJsonArray{QJsonObject{{"responsible_location_id", 3}, {"receiver_location_id", 4}, {"driver_id", 8},
                                                           {"items", QJsonArray{QJsonObject{{"item_id", 11}, {"quantity", 2}}}}}}}}},
        {"assign", [&] { return remote_->assignSubOrderDriver(AssignDriverParams::of(9, 8)); }, ApiRoutes::location_sub_order_assign(),
         QJsonObject{{"sub_order_id", 9}, {"driver_id", 8}}},
        {"ready", [&] { return remote_->setOrderReady(5); }, ApiRoutes::location_order_set_ready(), QJsonObject{{"order_id", 5}}},
        {"sub ready", [&] { return remote_->setSubOrderReady(9); }, ApiRoutes::location_sub_set_ready(),
         QJsonObject{{"sub_order_id", 9}}},
        {"return", [&] { return remote_->returnOrder(5); }, ApiRoutes::location_order_return(), QJsonObject{{"order_id", 5}}},
    };
    for (const Case& c : cases) {
        const OrderUpdateResponseModel result = test_support::await(c.call());
        EXPECT_EQ(result.message.ar, QStringLiteral("تم")) << c.name;
        const LoopbackHttpServer::Request request = server_.lastRequest();
        EXPECT_EQ(request.method, QStringLiteral("POST")) << c.name;
        EXPECT_EQ(request.path, u'/' + c.route) << c.name;
        QJsonObject body = jsonOf(request.body);
        // take removes the two values that the cases leave out, so what remains must equal the
        // case's body with no extra key.
        EXPECT_EQ(body.take("tenant"), QJsonValue("acme")) << c.name;
        EXPECT_EQ(body.take("location_id"), QJsonValue(7)) << c.name;
        EXPECT_EQ(body, c.body) << c.name;
    }
}

TEST_F(OrdersRemoteDataSourceTest, TheCustomersCodeStaysOutOfTheParamsTextForm) {
    // The complete case above still sends this code as otp; it is describe() that must leave it
    // out.
    const CompleteOrderParams params{5, "4821"};
    EXPECT_FALSE(params.describe().contains(QStringLiteral("4821")));
    EXPECT_TRUE(params.describe().contains(QStringLiteral("orderId: 5")));
}

}  // namespace
