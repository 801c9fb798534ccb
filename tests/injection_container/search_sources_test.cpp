/*
 * Runs an order search from the verifier down to HTTP and checks both the query sent and the
 * verdict returned. SetUp stacks the data source, repository, use case and search source over the
 * fixture's client, so only the server's replies are scripted. Each lookup needs its reply set
 * through answer() beforehand.
 */
#include "injection_container/search_sources.h"

#include <QJsonDocument>
#include <QUrlQuery>

#include "core/env/env.h"
#include "core/networking/rest_test_fixture.h"
#include "features/global_search/domain/search_verifiers.h"
#include "features/orders_management/application/fetch_orders_use_case.h"
#include "features/orders_management/data/datasources/orders_remote_data_source.h"
#include "features/orders_management/data/repositories/orders_repository_impl.h"
#include "support/order_payloads.h"

namespace {

using namespace order_payloads;

// The palette's orders check over the real orders use case, against the loopback tenant.
class OrderSearchSourceTest : public RestFixture {
protected:
    void SetUp() override {
        RestFixture::SetUp();
        auto repository = std::make_shared<OrdersRepositoryImpl>(std::make_shared<OrdersRemoteDataSourceImpl>(client_));
        auto source = std::make_shared<FetchOrdersSearchSource>(std::make_shared<FetchOrdersUseCase>(repository));
        // The lambda shares ownership of the source, keeping it alive after SetUp returns. The
        // other two sources stay empty, so only orders() is exercised here.
        verifiers_ = std::make_unique<SearchVerifiers>(SearchSources{[source] { return source; }, {}, {}});
    }
    void answer(LoopbackHttpServer::Response response) {
        server_.onNext("GET", u'/' + ApiRoutes::location_orders(), std::move(response));
    }
    static QByteArray bytes(const QJsonObject& json) { return QJsonDocument(json).toJson(); }

    std::unique_ptr<SearchVerifiers> verifiers_;
};

TEST_F(OrderSearchSourceTest, OneAllPageOf15IsAskedAndHandedOnAsThePayload) {
    // One main order and one suborder make the two entries expected in the payload below.
    answer(reply(200, bytes(flatPage({mainOrder(1, 2, 1)}, {subOrder(2, 1)}))));
    // The text carries its own "&per_page=900": left unescaped, it would add a second per_page
    // value beside 15.
    const SearchVerification found = test_support::await(verifiers_->orders(QStringLiteral("ORD 1&per_page=900")));
    ASSERT_TRUE(std::holds_alternative<SearchVerificationFound>(found));
    // The pointer form of any_cast gives null on another payload type instead of throwing.
    const auto* page = std::any_cast<OrderResponseEntity>(&std::get<SearchVerificationFound>(found).data);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->orders.size(), 2);
    const QUrlQuery query(server_.lastRequest().query);
    EXPECT_EQ(query.queryItemValue("order_type"), "all");
    EXPECT_EQ(query.allQueryItemValues("per_page"), QStringList{"15"});
    EXPECT_EQ(query.queryItemValue("search", QUrl::FullyDecoded), "ORD 1&per_page=900");

    // A successful reply with no orders counts as not found, not as an error.
    answer(reply(200, bytes(flatPage({}, {}))));
    EXPECT_TRUE(std::holds_alternative<SearchVerificationNotFound>(test_support::await(verifiers_->orders("none"))));

    answer(reply(422, R"({"message":{"en":"Closed store","ar":"المتجر مغلق"}})"));
    const SearchVerification refused = test_support::await(verifiers_->orders("x"));
    ASSERT_TRUE(std::holds_alternative<SearchVerificationError>(refused));
    EXPECT_EQ(std::get<SearchVerificationError>(refused).failure->en, "Closed store");
}

}  // namespace
