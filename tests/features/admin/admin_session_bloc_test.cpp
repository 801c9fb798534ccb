/*
 * Puts the admin session bloc through sign-in, failure, end and device sign-out against a loopback
 * HTTP server and compares the states it reaches. SetUp builds the bloc on the device session of
 * one AuthWorld, so a test can change that session and watch the bloc follow. A test binds a
 * device first unless the missing binding is its subject, because the outcome depends on the bound
 * tenant. Each answer is queued before the login event is added, and the test then waits, since
 * events are handled asynchronously. Between two sign-ins the bloc must go back to idle.
 */
#include "core/app_session/data/app_session_prefs.h"
#include "core/networking/rest_exceptions.h"
#include "features/admin/application/admin_use_case.h"
#include "features/admin/data/admin_access_repository_impl.h"
#include "features/admin/view/admin_session_bloc.h"
#include "features/authenticate/data/sign_in_check_impl.h"
#include "support/auth_world.h"

using namespace test_support;

namespace {

const QString kAdminToken = QStringLiteral("admin-SECRET-9");
const LoginParams kAdmin{QStringLiteral("boss@example.com"), IdentifierType::email, QStringLiteral("pw-SECRET")};

class AdminSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto repository = std::make_shared<AdminAccessRepositoryImpl>(std::make_shared<SignInCheckImpl>(auth.remote), auth.world.snapshots);
        auth.world.startSession();
        admin = std::make_shared<AdminSessionBloc>(std::make_shared<AdminUseCase>(repository), auth.world.session);
    }
    void TearDown() override { admin->close(); }

    // Binds user 5 to tenant "acme" and location 4, values the tests rely on later. The wait shows
    // that the bind event was handled, and settle lets the work after it finish. A failing ASSERT
    // here returns from this helper only; the test body goes on.
    void bindDevice() {
        TenantEntity acme;
        acme.id = QStringLiteral("acme");
        LocationEntity branch;
        branch.id = 4;
        await(auth.world.store.prefs->locationToken().set(QStringLiteral("loc-4")));
        auth.world.session->add(AppSessionBindDevice{UserInfo{5, "Sara", {}, {}}, acme, branch, true, "dev", "Till", true});
        ASSERT_TRUE(waitUntil([&] { return auth.world.session->currentSnapshot() != nullptr; }));
        ASSERT_TRUE(auth.world.settle());
    }

    // Signs in with the answer and waits for the outcome.
    AdminSessionState signIn(LoopbackHttpServer::Response response) {
        // Queued before the event, so the answer is ready when the request arrives.
        auth.world.central.onNext("POST", "/api/auth/login", std::move(response));
        admin->add(AdminSessionLoginRequested{kAdmin});
        // Both conditions are needed: just after add the bloc is still idle, so "not
        // authenticating" alone would hold at once. A state left failed or active by an earlier
        // sign-in would also pass at once, so callers end the session before they sign in again.
        EXPECT_TRUE(waitUntil([&] { return !admin->isAuthenticating() && !admin_session::isIdle(admin->state()); }));
        return admin->state();
    }

    // Gives an empty text for a state that is not failed, so a comparison fails cleanly where a
    // null failure would crash.
    static QString failureText(const AdminSessionState& state) {
        const Failure* failure = admin_session::failureOf(state);
        return failure ? failure->en : QString();
    }

    // Members are destroyed in reverse order, so the bloc goes before the world it was built on.
    AuthWorld auth;
    std::shared_ptr<AdminSessionBloc> admin;
};

QByteArray adminAnswer(const QJsonArray& tenants) { return signInAnswer(tenants, kAdminToken); }

