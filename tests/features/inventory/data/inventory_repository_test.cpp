/*
 * Runs the inventory use cases through the repository and REST client against a loopback HTTP
 * server, checking both the request that went out and the Result that came back. Each test starts
 * signed in to the tenant "acme" with the server's request log emptied, sets the answer for a
 * path, awaits one use case and then reads the log or the failure. Answers have to be set before
 * the call, since the call is what consumes them. Later cases of a test reuse the same world, so
 * request counts hold only after the log is cleared again.
 */
#include "features/inventory/data/repositories/inventory_repository_impl.h"

#include <gtest/gtest.h>

#include "core/networking/rest_client_http.h"
#include "features/inventory/inventory_world.h"
#include "support/await.h"
#include "support/log_capture.h"

namespace {

using namespace inventory_test;
using test_support::await;

class InventoryRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override { w.signIn(); }
    InventoryWorld w;
};

// Pins how the address and the query string are joined. With no url the use case's own path is
// used; with a url, its path and query are kept and the extra query is appended.
TEST_F(InventoryRepositoryTest, ListURLsJoinThePathOrTheNextPageWithTheQuery) {
    struct Case {
        std::optional<QString> url;
        QString query;
        QString path;
        QString sent;
    };
    // The query may come with or without its leading question mark. In the third case "?page=2"
    // from the url and "?per_page=15" are sent as "page=2&per_page=15", with one separator and the
    // url's part first; the last case has no mark and a url without a query.
    const Case cases[] = {
        {std::nullopt, QStringLiteral("?per_page=15&page=1"), kStockPath, QStringLiteral("per_page=15&page=1")},
        {std::nullopt, QString(), kStockPath, QString()},
        {tenantUrl("/api/list-stock?page=2"), QStringLiteral("?per_page=15"), kStockPath,
         QStringLiteral("page=2&per_page=15")},
        {tenantUrl("/api/list-stock/next"), QStringLiteral("per_page=15"), QStringLiteral("/api/list-stock/next"),
         QStringLiteral("per_page=15")},
    };
    for (const Case& c : cases) {
        w.world.server.onNext("GET", c.path, answer(200, page(rows(1, 2))));
        // Three of the cases share the stock path, so without this the count of one request below
        // would fail from the second case on.
        w.world.server.clearRequests();
        const Result<InventoryResponseEntity> result = await((*w.fetch)(ApiPaginationParams{c.url, c.query}));
        ASSERT_TRUE(result) << result.error().en.toStdString();
        EXPECT_EQ(result->data.items.size(), 2);
        const auto sent = w.requestsTo(c.path);
        ASSERT_EQ(sent.size(), 1u) << c.path.toStdString();
        EXPECT_EQ(sent[0].query, c.sent);
    }
    // The source use case has its own path and reads its rows under "items", where the stock list
    // has them under "stock_list".
    w.world.server.onNext("GET", kItemsPath, answer(200, json(listAnswer(QJsonArray{rowJson(Row{3})}, {}, 1, "items"))));
    const Result<InventoryResponseEntity> items = await((*w.source)(ApiPaginationParams{std::nullopt, "?per_page=5"}));
    ASSERT_TRUE(items);
    EXPECT_EQ(items->data.items.at(0).itemId, 3);
}

// Signing in leaves the request count at zero, so a count of zero here shows that the refusal
// comes before anything reaches the server.
TEST_F(InventoryRepositoryTest, ANextPageOfAnotherOriginIsRefusedAndNothingIsSent) {
    const Result<InventoryResponseEntity> result = await(
        (*w.fetch)(ApiPaginationParams{QStringLiteral("https://evil.example/api/list-stock?page=2"), "?per_page=15"}));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().en, RestClientHttp::kForeignAddress.en);
    EXPECT_EQ(w.world.server.requestCount(), 0);
}

