/*
 * Runs the session data source against a local HTTP server and inspects both the requests it sends
 * and the results it returns. Each test scripts the replies first, then awaits the call, then
 * reads the recorded requests. Closing a session and fetching its summary both travel as POSTs
 * whose JSON envelope names the inner method and query. Failures are checked at two levels: error
 * statuses, and successful replies that lack the expected object.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/env/env.h"
#include "core/networking/rest_exceptions.h"
#include "features/point_of_sale/data/datasources/pos_session_remote_data_source.h"
#include "support/await.h"
#include "support/loopback_http_server.h"
#include "support/sync_tenant.h"

namespace {

using test_support::await;

// The tunnel's endpoints as the server sees them.
const QString kPush = u'/' + Env::posSyncPush();
const QString kPull = u'/' + Env::posSyncPull();

LoopbackHttpServer::Response json(int status, const QByteArray& body) { return {status, body, "application/json", {}, {}, {}}; }

class PosSessionRemoteDataSourceTest : public ::testing::Test {
protected:
    // Declaration order matters: the tenant client needs the server's port, and the data source
    // needs the tenant's client.
    LoopbackHttpServer server;
    SyncTenantClient tenant{server.port()};
    PosSessionRemoteDataSource remote{tenant.client};

    // A recorded body that is not a JSON object reads as an empty one, so the field checks fail
    // rather than the parsing.
    QJsonObject body(std::size_t index) const {
        return QJsonDocument::fromJson(server.requests().at(index).body).object();
    }
};

TEST_F(PosSessionRemoteDataSourceTest, CloseSendsTheEnvelopeToThePushEndpointWithTheSessionsToken) {
    // One registered reply serves both closes below. The data source unwraps "session", which is
    // why status is read straight from the result.
    server.on(QStringLiteral("POST"), kPush, json(200, R"({"session": {"id": 42, "status": "closed"}})"));
    const QJsonObject closed = await(remote.closeSession(QStringLiteral("pat-42"), 7, QStringLiteral("1234"), 42,
                                                         std::nullopt, *Money::parse(u"150")));
    EXPECT_EQ(closed.value("status").toString(), QStringLiteral("closed"));
    // With no session token the request falls back to the tenant's location token, checked below
    // as the second Authorization header.
    await(remote.closeSession(std::nullopt, 7, QStringLiteral("1234"), 42, QStringLiteral("Short by 3.50"),
                              *Money::parse(u"146.5")));

    // Stops the test before the indexed reads if a request is missing.
    ASSERT_EQ(server.requestCount(), 2);
    EXPECT_EQ(server.requests()[0].header("Authorization"), QStringLiteral("Bearer pat-42"));
    EXPECT_EQ(server.requests()[1].header("Authorization"), QStringLiteral("Bearer location-token-7"));
    QJsonObject envelope = body(0);
    EXPECT_EQ(envelope.value("method"), QStringLiteral("post"));
    EXPECT_EQ(envelope.value("query"), QStringLiteral("/closeSession"));
    EXPECT_EQ(envelope.value("tenant"), QStringLiteral("acme"));
    const QJsonObject data = envelope.value("data").toObject();
    // Compares the whole object, so an added or dropped field fails. Without a reason the key is
    // still sent, as null, not left out.
    EXPECT_EQ(data, (QJsonObject{{"pin", "1234"},
                                 {"closing_cash_amount", 150.0},
                                 {"pos_session_id", 42},
                                 {"user_id", 7},
                                 {"reason_of_cash_difference", QJsonValue::Null}}));
    // Money leaves as a JSON number rather than a string: "150" arrives as 150.0 and "146.5" as
    // 146.5.
    EXPECT_TRUE(data.value("closing_cash_amount").isDouble());
    EXPECT_EQ(body(1).value("data").toObject().value("reason_of_cash_difference"), QStringLiteral("Short by 3.50"));
    EXPECT_EQ(body(1).value("data").toObject().value("closing_cash_amount").toDouble(), 146.5);
}

// Although the HTTP verb is POST, the envelope says "get" and carries no data key at all. The
// reply's "data" object is unwrapped before it is returned.
TEST_F(PosSessionRemoteDataSourceTest, TheSummaryIsAGetThroughThePullEndpoint) {
    server.on(QStringLiteral("POST"), kPull, json(200, R"({"data": {"gross_sales_amount": 12.5}})"));
    EXPECT_EQ(await(remote.fetchSessionSummary(QStringLiteral("pat-42"))).value("gross_sales_amount").toDouble(), 12.5);
    const QJsonObject envelope = body(0);
    EXPECT_EQ(envelope.value("method"), QStringLiteral("get"));
    EXPECT_EQ(envelope.value("query"), QStringLiteral("/sessionSummary"));
    EXPECT_FALSE(envelope.contains("data"));
    EXPECT_EQ(server.lastRequest().header("Authorization"), QStringLiteral("Bearer pat-42"));
}

TEST_F(PosSessionRemoteDataSourceTest, ARepliesWithoutItsObjectFailNamingTheKey) {
    // Queued replies are used up in order per endpoint. All have status 200, so it is the shape
    // that fails: key missing, array instead of object, null, and a top-level array.
    server.onNext(QStringLiteral("POST"), kPush, json(200, R"({"ok": true})"));
    server.onNext(QStringLiteral("POST"), kPush, json(200, R"({"session": [1]})"));
    server.onNext(QStringLiteral("POST"), kPull, json(200, R"({"data": null})"));
    server.onNext(QStringLiteral("POST"), kPull, json(200, R"([1])"));
    // Makes a new call each time, so the loop meets both queued push replies.
    const auto close = [this] { return remote.closeSession({}, 1, QStringLiteral("0000"), 1, {}, Money()); };
    for (int i = 0; i < 2; ++i) {
        try {
            await(close());
            // Reached only when the call returns normally, which would otherwise let the test pass
            // unnoticed.
            ADD_FAILURE() << "no failure";
        } catch (const PosSessionReplyError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("\"session\""))) << e.what();
        }
    }
    EXPECT_THROW(await(remote.fetchSessionSummary({})), PosSessionReplyError);
    EXPECT_THROW(await(remote.fetchSessionSummary({})), PosSessionReplyError);
}

TEST_F(PosSessionRemoteDataSourceTest, ErrorRepliesCarryTheServersMessages) {
    server.onNext(QStringLiteral("POST"), kPush,
                  json(422, R"({"message": {"en": "Wrong PIN", "ar": "رمز خاطئ"}})"));
    try {
        await(remote.closeSession({}, 1, QStringLiteral("0000"), 1, {}, Money()));
        ADD_FAILURE() << "no failure";
    } catch (const CustomBackendException& e) {
        EXPECT_EQ(e.message, (BilingualMessage{"Wrong PIN", "رمز خاطئ"}));
        EXPECT_EQ(e.statusCode, 422);
    }

    // Calls the check directly, since an absent status cannot be expressed through json(). A plain
    // string message fills both languages; an object with only "en" leaves the Arabic empty; no
    // message at all gives "Unknown error".
    const struct {
        std::optional<int> status;
        QJsonObject body;
        BilingualMessage message;
    } cases[] = {
        {302, {{"message", "Moved"}}, {"Moved", "Moved"}},
        {std::nullopt, {}, {"Unknown error", ""}},
        {500, {{"message", QJsonObject{{"en", "Down"}}}}, {"Down", ""}},
    };
    for (const auto& c : cases) {
        try {
            PosSessionRemoteDataSource::throwOnError(c.status, c.body);
            ADD_FAILURE() << "passed";
        } catch (const CustomBackendException& e) {
            EXPECT_EQ(e.message, c.message);
            EXPECT_EQ(e.statusCode, c.status);
            EXPECT_EQ(e.error, c.body);
        }
    }
    // An empty body is no error by itself: 204 passes, while 302 above throws.
    EXPECT_NO_THROW(PosSessionRemoteDataSource::throwOnError(204, {}));
}

}  // namespace
