#include "core/services/error_tracking/http_breadcrumbs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <gtest/gtest.h>

#include "core/helpers/clock.h"
#include "core/networking/http_client.h"
#include "core/services/error_tracking/sentry_client.h"
#include "support/await.h"
#include "support/loopback_http_server.h"

namespace {

// Runs one exchange, whatever its outcome.
void exchange(HttpClient& client, HttpRequest request) {
    auto guarded = [](HttpClient& c, HttpRequest r) -> QCoro::Task<> {
        try {
            co_await c.fetch(std::move(r));
        } catch (const HttpClientError&) {
        }
    };
    test_support::await(guarded(client, std::move(request)));
}

HttpRequest requestTo(const QString& url, QByteArray method = "GET") {
    HttpRequest request;
    request.method = std::move(method);
    request.url = QUrl(url);
    return request;
}

// The events the client posted, parsed from their envelopes.
std::vector<QJsonObject> postedEvents(const LoopbackHttpServer& server) {
    std::vector<QJsonObject> events;
    for (const auto& request : server.requests()) {
        const QList<QByteArray> lines = request.body.split('\n');
        if (lines.size() >= 3) events.push_back(QJsonDocument::fromJson(lines[2]).object());
    }
    return events;
}

TEST(HttpBreadcrumbsTest, ReportsCarryTheExchangesBeforeThemWithoutQueryHeadersOrBodies) {
    LoopbackHttpServer api;
    LoopbackHttpServer sentryServer;
    sentryServer.on(QStringLiteral("POST"), QStringLiteral("/api/42/envelope/"), {});
    api.on(QStringLiteral("GET"), QStringLiteral("/api/items"), {200, R"({"secret":"body-SECRET"})", "application/json", {}, {}});
    api.on(QStringLiteral("POST"), QStringLiteral("/api/orders"), {503, "down", "text/plain", {}, {}});

    ManualClock clock;
    QNetworkAccessManager network;
    HttpClient client(network, clock);
    SentryClient sentry(clock);
    SentryOptions options;
    options.dsn = QStringLiteral("http://key@127.0.0.1:%1/42").arg(sentryServer.port());
    options.environment = QStringLiteral("staging");
    ASSERT_EQ(sentry.init(std::move(options)), SentryInitResult::enabled);
    recordHttpBreadcrumbs(client, sentry);

    HttpRequest get = requestTo(api.baseUrl() + QStringLiteral("/api/items?token=q-SECRET#frag"));
    get.setHeader("Authorization", "Bearer tok-SECRET");
    exchange(client, get);
    HttpRequest post = requestTo(api.baseUrl() + QStringLiteral("/api/orders"), "POST");
    post.body = QJsonObject{{"password", "pw-SECRET"}};
    exchange(client, post);
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 closed = probe.serverPort();
    probe.close();
    exchange(client, requestTo(QStringLiteral("http://127.0.0.1:%1/api/gone").arg(closed)));

    test_support::await(sentry.captureMessage(QStringLiteral("after three exchanges"), SentryLevel::error));
    const auto events = postedEvents(sentryServer);
    ASSERT_EQ(events.size(), 1u);
    const QJsonArray trail = events[0][QStringLiteral("breadcrumbs")][QStringLiteral("values")].toArray();
    ASSERT_EQ(trail.size(), 3);
    const QJsonObject expected[] = {
        {{"method", "GET"}, {"url", "/api/items"}, {"status_code", 200}},
        {{"method", "POST"}, {"url", "/api/orders"}, {"status_code", 503}},
        {{"method", "GET"}, {"url", "/api/gone"}, {"reason", "connectionError"}},
    };
    const char* levels[] = {"info", "error", "error"};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject crumb = trail[i].toObject();
        EXPECT_EQ(crumb[QStringLiteral("type")].toString(), QStringLiteral("http")) << i;
        EXPECT_EQ(crumb[QStringLiteral("category")].toString(), QStringLiteral("http")) << i;
        EXPECT_EQ(crumb[QStringLiteral("level")].toString(), QString::fromLatin1(levels[i])) << i;
        EXPECT_EQ(crumb[QStringLiteral("data")].toObject(), expected[i]) << i;
        EXPECT_TRUE(crumb[QStringLiteral("timestamp")].toString().startsWith(QStringLiteral("2026-01-01T08:00"))) << i;
    }
    EXPECT_FALSE(QJsonDocument(events[0]).toJson().contains("SECRET"));
}

TEST(HttpBreadcrumbsTest, TheTrailKeepsTheNewestHundred) {
    ManualClock clock;
    SentryClient sentry(clock);
    for (int i = 0; i < SentryClient::maxBreadcrumbs + 5; ++i)
        sentry.addBreadcrumb(sentryBreadcrumbOf({"GET", QStringLiteral("/api/%1").arg(i), 200, {}}));
    ASSERT_EQ(sentry.breadcrumbs().size(), static_cast<size_t>(SentryClient::maxBreadcrumbs));
    EXPECT_EQ(sentry.breadcrumbs().front().data[QStringLiteral("url")].toString(), QStringLiteral("/api/5"));
    EXPECT_EQ(sentry.breadcrumbs().back().data[QStringLiteral("url")].toString(), QStringLiteral("/api/104"));
    EXPECT_EQ(sentryBreadcrumbOf({"GET", "/a", 404, "badResponse"}).level, SentryLevel::warning);
}

}  // namespace
