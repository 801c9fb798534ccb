/*
 * Checks how a QR token is made, how its remaining time is computed, and how generation fails.
 * Each generating test builds a QrWorld, awaits the service's generate and inspects either the
 * token or the error alternative. The clock is moved by hand, so issue times and timeouts are
 * exact. Successful tokens are decrypted with a separately built helper, which ties them to the
 * key and the exact text rather than to the service's own view.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "features/attendance/qr_world.h"
#include "support/await.h"
#include "support/log_capture.h"

using namespace attendance_test;
using namespace std::chrono_literals;

namespace {

TEST(AttendanceQrTokenServiceTest, TheTokenCarriesTheExactPlaintextUnderTheKey) {
    QrWorld w;
    const auto token = test_support::await(w.service->generate());
    ASSERT_TRUE(token.has_value()) << describeQrFailure(token.error()).toStdString();
    EXPECT_EQ(token->issuedAt, w.start);
    EXPECT_EQ(token->expiresAt, w.start.addSecs(60));
    EXPECT_EQ(token->locationId, 42);
    const auto plain = SecureEncryptionHelper(kTestKey).decrypt(token->token);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, QStringLiteral(R"({"date":"2026-01-01T08:00:00.000Z","location":"42"})"));
    // The plaintext is 51 bytes, which pad to four 16-byte blocks, 64 bytes in all; Base64 turns
    // those into 88 characters.
    EXPECT_EQ(token->token.size(), 88);  // a version-6 code at level M
    // ECB without an IV: the same text gives the same token; a later one differs.
    EXPECT_EQ(SecureEncryptionHelper(kTestKey).encrypt(*plain), token->token);
    // The plaintext carries milliseconds, so moving the time changes the encrypted text.
    w.clock.advance(1500ms);
    const auto later = test_support::await(w.service->generate());
    ASSERT_TRUE(later.has_value());
    EXPECT_NE(later->token, token->token);
    // Milliseconds are padded to three digits, so 7 ms becomes .007.
    EXPECT_EQ(AttendanceQrTokenService::plaintext(w.start.addMSecs(7), 5),
              QByteArray(R"({"date":"2026-01-01T08:00:00.007Z","location":"5"})"));
    // The text form shows the times only.
    EXPECT_FALSE(token->describe().contains(token->token));
    EXPECT_TRUE(token->describe().contains("2026-01-01T08:00:00.000Z"));
}

TEST(AttendanceQrTokenServiceTest, RemainingTimeIsTruncatedAndClamped) {
    const QDateTime issued(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
    const AttendanceQrToken token{"t", issued, issued.addSecs(60), 42, 0ms};
    // 59.9 seconds are left, and the fraction is dropped rather than rounded up to 60.
    EXPECT_EQ(token.remainingSeconds(issued.addMSecs(100)), 59);
    EXPECT_EQ(token.remainingSeconds(issued.addSecs(61)), 0);
    EXPECT_DOUBLE_EQ(token.remainingFraction(issued), 1.0);
    EXPECT_DOUBLE_EQ(token.remainingFraction(issued.addSecs(30)), 0.5);
    EXPECT_DOUBLE_EQ(token.remainingFraction(issued.addSecs(90)), 0.0);
    // Thirty seconds before issue, 90 of 60 seconds remain, a ratio of 1.5 that is clamped to 1.
    EXPECT_DOUBLE_EQ(token.remainingFraction(issued.addSecs(-30)), 1.0);
    // Issue and expiry coincide, so the lifetime to divide by is zero; the fraction is defined as
    // 0 here.
    const AttendanceQrToken empty{"t", issued, issued, 42, 0ms};
    EXPECT_DOUBLE_EQ(empty.remainingFraction(issued), 0.0);
}

// Covers three causes in turn: no bound location, no answer from the time server, and an unusable
// key. Each has its own alternative in the error variant.
TEST(AttendanceQrTokenServiceTest, EachFailureMakesNoToken) {
    QrWorld w;
    w.bind(std::nullopt);
    const auto unbound = test_support::await(w.service->generate());
    ASSERT_FALSE(unbound.has_value());
    ASSERT_TRUE(std::holds_alternative<AttendanceQrLocationMissing>(unbound.error()));
    EXPECT_EQ(describeQrFailure(unbound.error()),
              "AttendanceQrLocationMissing: no active location in GlobalDataCache");

    QrWorld offline;
    offline.responder.setSilent(true);
    auto task = offline.service->generate();
    // The request must be out before the clock jumps, so that the timeout runs against a request
    // in flight. Awaiting the task first would block, because nothing else moves this clock.
    ASSERT_TRUE(test_support::waitUntil([&] { return offline.responder.requestCount() == 1; }));
    offline.clock.advance(SntpClient::kDefaultTimeout);
    const auto noTime = test_support::await(std::move(task));
    ASSERT_FALSE(noTime.has_value());
    EXPECT_TRUE(std::holds_alternative<AccurateTimeUnavailable>(noTime.error()));

    // A key not Base64, or of 20 bytes: the error, its kind logged once and never the key.
    for (const QString& key : {QStringLiteral("not base64 !!"), QString::fromLatin1(QByteArray(20, 'k').toBase64())}) {
        // A fresh capture for each key, so the count below belongs to one service.
        LogCapture log;
        QrWorld bad(key);
        // Both calls go to the same service: each returns the error, but just one record may be
        // logged.
        for (int i = 0; i < 2; ++i) {
            const auto failed = test_support::await(bad.service->generate());
            ASSERT_FALSE(failed.has_value());
            EXPECT_EQ(std::get<EncryptionError>(failed.error()), EncryptionError::invalidKey);
        }
        const QStringList logged = log.allMessages();
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged[0].contains("invalidKey"));
        for (const LogMessage& m : log.records) {
            EXPECT_FALSE(m.message.contains(key));
            EXPECT_FALSE(m.message.contains("2026-01-01T08:00:00"));
            EXPECT_FALSE(m.error.value_or(QString()).contains(key));
        }
    }
}

}  // namespace
