/*
 * Sends version reports and fetches the default logo through the app's own classes, then compares
 * each reply with the counters the tenant's landing module keeps. Requests go from the repository
 * through the data source and the session's client to the tenant, and records() reads the outcome
 * from the module itself. The refusal test skips that path and calls a separate LandingWorld
 * directly, so its counts don't mix with the fixture's.
 */
#include "support/tenant/landing_world.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QNetworkReply>

#include "core/env/env.h"
#include "features/landing/data/datasources/remote_landing_data_source.h"
#include "features/landing/data/repositories/landing_repository_impl.h"
#include "support/tenant/landing_session.h"

namespace {

using test_support::await;

// The program's version report over its REST client against a real development tenant.
class LandingWorldTest : public ::testing::Test {
protected:
    LandingWorldTest()
        : session(tenant),
          repository(std::make_shared<LandingDataSourceImpl>(session.client, session.snapshots)) {}

    QJsonObject records() const { return tenant.module("landing")->records(); }

    // Declaration order matters: the session is built on the tenant and the repository on the
    // session's client, so the tenant must be made first and destroyed last.
    DevelopmentTenant tenant{DevelopmentTenant::Options{.items = 10, .categories = 2, .customers = 2}};
    LandingSession session;
    LandingRepositoryImpl repository;
};

// Three accepted reports under changing sign-ins and bindings add up as 1 single-user and 2
// multi-user. The count is cumulative, so the figures are read once, after the third report.
TEST_F(LandingWorldTest, EachDeviceReportsItsVersionAndSessionType) {
    ASSERT_TRUE(session.signIn(DevelopmentTenant::employee()));
    ASSERT_TRUE(await(repository.updateVersion()));
    session.bindStore(DeviceMode::locationPersonal);
    ASSERT_TRUE(await(repository.updateVersion()));
    session.bindStore();
    const Result<ApiResponse> store = await(repository.updateVersion());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->message.value("en").toString(), "The version is recorded.");
    const QJsonObject figures = records();
    EXPECT_EQ(figures.value("reports").toInt(), 3);
    EXPECT_EQ(figures.value("single_user").toInt(), 1);
    EXPECT_EQ(figures.value("multi_user").toInt(), 2);
    EXPECT_EQ(figures.value("version").toString(), QStringLiteral(VANTO_VERSION));

    // An unknown token gets 401 and must leave the counter at 3.
    session.useUnknownToken();
    session.snapshot = LandingSession::snapshotOf(DeviceMode::personal, 9);
    session.manager->setDeviceMode(DeviceMode::personal);
    const Result<ApiResponse> stranger = await(repository.updateVersion());
    ASSERT_FALSE(stranger);
    EXPECT_EQ(stranger.error().statusCode, 401);
    EXPECT_EQ(records().value("reports").toInt(), 3);
}

TEST_F(LandingWorldTest, AReportWithoutAVersionOrWithAnotherSessionTypeIsRefused) {
    RecordingTenantContext recorded(tenant);
    LandingWorld world(recorded.context);
    // A caller with no account, so the 422 answers below come from the body alone.
    const TenantCaller device{std::nullopt, true};
    const struct {
        QJsonObject body;
        QString en;
    } cases[] = {
        {{{"session_type", "multi-user"}}, "The version field is required."},
        {{{"version", "  "}, {"session_type", "multi-user"}}, "The version field is required."},
        {{{"version", "1.4.0"}, {"session_type", "kiosk"}}, "The session type must be single-user or multi-user."},
    };
    for (const auto& c : cases) {
        const auto answer = world.answer(tenantRequest("POST", "/api/version-update", c.body), device);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 422);
        const QJsonObject message = bodyOf(*answer).value("message").toObject();
        EXPECT_EQ(message.value("en").toString(), c.en);
        EXPECT_FALSE(message.value("ar").toString().isEmpty());
    }
    EXPECT_EQ(world.records().value("refused").toInt(), 3);
    EXPECT_EQ(world.records().value("reports").toInt(), 0);
    // A GET on the same path yields no response at all, which differs from a refusal with a
    // status.
    EXPECT_FALSE(world.answer(tenantRequest("GET", "/api/version-update"), device));
}

TEST_F(LandingWorldTest, TheDefaultSquareLogoOfTheAppBarIsServed) {
    TestTransport network;
    network.mapCentral(tenant.server());
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(Env::defaultSquareLogoUrl())));
    // The reply finishes asynchronously, so status, header and body are read only after this wait.
    ASSERT_TRUE(test_support::waitUntil([reply] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(), "image/png");
    // Bytes that don't decode as PNG give a null image of size 0x0, so the size check below covers
    // decoding too.
    const QImage logo = QImage::fromData(reply->readAll(), "PNG");
    reply->deleteLater();
    EXPECT_EQ(logo.size(), QSize(128, 128));
    EXPECT_EQ(records().value("logos_served").toInt(), 1);
}

}  // namespace
