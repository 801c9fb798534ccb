#include "core/services/error_tracking/sentry_rate_limiter.h"

#include <gtest/gtest.h>

namespace {

using Micros = SentryRateLimiter::Micros;
constexpr Micros t0{1'767'254'400'000'000};  // an arbitrary start

Micros seconds(double s) { return Micros(static_cast<qint64>(s * 1'000'000)); }

struct RepeatCase {
    const char* name;
    Micros gap;
    bool allowed;
};

class SentryRateLimiterRepeat : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(SentryRateLimiterRepeat, SameSignatureAfterGap) {
    SentryRateLimiter limiter;
    ASSERT_TRUE(limiter.allow(QStringLiteral("StateError:boom"), t0));
    EXPECT_EQ(limiter.allow(QStringLiteral("StateError:boom"), t0 + GetParam().gap), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(Gaps, SentryRateLimiterRepeat,
                         ::testing::Values(RepeatCase{"at_once", Micros(0), false},
                                           RepeatCase{"after_29_9s", seconds(29.9), false},
                                           RepeatCase{"one_microsecond_short", Micros(29'999'999), false},
                                           RepeatCase{"after_30_0s", seconds(30.0), true},
                                           RepeatCase{"after_45s", seconds(45), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SentryRateLimiter, AllowsFifteenInAnyRollingMinute) {
    SentryRateLimiter limiter;
    for (int i = 0; i < 15; ++i) {
        EXPECT_TRUE(limiter.allow(QStringLiteral("sig-%1").arg(i), t0 + seconds(i))) << i;
    }
    EXPECT_FALSE(limiter.allow(QStringLiteral("sig-15"), t0 + seconds(15)));
    EXPECT_FALSE(limiter.allow(QStringLiteral("sig-15"), t0 + seconds(59.999)));
    // Exactly 60 s after the first, the first no longer counts.
    EXPECT_TRUE(limiter.allow(QStringLiteral("sig-15"), t0 + seconds(60)));
    EXPECT_FALSE(limiter.allow(QStringLiteral("sig-16"), t0 + seconds(60.5)));
    EXPECT_TRUE(limiter.allow(QStringLiteral("sig-16"), t0 + seconds(61)));
}

TEST(SentryRateLimiter, RefusedCallDoesNotRecordTheSignature) {
    SentryRateLimiter limiter;
    for (int i = 0; i < 15; ++i) ASSERT_TRUE(limiter.allow(QStringLiteral("sig-%1").arg(i), t0));
    EXPECT_FALSE(limiter.allow(QStringLiteral("late"), t0 + seconds(10)));
    EXPECT_EQ(limiter.signatureCount(), 15);
    // Once the window moved on, "late" is not held back by its refused attempt.
    EXPECT_TRUE(limiter.allow(QStringLiteral("late"), t0 + seconds(60)));
}

TEST(SentryRateLimiter, PrunesOldSignaturesOnlyAboveTheLimit) {
    SentryRateLimiter limiter;
    // 256 signatures, spread so the rolling window never refuses them.
    Micros now = t0;
    for (int i = 0; i < 256; ++i) {
        now = t0 + seconds(i * 5);
        ASSERT_TRUE(limiter.allow(QStringLiteral("sig-%1").arg(i), now)) << i;
    }
    EXPECT_EQ(limiter.signatureCount(), 256);  // not more than 256: nothing pruned yet

    now += seconds(5);
    ASSERT_TRUE(limiter.allow(QStringLiteral("sig-256"), now));
    // Kept: the entries less than 30 s old (sig-251 .. sig-256).
    EXPECT_EQ(limiter.signatureCount(), 6);
}

TEST(SentryRateLimiter, AcceptsWallClockTimes) {
    SentryRateLimiter limiter;
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
    EXPECT_TRUE(limiter.allow(QStringLiteral("a"), start));
    EXPECT_FALSE(limiter.allow(QStringLiteral("a"), start.addMSecs(29'900)));
    EXPECT_TRUE(limiter.allow(QStringLiteral("a"), start.addMSecs(30'000)));
}

}  // namespace
