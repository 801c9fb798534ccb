#include "core/services/error_tracking/sentry_tracking_manager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include "core/helpers/clock.h"
#include "core/helpers/secret_mask.h"
#include "core/services/error_tracking/error_tracking_setup.h"
#include "core/services/logging/error_plumbing.h"
#include "core/services/logging/logger_logging.h"
#include "support/await.h"
#include "support/loopback_http_server.h"
#include "support/posted_events.h"
#include "support/test_transport.h"

namespace {

using namespace std::chrono_literals;
using test_support::waitUntil;

const QString envelopePath = QStringLiteral("/api/42/envelope/");
const QString secretKey = QStringLiteral("s3cr3tpublickey");

// The three lines of a posted envelope, parsed.
struct Envelope {
    QJsonObject header;
    QJsonObject itemHeader;
    QJsonObject event;
    QByteArray payload;
};

Envelope parseEnvelope(const QByteArray& body) {
    const QList<QByteArray> lines = body.split('\n');
    Envelope envelope;
    if (lines.size() < 3) return envelope;
    envelope.header = QJsonDocument::fromJson(lines[0]).object();
    envelope.itemHeader = QJsonDocument::fromJson(lines[1]).object();
    envelope.payload = lines[2];
    envelope.event = QJsonDocument::fromJson(lines[2]).object();
    return envelope;
}

// Records every published log record.
struct LogRecorder {
    explicit LogRecorder(Logger& logger) {
        QObject::connect(&logger, &Logger::logs, &context, [this](const LogMessage& m) { records.push_back(m); });
    }
    QObject context;
    std::vector<LogMessage> records;
};

// A logger that can tell whether anything listens to its log stream.
class ProbeLogger final : public Logger {
public:
    void log(int recordLevel, const QString& message, const std::optional<QString>& error,
             const std::optional<QString>& stackTrace, const QString& errorType) override {
        Q_EMIT logs(LogMessage{message, error, stackTrace, errorType, loggerLevelOf(recordLevel)});
    }
    bool hasSubscribers() const { return isSignalConnected(QMetaMethod::fromSignal(&Logger::logs)); }
};

class SentryTrackingManagerTest : public ::testing::Test {
protected:
    void SetUp() override { server.on(QStringLiteral("POST"), envelopePath, answer(200)); }

    static LoopbackHttpServer::Response answer(int status) {
        LoopbackHttpServer::Response response;
        response.status = status;
        response.body = R"({"id":"x"})";
        return response;
    }
    void TearDown() override { ASSERT_TRUE(settle()); }

    QString dsn() const { return QStringLiteral("http://%1@127.0.0.1:%2/42").arg(secretKey).arg(server.port()); }

    std::unique_ptr<SentryTrackingManager> enabledManager() {
        auto manager = std::make_unique<SentryTrackingManager>(logger, dsn(), QStringLiteral("staging"),
                                                               SentryRateLimiter{}, clock, client);
        manager->enableReporting();
        return manager;
    }

    // Waits until every capture started so far has been answered.
    bool settle() { return waitUntil([this] { return client.pendingCount() == 0; }); }

    int sentCount() {
        EXPECT_TRUE(settle());
        return server.requestCount();
    }

    std::vector<Envelope> envelopes() {
        EXPECT_TRUE(settle());
        std::vector<Envelope> result;
        for (const auto& request : server.requests()) result.push_back(parseEnvelope(request.body));
        return result;
    }

