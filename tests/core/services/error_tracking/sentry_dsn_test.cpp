#include "core/services/error_tracking/sentry_dsn.h"

#include <gtest/gtest.h>

namespace {

struct ValidCase {
    const char* dsn;
    const char* envelopeUrl;
    const char* key;
};

class SentryDsnValid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(SentryDsnValid, ParsesAndBuildsTheEnvelopeUrl) {
    const auto dsn = SentryDsn::parse(QString::fromUtf8(GetParam().dsn));
    ASSERT_TRUE(dsn.has_value());
    EXPECT_EQ(dsn->envelopeUrl().toString(), QString::fromUtf8(GetParam().envelopeUrl));
    EXPECT_EQ(dsn->publicKey, QString::fromUtf8(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(
    Dsns, SentryDsnValid,
    ::testing::Values(ValidCase{"https://abc123@o1.ingest.example.io/4501", "https://o1.ingest.example.io/api/4501/envelope/", "abc123"},
                      ValidCase{"https://abc@sentry.example.com:9000/7", "https://sentry.example.com:9000/api/7/envelope/", "abc"},
                      ValidCase{"http://k@127.0.0.1:8123/42", "http://127.0.0.1:8123/api/42/envelope/", "k"},
                      ValidCase{"https://k@example.com/prefix/3/", "https://example.com/prefix/api/3/envelope/", "k"},
                      ValidCase{"  https://k:legacy@example.com/5  ", "https://example.com/api/5/envelope/", "k"}));

class SentryDsnMalformed : public ::testing::TestWithParam<const char*> {};

TEST_P(SentryDsnMalformed, IsRejected) { EXPECT_FALSE(SentryDsn::parse(QString::fromUtf8(GetParam())).has_value()); }

INSTANTIATE_TEST_SUITE_P(Dsns, SentryDsnMalformed,
                         ::testing::Values("", "not a dsn", "https://example.com/1", "ftp://k@example.com/1",
                                           "https://k@/1", "https://k@example.com", "https://k@example.com/",
                                           "https://k@example.com/1?x=1", "k@example.com/1"));

TEST(SentryDsn, AuthHeaderCarriesTheKeys) {
    EXPECT_EQ(SentryDsn::parse(QStringLiteral("https://pub@example.com/1"))->authHeader(QStringLiteral("c/1")),
              QByteArray("Sentry sentry_version=7, sentry_client=c/1, sentry_key=pub"));
    EXPECT_EQ(SentryDsn::parse(QStringLiteral("https://pub:sec@example.com/1"))->authHeader(QStringLiteral("c/1")),
              QByteArray("Sentry sentry_version=7, sentry_client=c/1, sentry_key=pub, sentry_secret=sec"));
}

}  // namespace
