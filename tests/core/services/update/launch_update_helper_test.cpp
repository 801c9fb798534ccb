/*
 * Tests the update check made at launch, from fetching the feed to reporting a failure. A loopback
 * server plays the feed host, and LaunchUpdateHelper drives one UpdateChecker that holds the feed
 * address and the hourly schedule. Manual checks return their result, while scheduled ones run
 * when the manual clock is moved and show themselves through requests and reports. Because
 * requests cross real sockets, the tests wait for them before counting.
 */
#include "core/services/update/launch_update_helper.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/helpers/clock.h"
#include "core/services/error_tracking/sentry_client.h"
#include "support/await.h"
#include "support/loopback_http_server.h"
#include "support/posted_events.h"
#include "support/test_transport.h"

using namespace std::chrono_literals;

namespace {

// QString::arg replaces every %1, so the title, both versions and the file name all carry the same
// version.
QByteArray feedWith(const QString& shortVersion) {
    return QStringLiteral(R"(<?xml version="1.0"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel><title>VANTO Dudedev</title>
    <item><title>Release %1</title><sparkle:version>%1</sparkle:version>
      <sparkle:shortVersionString>%1</sparkle:shortVersionString>
      <enclosure url="/downloads/app-%1.zip" type="application/octet-stream"/></item>
  </channel></rss>)")
        .arg(shortVersion)
        .toUtf8();
}

LoopbackHttpServer::Response feedResponse(QByteArray body, int status = 200) {
    return LoopbackHttpServer::Response{status, std::move(body), "application/rss+xml", {}, {}};
}

struct Reported {
    QString error;
    QJsonObject context;
};

class LaunchUpdateHelperTest : public ::testing::Test {
protected:
    QUrl feedUrl() const { return QUrl(server.baseUrl() + QLatin1StringView(LaunchUpdateHelper::feedPath)); }
    // Each call makes a new helper over the one shared checker. What init() sets there, the feed
    // address and the schedule, outlives the temporary helper.
    LaunchUpdateHelper helper() {
        return LaunchUpdateHelper(checker, feedUrl(), [this](const UpdateCheckError& e, const QJsonObject& context) {
            reported.push_back(Reported{e.message(), context});
        });
    }
    // Calling this again replaces the answer for the feed path, which lets a test change the feed
    // between two checks.
    void serve(QByteArray body, int status = 200) {
        server.on(QStringLiteral("GET"), QLatin1StringView(LaunchUpdateHelper::feedPath), feedResponse(std::move(body), status));
    }
    // Every request the checks made went to the feed: nothing the feed names was fetched.
    void expectOnlyFeedRequests() const {
        for (const auto& request : server.requests()) {
            EXPECT_EQ(request.method, QStringLiteral("GET"));
            EXPECT_EQ(request.path, QLatin1StringView(LaunchUpdateHelper::feedPath));
        }
    }