    LoopbackHttpServer server;
    LoggerLogging logger{QStringLiteral("TestLogger")};
    ManualClock clock;
    TestTransport* transport = new TestTransport;  // the client's, counting the reports it sends
    SentryClient client{clock, std::unique_ptr<QNetworkAccessManager>(transport)};
};

struct FilterCase {
    const char* name;
    const char* message;
    std::optional<const char*> error;
    bool reported;
};

class ShouldReport : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ShouldReport, FollowsTheTextRules) {
    const auto& c = GetParam();
    LogMessage message;
    message.message = QString::fromUtf8(c.message);
    message.level = LoggerLevel::error;
    if (c.error) message.error = QString::fromUtf8(*c.error);
    EXPECT_EQ(ErrorTrackingManagerBase::shouldReport(message), c.reported);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ShouldReport,
    ::testing::Values(FilterCase{"plain", "Something broke", std::nullopt, true},
                      FilterCase{"status_404", "Request failed, statusCode: 404", std::nullopt, false},
                      FilterCase{"status_499", "statusCode: 499", std::nullopt, false},
                      FilterCase{"status_500", "statusCode: 500", std::nullopt, true},
                      FilterCase{"status_503", "Request failed, statusCode: 503", std::nullopt, true},
                      FilterCase{"status_in_error", "Request failed", "ServerException statusCode: 422", false},
                      FilterCase{"first_status_counts", "statusCode: 503 then statusCode: 404", std::nullopt, true},
                      FilterCase{"first_status_is_low", "statusCode: 401 then statusCode: 503", std::nullopt, false},
                      FilterCase{"two_digits_no_match", "statusCode: 42", std::nullopt, true},
                      FilterCase{"unauthenticated", "Unauthenticated.", std::nullopt, false},
                      FilterCase{"unauthenticated_5xx", "statusCode: 503", "Unauthenticated", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SentryTrackingManagerTest, ReportsA503ButNotA404FromTheLog) {
    auto manager = enabledManager();
    logger.error(QStringLiteral("Request failed, statusCode: 404"));
    logger.error(QStringLiteral("Request failed, statusCode: 503"));
    logger.error(QStringLiteral("Unauthenticated, statusCode: 503"));

    const auto sent = envelopes();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].event[QStringLiteral("message")][QStringLiteral("formatted")].toString(),
              QStringLiteral("Request failed, statusCode: 503"));
}

TEST_F(SentryTrackingManagerTest, ReportsWarningsAndErrorsOnly) {
    auto manager = enabledManager();
    logger.info(QStringLiteral("just info"));
    logger.debug(QStringLiteral("just debug"));
    logger.warning(QStringLiteral("a warning"));
    logger.error(QStringLiteral("an error"));

    const auto sent = envelopes();
    ASSERT_EQ(sent.size(), 2u);
    QStringList levels;
    for (const auto& e : sent) levels << e.event[QStringLiteral("level")].toString();
    levels.sort();
    EXPECT_EQ(levels, (QStringList{QStringLiteral("error"), QStringLiteral("warning")}));
}

TEST_F(SentryTrackingManagerTest, PostsAnEnvelopeWithTheEvent) {
    auto manager = enabledManager();
    logger.error(QStringLiteral("Zone error: boom"), QStringLiteral("boom"), QStringLiteral("frame1\nframe2"),
                 QStringLiteral("StateError"));
    ASSERT_EQ(sentCount(), 1);

    const auto request = server.lastRequest();
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    EXPECT_EQ(request.path, envelopePath);
    EXPECT_EQ(request.header(QStringLiteral("Content-Type")), QStringLiteral("application/x-sentry-envelope"));
    const QString auth = request.header(QStringLiteral("X-Sentry-Auth"));
    EXPECT_TRUE(auth.startsWith(QStringLiteral("Sentry sentry_version=7, "))) << auth.toStdString();
    EXPECT_TRUE(auth.contains(QStringLiteral("sentry_key=") + secretKey));

    EXPECT_FALSE(request.body.contains(secretKey.toUtf8()));  // the key travels in the header only

    const Envelope envelope = parseEnvelope(request.body);
    const QString eventId = envelope.event[QStringLiteral("event_id")].toString();
    EXPECT_EQ(eventId.size(), 32);
    EXPECT_EQ(envelope.header[QStringLiteral("event_id")].toString(), eventId);
    EXPECT_EQ(envelope.itemHeader[QStringLiteral("type")].toString(), QStringLiteral("event"));
    EXPECT_EQ(envelope.itemHeader[QStringLiteral("length")].toInt(), envelope.payload.size());
    EXPECT_EQ(envelope.event[QStringLiteral("timestamp")].toString(), QStringLiteral("2026-01-01T08:00:00.000Z"));
    EXPECT_EQ(envelope.event[QStringLiteral("level")].toString(), QStringLiteral("error"));
    EXPECT_EQ(envelope.event[QStringLiteral("environment")].toString(), QStringLiteral("staging"));

    const QJsonObject exception = envelope.event[QStringLiteral("exception")][QStringLiteral("values")][0].toObject();
    EXPECT_EQ(exception[QStringLiteral("type")].toString(), QStringLiteral("StateError"));
    EXPECT_EQ(exception[QStringLiteral("value")].toString(), QStringLiteral("boom"));
    const QJsonArray frames = exception[QStringLiteral("stacktrace")][QStringLiteral("frames")].toArray();
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[1][QStringLiteral("function")].toString(), QStringLiteral("frame1"));  // innermost last
    EXPECT_FALSE(envelope.event.contains(QStringLiteral("message")));
}

