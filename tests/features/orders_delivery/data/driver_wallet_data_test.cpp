/*
 * Checks the driver's wallet through its use cases, repository and data source, down to the
 * requests a loopback server receives. The history is read page by page: the first request is
 * built from page numbers, and later ones follow the address the server returned. Addresses
 * outside the tenant's own base must fail before anything is sent. The hand-over of cash is
 * checked for its body and for keeping the token out of the description.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "core/env/env.h"
#include "features/orders_delivery/application/wallet_history_use_case.h"
#include "features/orders_delivery/application/wallet_transfer_use_case.h"
#include "features/orders_delivery/data/datasources/driver_wallet_data_source.h"
#include "features/orders_delivery/data/repositories/driver_wallet_repository_impl.h"
#include "support/await.h"
#include "support/driver_payloads.h"
#include "support/driver_tenant.h"
#include "support/test_transport.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;
using test_support::await;

class DriverWalletDataTest : public ::testing::Test {
protected:
    DriverWalletDataTest()
        : repository(std::make_shared<DriverWalletRepositoryImpl>(
              std::make_shared<DriverWalletDataSourceImpl>(tenant.client()), clock)),
          history(repository),
          transfer(repository) {}

    ManualClock clock{QDateTime(QDate(2026, 1, 6), QTime(12, 0), Qt::UTC)};
    DriverTenant tenant{clock};
    // Both use cases share this repository and are built from it, so it has to be declared before
    // them.
    std::shared_ptr<DriverWalletRepositoryImpl> repository;
    WalletHistoryUseCase history;
    WalletTransferUseCase transfer;
};

TEST_F(DriverWalletDataTest, TheFirstPageAsksTwentyAndTheNextGoesToTheServersAddress) {
    // The cursor holds an encoded plus sign, which catches any decoding on the way: "a%2Bb" turned
    // into "a+b" could be read by a server as "a b".
    const QString next = DriverTenant::baseUrl() + u'/' + ApiRoutes::driver_wallet() + QStringLiteral("?page=2&per_page=20&cursor=a%2Bb");
    tenant.setWalletPage(p::walletPage({p::transaction(1), p::transaction(2)}, next, 100.1));
    const Result<Wallet> first = await(history(PageRequest::first(QString(), 20)));
    ASSERT_TRUE(first.has_value()) << first.error().describe().toStdString();
    EXPECT_EQ(first->transactions.items.size(), 2);
    // The amount is compared as Money parsed from text, so the check does not depend on how a
    // double holds 100.1.
    EXPECT_EQ(first->cash, *Money::parse(u"100.1"));
    ASSERT_TRUE(first->transactions.meta.nextPageUrl.has_value());
    const LoopbackHttpServer::Request page1 = tenant.lastRequest();
    EXPECT_EQ(page1.method, QStringLiteral("GET"));
    EXPECT_EQ(page1.path, u'/' + ApiRoutes::driver_wallet());
    const QUrlQuery query(page1.query);
    EXPECT_EQ(query.queryItemValue("per_page"), QStringLiteral("20"));
    EXPECT_EQ(query.queryItemValue("page"), QStringLiteral("1"));
    // The search text is empty, and the parameter is then left out instead of being sent without a
    // value.
    EXPECT_FALSE(query.hasQueryItem("search"));

    PageRequest later;
    // With nextUrl set, the request goes to that address, and the cursor the server put there goes
    // back unchanged.
    later.nextUrl = first->transactions.meta.nextPageUrl;
    later.perPage = 20;
    later.page = 2;
    tenant.setWalletPage(p::walletPage({p::transaction(3)}));
    const Result<Wallet> second = await(history(later));
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(second->transactions.meta.hasMore);
    // The raw query is compared, as a parsed one could hide a change in the encoding.
    EXPECT_EQ(tenant.lastRequest().query, QStringLiteral("page=2&per_page=20&cursor=a%2Bb"));
}

TEST_F(DriverWalletDataTest, AForeignNextPageIsAFailureAndNoRequest) {
    tenant.server().clearRequests();
    // The first address has another host; the second has the tenant's own host but plain http.
    // Both must be refused, so matching the host alone is not enough.
    for (const QString& foreign : {QStringLiteral("https://evil.example/api/driver-wallet?page=2"),
                                   QStringLiteral("http://") + TestTransport::tenantHost("acme") + "/api/driver-wallet?page=2"}) {
        PageRequest later;
        later.nextUrl = foreign;
        const Result<Wallet> page = await(history(later));
        ASSERT_FALSE(page.has_value()) << foreign.toStdString();
        EXPECT_FALSE(page.error().en.isEmpty());
    }
    // Counted after both attempts: a refused address must not reach the server even once.
    EXPECT_EQ(tenant.server().requestCount(), 0);
}

TEST_F(DriverWalletDataTest, TheHandOverPostsTheTokenAndAnUnreadablePageFails) {
    const Result<DriverActionResponse> done = await(transfer(QStringLiteral("collect-SECRET-77")));
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(tenant.lastRequest().path, u'/' + ApiRoutes::driver_wallet_collect());
    EXPECT_EQ(tenant.lastBody(), (QJsonObject{{"collect_token", "collect-SECRET-77"}, {"tenant", "acme"}, {"location_id", 7}}));
    EXPECT_FALSE(done->describe().contains("collect-SECRET-77"));

    QJsonObject page = p::walletPage({p::transaction(1)});
    // Without the pagination there is no telling whether more pages follow, so the whole page
    // fails, keeping its status of 200, and is not shown as a last page.
    page.remove("pagination");
    tenant.setWalletPage(page);
    const Result<Wallet> broken = await(history(PageRequest::first(QString(), 20)));
    ASSERT_FALSE(broken.has_value());
    EXPECT_EQ(broken.error().en, QStringLiteral("Something Went Wrong!"));
    EXPECT_EQ(broken.error().statusCode, 200);
}

}  // namespace
