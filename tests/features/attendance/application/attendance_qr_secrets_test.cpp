// The QR key, its bytes, the plaintext and the token reach no log record, error report or text form.
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/services/error_tracking/sentry_client.h"
#include "core/services/error_tracking/sentry_rate_limiter.h"
#include "core/services/error_tracking/sentry_tracking_manager.h"
#include "features/attendance/qr_world.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/loopback_http_server.h"

using namespace attendance_test;

namespace {

// Runs one successful and one failing generation with logging and error reporting switched on,
// gathers the text they leave behind, and searches it for the secrets in several encodings.
TEST(AttendanceQrSecretsTest, NoLogReportOrTextFormHoldsTheKeyThePlaintextOrTheToken) {
    LoopbackHttpServer sentryServer;
    LoopbackHttpServer::Response accepted;
    accepted.body = R"({"id":"x"})";
    // The 42 in this path is the project number at the end of the reporting address below; if the
    // two differ, the reports miss this handler.
    sentryServer.on(QStringLiteral("POST"), QStringLiteral("/api/42/envelope/"), accepted);
    ManualClock sentryClock;
    SentryClient sentry(sentryClock);
    SentryTrackingManager tracking(LoggerLogging::root(), QStringLiteral("http://pub@127.0.0.1:%1/42").arg(sentryServer.port()),
                                   QStringLiteral("test"), SentryRateLimiter{}, sentryClock, sentry);
    tracking.enableReporting();
    LogCapture log;

    // A working run, then one with a key of the wrong length (same bytes cut short).
    QrWorld good;
    const auto token = test_support::await(good.service->generate());
    ASSERT_TRUE(token.has_value());
    const QByteArray keyBytes = QByteArray::fromBase64(kTestKey.toLatin1());
    // Still valid Base64, so the failure comes from the 20-byte length and not from decoding.
    const QString shortKey = QString::fromLatin1(keyBytes.left(20).toBase64());
    QrWorld bad(shortKey);
    const auto failed = test_support::await(bad.service->generate());
    ASSERT_FALSE(failed.has_value());
    // Waits until a report has arrived and none is pending; otherwise the search below could run
    // before there is any report body to look at.
    ASSERT_TRUE(test_support::waitUntil([&] { return sentryServer.requestCount() >= 1 && sentry.pendingCount() == 0; }));

    const QString plaintext = QString::fromUtf8(AttendanceQrTokenService::plaintext(token->issuedAt, 42));
    // The location member catches the plaintext even when its date differs, and the first 24
    // characters catch a token that was cut short. The hex of the first 20 bytes is also a prefix
    // of the whole key's hex.
    const std::vector<std::pair<const char*, QString>> secrets = {
        {"key", kTestKey}, {"short key", shortKey}, {"key bytes", QString::fromLatin1(keyBytes.left(20))},
        {"key hex", QString::fromLatin1(keyBytes.left(20).toHex())}, {"plaintext", plaintext},
        {"location member", QStringLiteral(R"("location":"42")")}, {"token", token->token},
        {"token start", token->token.left(24)}};
    // The two text forms are searched directly, whether or not anything logged them.
    QStringList texts{token->describe(), describeQrFailure(failed.error())};
    for (const LogMessage& m : log.records) texts << m.message << m.error.value_or(QString()) << m.stackTrace.value_or(QString());
    for (const auto& request : sentryServer.requests()) texts << QString::fromUtf8(request.body);
    EXPECT_GE(sentryServer.requestCount(), 1);
    for (const QString& text : texts)
        for (const auto& [name, secret] : secrets) EXPECT_FALSE(text.contains(secret)) << name << " in: " << text.toStdString();
}

}  // namespace