TEST_F(SentryTrackingManagerTest, MessageWithOnlyAStackTraceIsAnException) {
    auto manager = enabledManager();
    logger.error(QStringLiteral("no error object"), std::nullopt, QStringLiteral("frame"));
    const auto sent = envelopes();
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject exception = sent[0].event[QStringLiteral("exception")][QStringLiteral("values")][0].toObject();
    EXPECT_EQ(exception[QStringLiteral("value")].toString(), QStringLiteral("no error object"));
}

struct RepeatCase {
    const char* name;
    std::chrono::milliseconds gap;
    int sent;
};

class SentryTrackingManagerRepeat : public SentryTrackingManagerTest,
                                    public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(SentryTrackingManagerRepeat, SameExceptionTwice) {
    auto manager = enabledManager();
    logger.error(QStringLiteral("failed"), QStringLiteral("same value"), std::nullopt, QStringLiteral("StateError"));
    clock.advance(GetParam().gap);
    logger.error(QStringLiteral("failed again"), QStringLiteral("same value"), std::nullopt, QStringLiteral("StateError"));
    EXPECT_EQ(sentCount(), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(Gaps, SentryTrackingManagerRepeat,
                         ::testing::Values(RepeatCase{"after_29_9s", 29'900ms, 1}, RepeatCase{"after_30_0s", 30'000ms, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SentryTrackingManagerTest, SixteenthReportInAMinuteIsDroppedAndTheWindowRolls) {
    auto manager = enabledManager();
    for (int i = 0; i < 16; ++i) {
        logger.error(QStringLiteral("distinct failure %1").arg(i));
        clock.advance(1s);
    }
    EXPECT_EQ(sentCount(), 15);

    clock.advance(44s);  // exactly 60 s after the first
    logger.error(QStringLiteral("a new failure"));
    EXPECT_EQ(sentCount(), 16);
}

TEST_F(SentryTrackingManagerTest, HookDropsClientSideResponsesFromAnySource) {
    auto manager = enabledManager();
    const QString dropped = test_support::await(
        client.captureMessage(QStringLiteral("refused"), SentryLevel::error, SentryScope{}.withResponseStatus(401)));
    EXPECT_TRUE(dropped.isEmpty());
    EXPECT_EQ(sentCount(), 0);

    const QString sent = test_support::await(
        client.captureMessage(QStringLiteral("server down"), SentryLevel::error, SentryScope{}.withResponseStatus(503)));
    EXPECT_EQ(sent.size(), 32);
    const auto all = envelopes();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].event[QStringLiteral("contexts")][QStringLiteral("response")][QStringLiteral("status_code")].toInt(), 503);
}

TEST_F(SentryTrackingManagerTest, CaptureCarriesNamedScopeContexts) {
    auto manager = enabledManager();
    SentryScope scope;
    scope.contexts[QStringLiteral("mac_updater")] = QJsonObject{{QStringLiteral("feedURL"), QStringLiteral("https://c.example/macos/update.xml")},
                                                                {QStringLiteral("environment"), QStringLiteral("staging")},
                                                                {QStringLiteral("trace"), QStringLiteral("frame")}};
    test_support::await(client.captureException(SentryException{.type = QStringLiteral("UpdateError"),
                                                                 .value = QStringLiteral("feed unreachable")},
                                                scope));
    const auto all = envelopes();
    ASSERT_EQ(all.size(), 1u);
    const QJsonObject context = all[0].event[QStringLiteral("contexts")][QStringLiteral("mac_updater")].toObject();
    EXPECT_EQ(context[QStringLiteral("feedURL")].toString(), QStringLiteral("https://c.example/macos/update.xml"));
    EXPECT_EQ(context[QStringLiteral("trace")].toString(), QStringLiteral("frame"));
}

TEST_F(SentryTrackingManagerTest, BreadcrumbsGoWithTheNextEvent) {
    auto manager = enabledManager();
    client.addBreadcrumb(
        SentryBreadcrumb{.category = QStringLiteral("db.migration"), .message = QStringLiteral("DB migration starting: v20 → v29")});
    test_support::await(client.captureException(SentryException{.type = QStringLiteral("DatabaseError")}));
    const auto all = envelopes();
    ASSERT_EQ(all.size(), 1u);
    const QJsonArray values = all[0].event[QStringLiteral("breadcrumbs")][QStringLiteral("values")].toArray();
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0][QStringLiteral("category")].toString(), QStringLiteral("db.migration"));
    EXPECT_EQ(values[0][QStringLiteral("message")].toString(), QStringLiteral("DB migration starting: v20 → v29"));
    EXPECT_EQ(values[0][QStringLiteral("level")].toString(), QStringLiteral("info"));
}

