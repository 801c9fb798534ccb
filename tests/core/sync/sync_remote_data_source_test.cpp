/*
 * Pins the requests that the remote data source puts on the wire and what it makes of odd answers.
 * Reads and pushes travel inside a JSON envelope that holds the logical method, the query and, for
 * pushes, the data, while the token and the idempotency key are headers. The tests call the data
 * source, then inspect what the tenant's server recorded. For the odd answers they queue a raw
 * reply just before the call that is to receive it.
 */
#include "sync_fixture.h"

#include <QUrlQuery>

#include "core/helpers/json_read.h"

using test_support::await;

namespace {

// The HTTP path tells just pull from push; the endpoint that is really meant stands in this
// envelope.
QJsonObject envelopeOf(const LoopbackHttpServer::Request& request) { return QJsonDocument::fromJson(request.body).object(); }

}  // namespace

TEST_F(SyncFixture, ReadsSendTheirParametersInOrderEncodedWithTheLocationToken) {
    tenant.setDataset(QStringLiteral("categories"), {});
    tenant.setDataset(QStringLiteral("items"), {});
    // Without a cursor the parameter is left out. The table names go as one JSON array,
    // percent-encoded: %5B and %5D are the brackets, %22 the quotes, %2C the commas.
    await(remote->fetchBootstrapBatch(std::nullopt, 1000, QStringLiteral("/categories"),
                                      QStringList{QStringLiteral("categories"), QStringLiteral("items"), QStringLiteral("customers")}));
    await(remote->fetchBootstrapBatch(QStringLiteral("a b"), 100, QStringLiteral("/items"), std::nullopt));
    await(remote->fetchChanges(std::nullopt));
    await(remote->fetchChanges(QStringLiteral("4711")));
    // Sent raw, the & would split the value and the # would start a fragment.
    await(remote->searchCustomers(QStringLiteral("a&b=c#")));
    EXPECT_EQ(tenant.readQueries(),
              (std::vector<QString>{
                  QStringLiteral("/categories?per_page=1000&sync-tables=%5B%22categories%22%2C%22items%22%2C%22customers%22%5D"),
                  QStringLiteral("/items?per_page=100&cursor=a%20b"), QStringLiteral("/sync?limit=1000"),
                  QStringLiteral("/sync?limit=1000&last_sync_id=4711"),
                  QStringLiteral("/customers?search=a%26b%3Dc%23&per_page=100")}));
    const QUrlQuery search(tenant.readQueries().back().section(QLatin1Char('?'), 1));
    // Unencoded, the term would give three items: search=a, b=c# and per_page=100.
    EXPECT_EQ(search.queryItems().size(), 2);
    EXPECT_EQ(search.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded), QStringLiteral("a&b=c#"));

    const auto requests = tenant.server().requests();
    ASSERT_EQ(requests.size(), 5u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.path, QStringLiteral("/api/pos/sync/pull"));
        EXPECT_EQ(request.header("Authorization"), QStringLiteral("Bearer location-token-7"));
        const QJsonObject envelope = envelopeOf(request);
        EXPECT_EQ(envelope.value("method").toString(), QStringLiteral("get"));
        // A read leaves the key out altogether; an explicit null would fail this.
        EXPECT_FALSE(envelope.contains("data"));
        EXPECT_EQ(envelope.value("tenant").toString(), QStringLiteral("acme"));
        // toString() gives an empty string for a JSON number, so the id is read through the
        // program's own text conversion.
        EXPECT_EQ(json_read::text(envelope.value("location_id")), QStringLiteral("7"));
    }
}

TEST_F(SyncFixture, PushesCarryTheKeyAndTheSessionTokenElseTheLocationToken) {
    const QJsonObject data{{"payload", QJsonArray{QJsonObject{{"operation", "create"}}}}};
    const QByteArray text = QJsonDocument(data).toJson(QJsonDocument::Compact);
    // No session token is given, so the request must fall back to the location token; the next
    // call brings its own.
    await(remote->pushOperation(std::nullopt, QStringLiteral("key-1"), text, QStringLiteral("/syncCustomers")));
    await(remote->pushOperation(QStringLiteral("pat-9"), QStringLiteral("key-2"), text, QStringLiteral("/syncOrders")));
    const auto requests = tenant.server().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, QStringLiteral("/api/pos/sync/push"));
    EXPECT_EQ(requests[0].header("Idempotency-Key"), QStringLiteral("key-1"));
    EXPECT_EQ(requests[0].header("Authorization"), QStringLiteral("Bearer location-token-7"));
    EXPECT_EQ(requests[1].header("Idempotency-Key"), QStringLiteral("key-2"));
    EXPECT_EQ(requests[1].header("Authorization"), QStringLiteral("Bearer pat-9"));
    const QJsonObject envelope = envelopeOf(requests[1]);
    EXPECT_EQ(envelope.value("method").toString(), QStringLiteral("post"));
    EXPECT_EQ(envelope.value("query").toString(), QStringLiteral("/syncOrders"));
    // This compares content and cannot show key order, because QJsonObject keeps its keys sorted.
    EXPECT_EQ(envelope.value("data").toObject(), data);
    // The envelope and its data go out in the order written, the session's keys after them.
    const QByteArray body = requests[1].body;
    // The raw bytes are checked because "method", "query", "data" is not alphabetical and a parsed
    // envelope would lose that order.
    EXPECT_TRUE(body.startsWith(R"({"method":"post","query":"/syncOrders","data":{"payload":[{"operation":"create"}]},"tenant":"acme")"))
        << body.toStdString();
}

TEST_F(SyncFixture, AnswersThatAreNotObjectsGiveEmptyResultsOrFail) {
    tenant.server().onNext("POST", "/api/pos/sync/pull", {200, "[]", "application/json", {}, {}});
    // An array in place of a changes page counts as an empty page, whereas the bootstrap read
    // below fails on a wrong shape.
    EXPECT_EQ(await(remote->fetchChanges(QStringLiteral("1"))), SyncRemoteDataSource::emptyChangesPage());
    tenant.server().onNext("POST", "/api/pos/sync/pull", {200, "\"text\"", "application/json", {}, {}});
    EXPECT_NE(test_support::awaitCatching(remote->fetchBootstrapBatch(std::nullopt, 10, QStringLiteral("/items"), std::nullopt)),
              nullptr);
    // The three bodies are data without a customers list, data that is no object, and an answer
    // that is no object; each gives an empty list.
    for (const char* body : {R"({"data": {"other": []}})", R"({"data": 5})", "[1]"}) {
        tenant.server().onNext("POST", "/api/pos/sync/pull", {200, body, "application/json", {}, {}});
        EXPECT_TRUE(await(remote->searchCustomers(QStringLiteral("x"))).isEmpty()) << body;
    }
    // The counterpart: with the list under data.customers the same search finds one, so the empty
    // results above come from the shape of the answers.
    tenant.setCustomerSearchAnswer(QJsonObject{{"data", QJsonObject{{"customers", QJsonArray{QJsonObject{{"id", 1}}}}}}});
    EXPECT_EQ(await(remote->searchCustomers(QStringLiteral("x"))).size(), 1);
}