    LoopbackHttpServer server;
    ManualClock clock;
    // Not owned: it points into the transport handed to the checker. It is declared before the
    // checker so that its null initializer cannot overwrite what the factory stores.
    TestTransport* transport = nullptr;  // the checker's, counting its requests
    // The server and the clock are declared earlier, so they are still alive when the checker is
    // destroyed.
    UpdateChecker checker{QStringLiteral("1.0.0"), clock, [this] {
                              auto made = std::make_unique<TestTransport>();
                              transport = made.get();
                              return made;
                          }};
    std::vector<Reported> reported;
};

TEST_F(LaunchUpdateHelperTest, DefaultFeedIsTheCentralHostsMacUpdateFile) {
    EXPECT_TRUE(LaunchUpdateHelper::defaultFeedUrl().toString().endsWith(QStringLiteral("/macos/update.xml")));
    EXPECT_EQ(LaunchUpdateHelper::checkInterval, 3600s);
}

TEST_F(LaunchUpdateHelperTest, ManualCheckTellsWhetherTheFeedIsNewer) {
    struct Case {
        QString feedVersion;
        bool newer;
    };
    // The running version is 1.0.0, so an equal feed version is no update, and neither is an older
    // one.
    for (const Case& c : {Case{QStringLiteral("1.2.0"), true}, Case{QStringLiteral("1.0.0"), false},
                          Case{QStringLiteral("0.9.5"), false}}) {
        serve(feedWith(c.feedVersion));
        const auto result = test_support::await(helper().checkForUpdate());
        ASSERT_TRUE(result.has_value()) << result.error().toStdString();
        EXPECT_EQ(result->updateAvailable, c.newer) << c.feedVersion.toStdString();
        // The newest release is returned even when it is no update, so a caller can tell "up to
        // date" from "empty feed".
        ASSERT_TRUE(result->newest.has_value());
        EXPECT_EQ(result->newest->displayVersion(), c.feedVersion);
        EXPECT_EQ(result->currentVersion, QStringLiteral("1.0.0"));
    }
    // Finding no update is a normal result and must not reach error tracking.
    EXPECT_TRUE(reported.empty());
    expectOnlyFeedRequests();
}

TEST_F(LaunchUpdateHelperTest, FailedChecksGoToErrorTrackingWithTheUpdaterContext) {
    struct Case {
        QByteArray body;
        int status;
    };
    // Two of the failures arrive with status 200, cut-off XML and a page that is no feed, so the
    // body has to be judged as well as the status.
    for (const Case& c : {Case{"<rss><channel><item>", 200}, Case{"<html>down</html>", 200}, Case{"", 503}}) {
        reported.clear();
        serve(c.body, c.status);
        const auto result = test_support::await(helper().checkForUpdate());
        EXPECT_FALSE(result.has_value());
        // A failure is both returned to the caller and reported, exactly once per check; the list
        // was emptied at the start of the round.
        ASSERT_EQ(reported.size(), 1u) << c.body.toStdString();
        const QJsonObject& context = reported[0].context;
        EXPECT_EQ(context.value(QStringLiteral("feedURL")).toString(), feedUrl().toString());
        EXPECT_EQ(context.value(QStringLiteral("environment")).toString(), QStringLiteral("staging"));
        EXPECT_FALSE(context.value(QStringLiteral("trace")).toString().isEmpty());
    }
}

TEST_F(LaunchUpdateHelperTest, InitChecksAtOnceAndThenEveryHourOnTheClock) {
    serve(feedWith(QStringLiteral("1.0.0")));
    // The helper is a temporary and gone after this line, yet the hourly checks below still run
    // and report.
    test_support::await(helper().init());
    EXPECT_EQ(checker.feedUrl(), feedUrl());
    EXPECT_EQ(checker.scheduledCheckInterval(), 3600s);
    ASSERT_EQ(server.requestCount(), 1);

    clock.advance(3599s);
    // A check started by the clock might still sit in the event queue. Draining it first makes the
    // unchanged count below meaningful.
    ASSERT_TRUE(test_support::drainPostedEvents());
    // Counted at the transport, because the server would notice a request only after it had
    // crossed the socket.
    EXPECT_EQ(transport->traffic().started, 1);

    serve("<not-a-feed");  // the hourly check fails and is reported like the first one
    // 3599 s and 1 s complete the hour, so the second check is due exactly now.
    clock.advance(1s);
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(test_support::waitUntil([this] { return reported.size() == 1; }));
    EXPECT_EQ(reported[0].context.value(QStringLiteral("feedURL")).toString(), feedUrl().toString());

    // The check before this one failed, and the schedule must go on regardless.
    clock.advance(3600s);
    ASSERT_TRUE(server.waitForRequests(3));
    expectOnlyFeedRequests();
}

TEST_F(LaunchUpdateHelperTest, InitAgainDoesNotReportScheduledFailuresTwice) {
    serve(feedWith(QStringLiteral("1.0.0")));
    test_support::await(helper().init());
    // Both helpers share the checker, so a second init() that added its own failure reporter would
    // make each scheduled failure count twice.
    test_support::await(helper().init());  // a retried launch
    serve("broken");
    clock.advance(3600s);
    ASSERT_TRUE(test_support::waitUntil([this] { return !reported.empty(); }));
    // The first report alone proves little, since a second could follow it. The count is taken
    // once no request is open and the posted events have run.
    ASSERT_TRUE(test_support::waitUntil([this] { return transport->traffic().finished == transport->traffic().started; }));
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(LaunchUpdateHelperTest, SentryReporterSendsTheFailureWithItsContext) {
    LoopbackHttpServer sentry;
    // The path follows from the address given to the client below, whose project number is 7.
    sentry.on(QStringLiteral("POST"), QStringLiteral("/api/7/envelope/"),
              LoopbackHttpServer::Response{200, R"({"id":"1"})", "application/json", {}, {}});
    SentryClient client(clock);
    ASSERT_EQ(client.init(SentryOptions{QStringLiteral("http://publickey@127.0.0.1:%1/7").arg(sentry.port()),
                                        QStringLiteral("staging"), 0.2, {}}),
              SentryInitResult::enabled);

    serve("<rss>");
    const LaunchUpdateHelper sentryHelper(checker, feedUrl(), LaunchUpdateHelper::sentryReporter(client));
    // The check runs on a copy, so the reporter has to come along when a helper is copied.
    LaunchUpdateHelper copy = sentryHelper;
    EXPECT_FALSE(test_support::await(copy.checkForUpdate()).has_value());

    ASSERT_TRUE(sentry.waitForRequests(1));
    const QByteArray envelope = sentry.lastRequest().body;
    QJsonObject event;
    // An envelope is a series of lines, and the event is the one with "contexts". A line that is
    // not JSON parses to an empty object and is passed over.
    for (const QByteArray& line : envelope.split('\n')) {
        const QJsonObject json = QJsonDocument::fromJson(line).object();
        if (json.contains(QStringLiteral("contexts"))) event = json;
    }
    const QJsonObject context =
        event.value(QStringLiteral("contexts")).toObject().value(QStringLiteral("mac_updater")).toObject();
    // The context must arrive under "mac_updater" with the same fields that the plain reporter was
    // given in the tests above.
    EXPECT_EQ(context.value(QStringLiteral("feedURL")).toString(), feedUrl().toString());
    EXPECT_EQ(context.value(QStringLiteral("environment")).toString(), QStringLiteral("staging"));
    EXPECT_TRUE(context.contains(QStringLiteral("trace")));
    client.close();
}

}  // namespace