TEST_F(SentryTrackingManagerTest, SignatureCutsTo80Characters) {
    const QString value81 = QString(81, QLatin1Char('v'));
    SentryEvent withException;
    withException.exceptions.push_back({.type = QStringLiteral("StateError"), .value = value81});
    withException.message = QStringLiteral("ignored when there is an exception");
    EXPECT_EQ(SentryTrackingManager::signatureOf(withException), QStringLiteral("StateError:") + QString(80, QLatin1Char('v')));

    SentryEvent noValue;
    noValue.exceptions.push_back({.type = QStringLiteral("StateError")});
    EXPECT_EQ(SentryTrackingManager::signatureOf(noValue), QStringLiteral("StateError:"));

    SentryEvent message;
    message.message = QString(81, QLatin1Char('m'));
    EXPECT_EQ(SentryTrackingManager::signatureOf(message), QString(80, QLatin1Char('m')));
    EXPECT_EQ(SentryTrackingManager::signatureOf(SentryEvent{}), QStringLiteral("event"));
}

TEST_F(SentryTrackingManagerTest, ValuesAlikeInTheFirst80CharactersShareASignature) {
    auto manager = enabledManager();
    const QString head = QString(80, QLatin1Char('x'));
    logger.error(QStringLiteral("first"), head + QStringLiteral("A"), std::nullopt, QStringLiteral("StateError"));
    logger.error(QStringLiteral("second"), head + QStringLiteral("B"), std::nullopt, QStringLiteral("StateError"));
    EXPECT_EQ(sentCount(), 1);
}

TEST_F(SentryTrackingManagerTest, QtsOwnWarningsAreNoReportsButItsErrorsAre) {
    auto manager = enabledManager();
    installErrorPlumbing(logger);
    const auto uninstall = qScopeGuard([] { uninstallErrorPlumbing(); });
    qWarning("QWebSocket: a Qt warning");
    qCritical("a Qt critical message");
    logger.warning(QStringLiteral("the app's own warning"));

    const auto sent = envelopes();
    QStringList texts;
    for (const auto& e : sent) texts << QString::fromUtf8(e.payload);
    ASSERT_EQ(sent.size(), 2u) << texts.join(u'\n').toStdString();
    EXPECT_FALSE(texts.join(u'\n').contains(QStringLiteral("a Qt warning")));
    EXPECT_TRUE(texts.join(u'\n').contains(QStringLiteral("a Qt critical message")));
    EXPECT_TRUE(texts.join(u'\n').contains(QStringLiteral("the app's own warning")));
}

