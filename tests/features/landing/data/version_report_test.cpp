/*
 * Sends version reports through the real chain of bloc, use case, repository, data source and REST
 * client to a local HTTP server, then checks the request that arrived and the state the bloc ended
 * in. A test picks the device with onDevice(), sets the server's answer, and calls report(), which
 * adds the event and waits for the outcome. The device mode decides both the session type in the
 * body and the token in the header. The failure test runs three reports on one bloc to show that
 * it recovers after an error.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/networking/base_url_resolver.h"
#include "core/networking/bilingual_message.h"
#include "core/networking/rest_client_http.h"
#include "features/landing/application/update_version_usecase.h"
#include "features/landing/data/datasources/remote_landing_data_source.h"
#include "features/landing/data/repositories/landing_repository_impl.h"
#include "features/landing/view/state/landing_bloc.h"
#include "support/await.h"
#include "support/fake_realtime_session.h"
#include "support/sign_in_world.h"

using test_support::answer;
using test_support::await;
using test_support::waitUntil;

namespace {

// The version report over the real REST client, against the loopback tenant host.
class VersionReportTest : public ::testing::Test {
protected:
    VersionReportTest() {
        // The source calls back into the fixture, so it hands out whatever snapshot holds at that
        // moment, and onDevice() can change the mode after the client has been built.
        snapshots = std::make_shared<FunctionSnapshotSource>([this] { return snapshot; });
        client = std::make_shared<RestClientHttp>(world.http->client(), std::make_shared<BaseUrlResolver>(snapshots),
                                                  snapshots);
        world.http->setUserToken(QStringLiteral("user-tok"));
        world.http->setLocationToken(QStringLiteral("loc-tok"));
        auto remote = std::make_shared<LandingDataSourceImpl>(client, snapshots);
        useCase = std::make_shared<UpdateVersionUseCase>(std::make_shared<LandingRepositoryImpl>(remote));
        bloc = std::make_unique<LandingBloc>(useCase);
    }
    ~VersionReportTest() override { bloc->close(); }

    // The mode is held in two places, the session snapshot and the HTTP setup, and both are
    // changed here so that they agree. No mode means a null snapshot, with the HTTP side set to
    // unclaimed.
    void onDevice(std::optional<DeviceMode> mode) {
        snapshot = mode ? FakeRealtimeSession::snapshotOf(*mode) : nullptr;
        world.http->setDeviceMode(mode.value_or(DeviceMode::unClaimed));
    }
    // Sends one report and waits for its end.
    LandingState report() {
        // The server's count runs on through the whole test, so the wait is for one more than
        // before. Waiting for the request first matters from the second report on: until the new
        // event is handled the bloc may still show the last result, which the state check alone
        // would take for the new one.
        const int before = world.server.requestCount();
        bloc->add(LandingUpdateVersion{});
        EXPECT_TRUE(world.server.waitForRequests(before + 1));
        EXPECT_TRUE(waitUntil([&] { return bloc->state().kind != LandingState::Kind::loading &&
                                           bloc->state().kind != LandingState::Kind::initial; }));
        return bloc->state();
    }
    LoopbackHttpServer::Request last() { return world.server.lastRequest(); }

    test_support::SignInWorld world;
    AppSessionSnapshotPtr snapshot;
    std::shared_ptr<FunctionSnapshotSource> snapshots;
    std::shared_ptr<RestClientHttp> client;
    std::shared_ptr<UpdateVersionUseCase> useCase;
    std::unique_ptr<LandingBloc> bloc;
};

TEST_F(VersionReportTest, EachDeviceModeSendsItsSessionTypeWithItsToken) {
    world.server.on("POST", "/api/version-update", answer(200, R"({"message":{"en":"ok","ar":"تم"}})"));
    // The session type alone does not tell the token: store and personal both send multi-user, yet
    // store goes with the location token and personal with the user token.
    const struct {
        DeviceMode mode;
        const char* sessionType;
        const char* token;
    } cases[] = {
        {DeviceMode::locationPersonal, "single-user", "Bearer loc-tok"},
        {DeviceMode::store, "multi-user", "Bearer loc-tok"},
        {DeviceMode::personal, "multi-user", "Bearer user-tok"},
    };
    for (const auto& c : cases) {
        onDevice(c.mode);
        EXPECT_EQ(report().kind, LandingState::Kind::loaded);
        const auto request = last();
        EXPECT_EQ(request.path, "/api/version-update");
        EXPECT_EQ(request.header("Authorization"), c.token) << c.sessionType;
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        EXPECT_EQ(body.value("version").toString(), QStringLiteral(VANTO_VERSION));
        EXPECT_EQ(body.value("session_type").toString(), c.sessionType);
        EXPECT_EQ(body.value("tenant").toString(), "acme");
    }
    // Two admin openings, two reports.
    const int before = world.server.requestCount();
    report();
    report();
    EXPECT_EQ(world.server.requestCount(), before + 2);
}

TEST_F(VersionReportTest, AServerErrorEndsInTheFailureAndAnUndecodableAnswerNoLongerStaysLoading) {
    onDevice(DeviceMode::store);
    world.server.onNext("POST", "/api/version-update", answer(500, R"({"message":{"en":"Down","ar":"معطل"}})"));
    const LandingState refused = report();
    ASSERT_EQ(refused.kind, LandingState::Kind::error);
    ASSERT_TRUE(refused.failure.has_value());
    EXPECT_EQ(refused.failure->statusCode, 500);
    EXPECT_TRUE(refused.describe().startsWith("LandingState.error(failure: "));

    // An answer that is not an object used to leave the state holder loading for good.
    world.server.onNext("POST", "/api/version-update", answer(200, "[1, 2]"));
    const LandingState broken = report();
    ASSERT_EQ(broken.kind, LandingState::Kind::error);
    // The answer is valid JSON but a list, so the failure carries the general server error texts
    // in both languages.
    const BilingualMessage serverError = getFailure(FailureStrings::SERVER_ERROR);
    EXPECT_EQ(broken.failure->en, serverError.en);
    EXPECT_EQ(broken.failure->ar, serverError.ar);

    // The next report goes through loading again and ends loaded.
    world.server.onNext("POST", "/api/version-update", answer(200, "{}"));
    // An empty object is enough to end loaded; the answer need not hold a message.
    EXPECT_EQ(report().kind, LandingState::Kind::loaded);
}

TEST_F(VersionReportTest, StartedSendsTheReportAndTheTextFormsAreFixed) {
    onDevice(DeviceMode::unClaimed);
    // A missing snapshot counts as multi-user, the same as the unclaimed device below.
    EXPECT_EQ(UpdateVersionParams::sessionType(nullptr), "multi-user");
    bloc->add(LandingStarted{});
    // No answer is set up in this test, so it waits for the request alone and judges its body; how
    // the report ends is left open.
    EXPECT_TRUE(world.server.waitForRequests(1));
    EXPECT_EQ(QJsonDocument::fromJson(last().body).object().value("session_type").toString(), "multi-user");
    EXPECT_EQ(LandingEvent(LandingStarted{}).index(), 0u);
    EXPECT_EQ(LandingStarted{}.describe(), "LandingEvent.started()");
    EXPECT_EQ(LandingUpdateVersion{}.describe(), "LandingEvent.updateVersion()");
    EXPECT_EQ(LandingState::initial().describe(), "LandingState.initial()");
    EXPECT_EQ(LandingState::loading().describe(), "LandingState.loading()");
    EXPECT_EQ(LandingState::loaded().describe(), "LandingState.loaded()");
    EXPECT_EQ(LandingState::loaded(), LandingState::loaded());
}

}  // namespace