// Covers the shapes a successful answer may take: a message in two languages, one plain string
// that fills both, a JSON array, a body that isn't JSON, and an empty object. The add succeeds in
// each; only the message differs.
TEST_F(InventoryRepositoryTest, AnAddPostsStringsAndAnyAcceptedAnswerIsDone) {
    struct Case {
        LoopbackHttpServer::Response response;
        QJsonObject message;
    };
    LoopbackHttpServer::Response text = answer(200, "done");
    text.contentType = "text/plain";
    const Case cases[] = {
        {answer(200, json(QJsonObject{{"message", QJsonObject{{"en", "Added"}, {"ar", "أضيف"}}}})),
         QJsonObject{{"en", "Added"}, {"ar", "أضيف"}}},
        {answer(200, json(QJsonObject{{"message", "Added"}})), QJsonObject{{"en", "Added"}, {"ar", "Added"}}},
        {answer(201, "[1]"), QJsonObject{}},
        {text, QJsonObject{}},
        {answer(200, "{}"), ApiResponse::fromMap(QJsonObject{}).message},
    };
    for (const Case& c : cases) {
        w.world.server.onNext("POST", kAddPath, c.response);
        w.world.server.clearRequests();
        const Result<ApiResponse> result = await((*w.add)(AddInventoryProductParams{"7", "10"}));
        ASSERT_TRUE(result) << result.error().en.toStdString();
        EXPECT_EQ(result->message, c.message);
        const auto sent = w.requestsTo(kAddPath);
        ASSERT_EQ(sent.size(), 1u);
        const QJsonObject body = parse(sent[0].body);
        // Compares with JSON strings on purpose: a body carrying the number 7 would not equal
        // QJsonValue("7").
        EXPECT_EQ(body.value("item_id"), QJsonValue("7"));
        EXPECT_EQ(body.value("quantity"), QJsonValue("10"));
    }
}

// Four outcomes in a row: a 503 with an HTML body, a 422 that carries its own message, a 200 with
// a row that can't be decoded, and a 200 with no filter data. The first three are failures, the
// last is a success.
TEST_F(InventoryRepositoryTest, RestErrorsAndUndecodableAnswersBecomeFailures) {
    w.world.server.onNext("GET", kFiltersPath, answer(503, "<html>down</html>"));
    const Result<StockFilterListsEntity> down = await((*w.filters)(NoParams{}));
    ASSERT_FALSE(down);
    EXPECT_EQ(down.error().icon, FailureIcons::networkCheck);

    w.world.server.onNext("POST", kAddPath,
                          answer(422, json(QJsonObject{{"message", QJsonObject{{"en", "Too many"}, {"ar", "كثير"}}}})));
    const Result<ApiResponse> refused = await((*w.add)(AddInventoryProductParams{"7", "10"}));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().icon, FailureIcons::error);
    // The server's own texts must reach the user in both languages, together with the status code.
    EXPECT_EQ(refused.error().en, QStringLiteral("Too many"));
    EXPECT_EQ(refused.error().ar, QStringLiteral("كثير"));
    EXPECT_EQ(refused.error().statusCode, 422);

    // Has to exist before the request, so that the error logged while decoding is captured.
    LogCapture log;
    QJsonObject bad = rowJson(Row{1});
    // The comma makes the price unreadable as a number. One bad row fails the whole list; it is
    // not skipped.
    bad.insert("price", "12,50");
    w.world.server.onNext("GET", kStockPath, answer(200, json(listAnswer(QJsonArray{bad}))));
    const Result<InventoryResponseEntity> undecodable = await((*w.fetch)(ApiPaginationParams{std::nullopt, "?per_page=15"}));
    ASSERT_FALSE(undecodable);
    EXPECT_EQ(undecodable.error(), InventoryRepositoryImpl::undecodable());
    const QStringList errors = log.messages(LoggerLevel::error);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.front().contains("getInventory"));

    w.world.server.onNext("GET", kFiltersPath, answer(200, json(QJsonObject{{"status", "ok"}, {"message", QJsonObject{}},
                                                                           {"data", QJsonObject{}}})));
    // Missing lists count as empty lists: the result equals a default-constructed entity and is no
    // failure.
    const Result<StockFilterListsEntity> empty = await((*w.filters)(NoParams{}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, StockFilterListsEntity{});
}

}  // namespace