TEST_F(SentryTrackingManagerTest, MalformedDsnWarnsOnceAndSendsNothing) {
    LogRecorder recorder(logger);
    const QString malformed = QStringLiteral("ftp://%1@127.0.0.1:%2/42").arg(secretKey).arg(server.port());
    SentryTrackingManager manager(logger, malformed, QStringLiteral("staging"), SentryRateLimiter{}, clock, client);
    manager.enableReporting();
    manager.enableReporting();
    logger.error(QStringLiteral("an error after the warning"));

    EXPECT_FALSE(manager.isReporting());
    EXPECT_FALSE(client.isEnabled());
    int warnings = 0;
    for (const auto& record : recorder.records) {
        if (record.level == LoggerLevel::warning) ++warnings;
        EXPECT_FALSE(record.message.contains(secretKey));
        EXPECT_FALSE(record.message.contains(malformed));
    }
    EXPECT_EQ(warnings, 1);
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_EQ(transport->traffic().started, 0);
}

TEST_F(SentryTrackingManagerTest, EmptyDsnLeavesTrackingOffAndUnsubscribed) {
    ProbeLogger probe;
    auto manager = enableErrorTracking(probe, QString(), clock, client);
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->isReporting());
    EXPECT_FALSE(probe.hasSubscribers());
    EXPECT_FALSE(client.isEnabled());
}

TEST_F(SentryTrackingManagerTest, ConfiguredDsnEnablesTheOneManager) {
    ProbeLogger probe;
    auto manager = enableErrorTracking(probe, dsn(), clock, client);
    EXPECT_TRUE(manager->isReporting());
    EXPECT_TRUE(probe.hasSubscribers());
    EXPECT_EQ(client.environment(), QStringLiteral("staging"));
    EXPECT_DOUBLE_EQ(client.tracesSampleRate(), 0.2);

    probe.error(QStringLiteral("reported once"));
    EXPECT_EQ(sentCount(), 1);
    manager.reset();
    EXPECT_FALSE(probe.hasSubscribers());
    EXPECT_FALSE(client.isEnabled());
}

// The DSN is a credential read once: neither the manager nor the client keeps a share of its text,
// so the caller's overwrite leaves none behind, and reports still go out.
TEST_F(SentryTrackingManagerTest, EnablingKeepsNoCopyOfTheDsnText) {
    QString text = dsn();
    ASSERT_TRUE(text.isDetached());
    auto manager = enableErrorTracking(logger, text, clock, client);
    EXPECT_TRUE(manager->isReporting());
    EXPECT_TRUE(text.isDetached()) << "a copy of the DSN text is kept";
    wipeSecret(text);
    logger.error(QStringLiteral("reported after the DSN text is gone"));
    EXPECT_EQ(sentCount(), 1);
}

TEST_F(SentryTrackingManagerTest, LastInitialisedHookFiltersEveryCapture) {
    LoggerLogging otherLogger(QStringLiteral("Other"));
    auto first = enabledManager();
    SentryTrackingManager second(otherLogger, dsn(), QStringLiteral("staging"), SentryRateLimiter{}, clock, client);
    second.enableReporting();

    // Both managers capture; the second's rate limiter sees both and drops the repeat.
    logger.error(QStringLiteral("same failure"));
    otherLogger.error(QStringLiteral("same failure"));
    EXPECT_EQ(sentCount(), 1);

    // The first manager going away leaves the newer options in place.
    first.reset();
    EXPECT_TRUE(client.isEnabled());
}

TEST_F(SentryTrackingManagerTest, RefusedEnvelopeIsNotLogged) {
    server.on(QStringLiteral("POST"), envelopePath, answer(500));
    LogRecorder recorder(logger);
    auto manager = enabledManager();
    logger.error(QStringLiteral("one failure"));
    EXPECT_EQ(sentCount(), 1);
    EXPECT_EQ(recorder.records.size(), 1u);  // only the failure itself: no feedback loop
}

}  // namespace