TEST_F(AdminSessionTest, TheAdministratorNeedsTheDevicesTenantWithTheRightToChangeItsLocation) {
    bindDevice();
    struct Case {
        const char* name;
        QJsonArray tenants;
        QString failure;  // empty: active
    };
    const QStringList right{QStringLiteral("change device location")};
    // The device is bound to "acme", so the right counts only there: held in "globex" beside an
    // "acme" without it, the permission text results; with no "acme" at all, the tenant text. The
    // right's name is compared with its letter case.
    const std::vector<Case> cases = {
        {"holds it", QJsonArray{tenantJson("acme", "Acme", right)}, {}},
        {"the right elsewhere only",
         QJsonArray{tenantJson("globex", "Globex", right), tenantJson("acme", "Acme", {"view tasks"})},
         QStringLiteral("Don't have the permission to change location")},
        {"another tenant only", QJsonArray{tenantJson("globex", "Globex", right)}, QStringLiteral("Don't have this tenant")},
        {"a right in other letter case", QJsonArray{tenantJson("acme", "Acme", {"Change Device Location"})},
         QStringLiteral("Don't have the permission to change location")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AdminSessionState state = signIn(answer(200, adminAnswer(c.tenants)));
        if (c.failure.isEmpty()) EXPECT_EQ(admin->token(), kAdminToken);
        else EXPECT_EQ(failureText(state), c.failure);
        // Back to idle before the next case, or signIn would return this case's state without
        // waiting.
        admin->add(AdminSessionEndRequested{});
        ASSERT_TRUE(waitUntil([&] { return admin_session::isIdle(admin->state()); }));
    }
    // Nothing of the administrator's sign-in is stored: the device's session is as it was.
    EXPECT_EQ(auth.world.session->currentSnapshot()->user.id, 5);
    EXPECT_FALSE(auth.world.keyringItem(AppSessionPrefs::tokenKey).has_value());
}

TEST_F(AdminSessionTest, ADeviceWithoutBoundTenantStillAsksTheServerThenFails) {
    // The answer itself would be enough for a device bound to "acme", so the failure can come only
    // from the missing binding. The one request counted below shows that the binding does not stop
    // the call to the server.
    const AdminSessionState state =
        signIn(answer(200, adminAnswer(QJsonArray{tenantJson("acme", "Acme", {"change device location"})})));
    EXPECT_EQ(failureText(state), QStringLiteral("Device has no bound tenant"));
    EXPECT_EQ(auth.world.central.requestCount(), 1);
}

TEST_F(AdminSessionTest, AWrongPasswordFailsWithTheServersTextAndLeavesTheDeviceSessionAlone) {
    bindDevice();
    // Counts what reaches the shared failure stream: one failed sign-in must be published once,
    // besides ending up in the bloc's own state.
    int published = 0;
    QObject::connect(&auth.world.failures, &AuthFailureStream::failed, [&] { ++published; });
    const AdminSessionState state = signIn(answer(401, R"({"message":{"en":"Invalid credentials","ar":"خطأ"}})"));
    EXPECT_EQ(failureText(state), QStringLiteral("Invalid credentials"));
    EXPECT_EQ(admin_session::failureOf(state)->statusCode, 401);
    EXPECT_EQ(published, 1);
    EXPECT_EQ(auth.world.session->currentSnapshot()->deviceMode, DeviceMode::store);

    // An answer that does not decode ends in failed with the server-error text, not authenticating.
    admin->add(AdminSessionEndRequested{});
    ASSERT_TRUE(waitUntil([&] { return admin_session::isIdle(admin->state()); }));
    const AdminSessionState undecodable = signIn(answer(200, R"({"status":"ok"})"));
    EXPECT_EQ(failureText(undecodable), QStringLiteral("Something Went Wrong!"));
}

TEST_F(AdminSessionTest, SigningOutOnTheDeviceEndsAnActiveAdminSession) {
    bindDevice();
    signIn(answer(200, adminAnswer(QJsonArray{tenantJson("acme", "Acme", {"change device location"})})));
    ASSERT_TRUE(admin->isActive());
    EXPECT_EQ(admin->state(), AdminSessionState(AdminSessionActive{kAdminToken}));
    EXPECT_EQ(describe(admin->state()), QStringLiteral("AdminSessionState.active(token: ***)"));
    // No end event is sent to the admin bloc, so it can reach idle only by following the device
    // session.
    auth.world.session->add(AppSessionSignOut{});
    ASSERT_TRUE(waitUntil([&] { return admin_session::isIdle(admin->state()); }));

    // An end while idle publishes nothing.
    int changes = 0;
    QObject::connect(admin.get(), &BlocBase::stateChanged, [&] { ++changes; });
    admin->add(AdminSessionEndRequested{});
    // A count of zero means something only after the end event has been handled, so the queue is
    // drained first.
    ASSERT_TRUE(auth.world.settle());
    EXPECT_EQ(changes, 0);
}

TEST_F(AdminSessionTest, AnEndDuringTheSignInStillLetsItsOutcomeThrough) {
    bindDevice();
    auto hold = std::make_shared<AnswerHold>();
    auto slow = answer(200, adminAnswer(QJsonArray{tenantJson("acme", "Acme", {"change device location"})}));
    slow.hold = hold;
    auth.world.central.onNext("POST", "/api/auth/login", slow);
    admin->add(AdminSessionLoginRequested{kAdmin});
    // Waits for the state and for the request held at the server, so that the end below falls in
    // the middle of the sign-in.
    ASSERT_TRUE(waitUntil([&] { return admin->isAuthenticating() && hold->holding() == 1; }));
    admin->add(AdminSessionEndRequested{});
    ASSERT_TRUE(waitUntil([&] { return admin_session::isIdle(admin->state()); }));
    EXPECT_EQ(hold->holding(), 1);  // the end came while the answer was still out
    hold->release();
    // The end turned the state idle without dropping the request: once released, its answer still
    // makes the session active.
    ASSERT_TRUE(waitUntil([&] { return admin->isActive(); }));
}

}  // namespace
