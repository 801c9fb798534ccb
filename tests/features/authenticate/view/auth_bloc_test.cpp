/*
 * Drives the sign-in bloc against a scripted central server and checks what ends up in its state,
 * the keychain, the preferences, the session and the credential cache. The usual path is to queue
 * an answer, send an event through auth.run with a predicate to wait for, then read back the
 * stores and the recorded requests. An answer has to be queued before the event that asks for it.
 * Where an earlier state could already satisfy the wait, a test also waits on the request count or
 * path, or first brings the bloc back to idle.
 */
#include <QFile>

#include "core/app_session/data/app_session_prefs.h"
#include "core/services/logging/app_bloc_observer.h"
#include "core/services/logging/logger_logging.h"
#include "support/auth_world.h"
#include "support/log_capture.h"

using namespace test_support;

namespace {

// The password and the token are distinctive strings, so a plain text search of the stored files
// and the log can find them if they leak.
const QString kPassword = QStringLiteral("pw-SECRET-1");
const QString kToken = QStringLiteral("tok-SECRET-5");

// Builds a successful sign-in body with one tenant per id, the upper-cased id serving as its name:
// {"acme"} gives one tenant "acme" named "ACME". Pass a token when the test must tell this answer
// from one carrying kToken.
QByteArray answerFor(const QStringList& tenants, const QString& token = kToken) {
    QJsonArray list;
    for (const QString& id : tenants) list.append(tenantJson(id, id.toUpper(), {QStringLiteral("change device location")}));
    return signInAnswer(list, token);
}

LoginParams phoneLogin() { return LoginParams{QStringLiteral("+966501234567"), IdentifierType::phone, kPassword}; }
LoginParams emailLogin() { return LoginParams{QStringLiteral("sara@example.com"), IdentifierType::email, kPassword}; }

// True once a reset step has ended, in success or in failure. Idle has to be excluded as well,
// because a flow that has not started is not loading either.
bool resetSettled(const AuthFeatureState& s) {
    return !s.identityReset.flow.isLoading() && !s.identityReset.flow.isIdle();
}

// GoogleTest builds a new fixture for each test, so each one starts with its own AuthWorld and the
// request counts below refer to that test alone.
class AuthBlocTest : public ::testing::Test {
protected:
    AuthWorld auth;
};

TEST_F(AuthBlocTest, StartingReadsTheSignedInFlagWithoutCallingTheServer) {
    auto& bloc = auth.makeBloc();
    // The status is unknown until the start event has been handled, so leaving unknown marks the
    // end of the stored-flag read.
    auth.run(AuthStarted{}, [](const auto& s) { return s.accessState.status != AuthStatus::unknown; });
    EXPECT_EQ(bloc.state().accessState, (AuthState{AuthStatus::guest, AuthFlow::idle(), false}));

    // A signed-in start needs both halves: the flag in the preferences and the token in secure
    // storage. They are written after the first start, so the second AuthStarted on the same bloc
    // has to read them again.
    await(auth.world.store.prefs->isLoggedIn().set(true));
    await(auth.world.store.secure->write(AppSessionPrefs::tokenKey, QStringLiteral("kept-token")));
    auth.run(AuthStarted{}, [](const auto& s) { return s.accessState.status == AuthStatus::authenticated; });
    // Starting also hands the stored token to the HTTP client, so that later requests can carry
    // it.
    EXPECT_EQ(auth.world.http->userToken(), QStringLiteral("kept-token"));
    EXPECT_EQ(auth.world.central.requestCount(), 0);
}

TEST_F(AuthBlocTest, ASignInSendsTheIdentifierToTheCentralHostAndKeepsTheTokenOnlyInTheKeychain) {
    LogCapture log;
    // The log capture and the observer are in place before the bloc is made, so its events and
    // state changes during both sign-ins can reach the log that is searched below.
    BlocObserver::setGlobal(std::make_shared<AppBlocObserver>(LoggerLogging::root()));
    auth.makeBloc();
    struct Case {
        LoginParams params;
        QJsonObject body;
    };
    // The identifier type picks the body key: a phone goes out as "phone_number" and an email as
    // "email". Comparing whole objects also proves that no further field is sent.
    const std::vector<Case> cases = {
        {phoneLogin(), QJsonObject{{"phone_number", "+966501234567"}, {"password", kPassword}}},
        {emailLogin(), QJsonObject{{"email", "sara@example.com"}, {"password", kPassword}}},
    };
    for (const Case& c : cases) {
        // Forgets the previous round's request, so that waiting for one request and reading the
        // last one both refer to this case.
        auth.world.central.clearRequests();
        auth.world.central.onNext("POST", "/api/auth/login", answer(200, answerFor({"acme"})));
        const auto& state = auth.run(AuthLoginRequest{c.params}, AuthWorld::accessSettled);
        EXPECT_EQ(state.accessState.status, AuthStatus::authenticated);
        EXPECT_TRUE(state.accessState.flow.isLoaded());
        ASSERT_TRUE(auth.world.central.waitForRequests(1));
        const auto request = auth.world.central.lastRequest();
        EXPECT_EQ(request.path, QStringLiteral("/api/auth/login"));
        EXPECT_EQ(QJsonDocument::fromJson(request.body).object(), c.body);
        EXPECT_EQ(request.header("Accept"), QStringLiteral("application/json"));
        EXPECT_EQ(request.header("X-Requested-With"), QStringLiteral("XMLHttpRequest"));
    }
    // The session takes up the new user separately from the bloc's state, so a settled sign-in
    // does not yet mean there is a snapshot to read.
    ASSERT_TRUE(waitUntil([&] { return auth.world.session->currentSnapshot() != nullptr; }));
    ASSERT_TRUE(auth.world.settle());
    // The observer is global and would outlive this test, so it is taken down before the checks.
    BlocObserver::setGlobal(nullptr);

    EXPECT_EQ(auth.world.keyringItem(AppSessionPrefs::tokenKey), kToken);
    EXPECT_EQ(auth.world.http->userToken(), kToken);
    EXPECT_EQ(auth.world.store.prefs->isLoggedIn().read(), true);
    EXPECT_EQ(auth.world.session->currentSnapshot()->user.id, 5);
    EXPECT_EQ(auth.world.session->currentSnapshot()->tenants.front().id, QStringLiteral("acme"));
    // The preferences file and the database are joined as raw bytes, so a secret is found wherever
    // it lies in either, whatever key or column holds it.
    const QByteArray files = auth.world.store.preferencesFile() + auth.world.store.database.fileBytes();
    const QString logged = log.allMessages().join(u'\n');
    // An empty log would let the searches below pass without proving anything.
    EXPECT_FALSE(logged.isEmpty());
    for (const QString& secret : {kToken, kPassword}) {
        EXPECT_FALSE(files.contains(secret.toUtf8())) << secret.toStdString();
        EXPECT_FALSE(logged.contains(secret)) << secret.toStdString() << "\n" << logged.toStdString();
    }
}

TEST_F(AuthBlocTest, AnAnswerThatDoesNotDecodeEndsInFailureAndStoresNothing) {
    auto& bloc = auth.makeBloc();
    QJsonObject noEnglish = tenantJson("acme", "ACME");
    // Leaves the company name with Arabic text and no English, which is enough to make the tenant,
    // and with it the whole answer, undecodable.
    noEnglish["company_name"] = QJsonObject{{"ar", "أكمي"}};
    QJsonObject withoutToken = QJsonDocument::fromJson(answerFor({"acme"})).object();
    withoutToken.remove("token");
    // Both bodies arrive with status 200, so the failure comes from decoding and not from the
    // server's refusal. The first lacks the token, the second has a tenant without an English
    // name.
    for (const QByteArray& body : {QJsonDocument(withoutToken).toJson(), signInAnswer(QJsonArray{noEnglish})}) {
        auth.world.central.onNext("POST", "/api/auth/login", answer(200, body));
        const auto& state = auth.run(AuthLoginRequest{emailLogin()}, AuthWorld::accessSettled);
        EXPECT_EQ(state.accessState.status, AuthStatus::guest);
        ASSERT_TRUE(state.accessState.flow.isFailure());
        EXPECT_EQ(state.accessState.flow.failure->en, QStringLiteral("Something Went Wrong!"));
        EXPECT_EQ(state.accessState.flow.failure->ar, QStringLiteral("حدث خطأ ما !!"));
        bloc.add(AuthStarted{});  // back to idle for the next round
        // A failure counts as settled too, so one left over from this round could end the next
        // round's wait before its answer is handled.
        ASSERT_TRUE(waitUntil([&] { return bloc.state().accessState.flow.isIdle(); }));
    }
    EXPECT_FALSE(auth.world.keyringItem(AppSessionPrefs::tokenKey).has_value());
    // No value at all is expected here, which is stricter than false: the flag was never written.
    // A sign-out, by contrast, stores false.
    EXPECT_FALSE(auth.world.store.prefs->isLoggedIn().read().has_value());
    EXPECT_EQ(auth.world.session->currentSnapshot(), nullptr);
    EXPECT_FALSE(auth.cacheEntry().has_value());
}

// Binds the device to the tenant acme, then signs in a user of another tenant. The server accepts
// both sign-ins in this test; the refusal is made on the device by comparing the user's tenants
// with the bound one.
TEST_F(AuthBlocTest, ALocationPersonalDeviceRefusesAUserWithoutItsTenant) {
    TenantEntity acme;
    acme.id = QStringLiteral("acme");
    acme.companyNameEn = QStringLiteral("Acme Foods");
    // The decoded entities get filler text in the fields this test does not look at. The English
    // company name matters, because the failure message quotes it.
    acme.companyNameAr = acme.domain = acme.companyDomain = QStringLiteral("x");
    LocationEntity branch;
    branch.id = 4;
    branch.nameEn = branch.nameAr = branch.code = QStringLiteral("B");
    await(auth.world.store.prefs->locationToken().set(QStringLiteral("loc-4")));
    // The false argument makes this a personal device at a location, as the deviceMode check below
    // confirms. The expired-token test passes true and gets a store device.
    await(auth.world.store.source->persistLocationBinding("dev", "Till", false, branch, acme, UserInfo{5, "Sara", {}, {}}));
    auth.makeBloc();
    // Lets the session load the binding before the sign-in; the tenant check depends on the
    // snapshot being there.
    ASSERT_TRUE(auth.world.settle());
    ASSERT_EQ(auth.world.session->currentSnapshot()->deviceMode, DeviceMode::locationPersonal);

    auth.world.central.onNext("POST", "/api/auth/login", answer(200, answerFor({"globex"}, QStringLiteral("other-token"))));
    const auto& state = auth.run(AuthLoginRequest{emailLogin()}, AuthWorld::accessSettled);
    ASSERT_TRUE(state.accessState.flow.isFailure());
    EXPECT_EQ(state.accessState.flow.failure->en, QStringLiteral("Don't have Acme Foods tenant"));
    EXPECT_EQ(state.accessState.status, AuthStatus::guest);
    // The answer did carry a token, "other-token", but a refused user must not leave it in the
    // keychain.
    EXPECT_FALSE(auth.world.keyringItem(AppSessionPrefs::tokenKey).has_value());

    // The same user holding the tenant passes, and only the user row changes.
    auth.world.central.onNext("POST", "/api/auth/login", answer(200, answerFor({"globex", "acme"})));
    // The bound tenant comes second in this answer, after globex, so it is enough that the user
    // holds it; its position does not matter.
    const auto& passed = auth.run(AuthLoginRequest{emailLogin()}, AuthWorld::accessSettled);
    EXPECT_EQ(passed.accessState.status, AuthStatus::authenticated) << passed.describe().toStdString();
}

TEST_F(AuthBlocTest, SigningOutTellsTheServerWithTheUserTokenUnlessItWasRefused) {
    auto& bloc = auth.makeBloc();
    auth.world.central.on("POST", "/api/auth/login", answer(200, answerFor({"acme"})));
    auth.run(AuthLoginRequest{emailLogin()}, AuthWorld::accessSettled);
    ASSERT_TRUE(auth.world.settle());
    // Gives the device a location token as well, so the test can show which of the two tokens the
    // logout request carries and that both are gone afterwards.
    await(auth.world.tokens->setLocationToken(QStringLiteral("loc-token")));
    // Drops the sign-in request, so the wait below is met by the logout request and not by the
    // earlier one.
    auth.world.central.clearRequests();

    // The false flag means the token was not refused, so the server is told about the sign-out.
    // The next test passes true and expects no request.
    auth.run(AuthLogoutRequest{false}, [](const auto& s) { return s.accessState.status == AuthStatus::guest; });
    ASSERT_TRUE(auth.world.central.waitForRequests(1));
    const auto request = auth.world.central.lastRequest();
    EXPECT_EQ(request.path, QStringLiteral("/api/auth/logout"));
    EXPECT_EQ(QJsonDocument::fromJson(request.body).object(), QJsonObject{});
    // Sign-out also deletes the user token, so the request has to take it before the deletion.
    // Clearing the token first would send the logout without its authorization.
    EXPECT_EQ(request.header("Authorization"), QStringLiteral("Bearer ") + kToken);
    EXPECT_TRUE(bloc.state().accessState.flow.isIdle());
    EXPECT_FALSE(auth.world.keyringItem(AppSessionPrefs::tokenKey).has_value());
    EXPECT_FALSE(auth.world.keyringItem(AppSessionPrefs::locationTokenKey).has_value());  // unclaimed: removed
    EXPECT_EQ(auth.world.store.prefs->isLoggedIn().read(), false);
    // The session drops its snapshot in its own time after the bloc has become guest, hence a wait
    // in place of a direct comparison.
    ASSERT_TRUE(waitUntil([&] { return auth.world.session->state() == AppSessionState::idle(nullptr); }));
}

TEST_F(AuthBlocTest, AnExpiredTokenSignsOutLocallyAndAStoreDeviceKeepsItsLocationToken) {
    TenantEntity acme;
    acme.id = QStringLiteral("acme");
    LocationEntity branch;
    branch.id = 4;
    await(auth.world.store.prefs->locationToken().set(QStringLiteral("loc-4")));
    await(auth.world.store.source->persistLocationBinding("dev", "Till", true, branch, acme, UserInfo{5, "Sara", {}, {}}));
    await(auth.world.tokens->setUserToken(QStringLiteral("refused")));
    auto& bloc = auth.makeBloc();
    ASSERT_TRUE(auth.world.settle());
    ASSERT_EQ(auth.world.session->currentSnapshot()->deviceMode, DeviceMode::store);
    // Starting on a bound device may already have sent requests, so the count is reset to make the
    // zero below speak for the sign-out alone.
    auth.world.central.clearRequests();

    auth.run(AuthLogoutRequest{true}, [](const auto& s) { return s.accessState.status == AuthStatus::guest; });
    EXPECT_TRUE(bloc.state().accessState.flow.isIdle());
    // The server has already refused this token, so the sign-out stays local and sends nothing.
    EXPECT_EQ(auth.world.central.requestCount(), 0);
    EXPECT_FALSE(auth.world.keyringItem(AppSessionPrefs::tokenKey).has_value());
    // The token was set through the preferences above but is read here from the keychain, so this
    // also shows that it was moved there. On a bound store device it survives the user's sign-out;
    // on the unclaimed device of the previous test it was removed.
    EXPECT_EQ(auth.world.keyringItem(AppSessionPrefs::locationTokenKey), QStringLiteral("loc-4"));
}

// One bloc goes through five sign-ins in a row: typed and accepted, typed and refused, biometric
// with a server error, biometric and refused, biometric with an empty cache. The first four each
// send one request, which is what the counts 3 and 4 below rely on.
TEST_F(AuthBlocTest, ARefusedBiometricSignInDeletesTheCacheWhileARefusedTypedOneKeepsIt) {
    auto& bloc = auth.makeBloc();
    auth.world.central.onNext("POST", "/api/auth/login", answer(200, answerFor({"acme"})));
    auto state = auth.run(AuthLoginRequest{emailLogin()}, AuthWorld::accessSettled);
    EXPECT_TRUE(state.accessState.hasCachedCredentials);
    const auto stored = auth.cacheEntry();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(QJsonDocument::fromJson(stored->toUtf8()).object(),
              (QJsonObject{{"identifier", "sara@example.com"}, {"type", "email"}, {"password", kPassword}}));
    // Comparing parsed objects ignores spacing and key order, so the raw text is checked too:
    // compact, with the identifier first.
    EXPECT_TRUE(stored->startsWith(QStringLiteral(R"({"identifier":)")));

    // The same body serves the 401 and the 500 answers, so the status code alone decides what
    // happens to the cache.
    const QByteArray refused = R"({"message":{"en":"Wrong credentials","ar":"خطأ"}})";
    auth.world.central.onNext("POST", "/api/auth/login", answer(401, refused));
    state = auth.run(AuthLoginRequest{emailLogin()}, AuthWorld::accessSettled);
    EXPECT_EQ(state.accessState.flow.failure->statusCode, 401) << state.describe().toStdString();
    EXPECT_TRUE(state.accessState.hasCachedCredentials);
    EXPECT_TRUE(auth.cacheEntry().has_value());

    // Another failure of a biometric sign-in (a server error) keeps the cache too.
    auth.world.central.onNext("POST", "/api/auth/login", answer(500, refused));
    bloc.add(AuthBiometricLogin{});
    // The state is still settled from the refused typed sign-in, so that condition alone would
    // hold at once. The count of 3 proves that this sign-in has reached the server.
    ASSERT_TRUE(waitUntil([&] { return auth.world.central.requestCount() == 3 && AuthWorld::accessSettled(bloc.state()); }));
    EXPECT_TRUE(auth.cacheEntry().has_value());

    auth.world.central.onNext("POST", "/api/auth/login", answer(401, refused));
    bloc.add(AuthBiometricLogin{});
    ASSERT_TRUE(waitUntil([&] { return auth.world.central.requestCount() == 4 && AuthWorld::accessSettled(bloc.state()); }));
    // The event carries no credentials, so this password can only have come from the cache.
    EXPECT_EQ(QJsonDocument::fromJson(auth.world.central.lastRequest().body).object().value("password"), kPassword);
    EXPECT_FALSE(bloc.state().accessState.hasCachedCredentials);
    EXPECT_EQ(bloc.state().accessState.status, AuthStatus::guest);
    EXPECT_FALSE(auth.cacheEntry().has_value());

    // With nothing cached, a biometric sign-in only records that.
    const AuthFlow before = bloc.state().accessState.flow;
    bloc.add(AuthBiometricLogin{});
    ASSERT_TRUE(auth.world.settle());
    EXPECT_EQ(bloc.state().accessState.flow, before);
    EXPECT_EQ(auth.world.central.requestCount(), 4);
}

TEST_F(AuthBlocTest, ASuccessfulSignInReportsTheCacheAsItWasStored) {
    // A keychain that refuses writes: the state says nothing is cached.
    struct RefusingStorage final : SecureStorage {
        // Reports each write as failed by returning false, without throwing, and reads back
        // nothing. The sign-in must take its cache flag from the result of the write, not from
        // having tried.
        QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
        QCoro::Task<bool> write(QString, QString) override { co_return false; }
        QCoro::Task<bool> remove(QString) override { co_return true; }
        QCoro::Task<bool> contains(QString) override { co_return false; }
    };
    // The repository is swapped before makeBloc, so that the bloc is built on the refusing
    // storage.
    auth.cache = std::make_shared<AuthCacheRepositoryImpl>(std::make_shared<RefusingStorage>());
    auth.makeBloc();
    auth.world.central.on("POST", "/api/auth/login", answer(200, answerFor({"acme"})));
    const auto& state = auth.run(AuthLoginRequest{emailLogin()}, AuthWorld::accessSettled);
    // A failed cache write does not fail the sign-in; the user is authenticated all the same.
    EXPECT_EQ(state.accessState.status, AuthStatus::authenticated);
    EXPECT_FALSE(state.accessState.hasCachedCredentials);
}

// Uses a plain TEST because the fixture builds its AuthWorld with the default argument, while this
// case needs one without biometrics.
TEST(AuthBlocWithoutBiometrics, NeverWritesTheCredentialCache) {
    AuthWorld auth(false);
    auto& bloc = auth.makeBloc();
    auth.world.central.on("POST", "/api/auth/login", answer(200, answerFor({"acme"})));
    const auto& state = auth.run(AuthLoginRequest{phoneLogin()}, AuthWorld::accessSettled);
    EXPECT_EQ(state.accessState.status, AuthStatus::authenticated);
    EXPECT_FALSE(state.accessState.hasCachedCredentials);
    EXPECT_FALSE(auth.cacheEntry().has_value());
    // Asks for the cache again after the sign-in, so the flag is shown to stay false on a fresh
    // look and not just in the sign-in's own result.
    bloc.add(AuthCheckCachedCredentials{});
    ASSERT_TRUE(auth.world.settle());
    EXPECT_FALSE(bloc.state().accessState.hasCachedCredentials);
}

TEST_F(AuthBlocTest, APasswordResetKeepsItsRequestAndExpiryThroughARefusal) {
    auto& bloc = auth.makeBloc();
    const SendOtpRequestParams request{QStringLiteral("+966501234567"), QStringLiteral("login"), QStringLiteral("ar")};
    auth.world.central.onNext("POST", "/api/auth/password/request-reset",
                              answer(401, R"({"message":{"en":"Wait","ar":"انتظر"},"otp_exires_at":"2026-12-26 21:00:00","is_expired":true})"));
    auto state = auth.run(AuthRequestIdentityReset{request}, resetSettled);
    EXPECT_TRUE(state.identityReset.flow.isFailure());
    // The request is kept although it was refused, because the later steps take the phone number
    // from it.
    EXPECT_EQ(state.identityReset.param, request);
    EXPECT_EQ(state.identityReset.otpExpTime, QStringLiteral("2026-12-26 21:00:00"));
    EXPECT_TRUE(state.identityReset.isOtpExp);
    EXPECT_EQ(state.accessState.status, AuthStatus::unknown);  // a reset leaves the access part alone
    EXPECT_EQ(QJsonDocument::fromJson(auth.world.central.lastRequest().body).object(),
              (QJsonObject{{"phone_number", "+966501234567"}, {"type", "login"}, {"locale", "ar"}}));

    // Verifying, then the new password with the verified code.
    auth.world.central.onNext("POST", "/api/auth/password/verify-otp", answer(200, R"({"message":{"en":"ok","ar":"ok"}})"));
    // The event carries the code alone; the phone number in the body comes from the kept request.
    // The flow was in failure before, so loaded can only mean that this step has succeeded.
    state = auth.run(AuthVerifyOtp{QStringLiteral("4321")}, [](const auto& s) { return s.identityReset.flow.isLoaded(); });
    EXPECT_EQ(state.identityReset.verifiedOtp, QStringLiteral("4321"));
    EXPECT_EQ(QJsonDocument::fromJson(auth.world.central.lastRequest().body).object(),
              (QJsonObject{{"phone_number", "+966501234567"}, {"otp", "4321"}}));
    auth.world.central.onNext("POST", "/api/auth/password/create", answer(200, R"({"message":{"en":"done","ar":"تم"}})"));
    bloc.add(AuthSetPassword{QStringLiteral("new-SECRET")});
    // The flow is still loaded from verifying, so waiting for loaded alone would pass at once.
    // Seeing the create request first makes the second wait refer to this step.
    ASSERT_TRUE(waitUntil([&] { return auth.world.central.lastRequest().path == QStringLiteral("/api/auth/password/create"); }));
    ASSERT_TRUE(waitUntil([&] { return bloc.state().identityReset.flow.isLoaded(); }));
    EXPECT_EQ(QJsonDocument::fromJson(auth.world.central.lastRequest().body).object(),
              (QJsonObject{{"phone_number", "+966501234567"}, {"new_password", "new-SECRET"}, {"otp", "4321"}}));
    // The description of a state may end up in logs and failure messages, so it must not contain
    // the verified code.
    EXPECT_FALSE(bloc.state().describe().contains(QStringLiteral("4321")));
}

TEST_F(AuthBlocTest, ResetStepsWithoutTheirEarlierStepDoNothing) {
    auto& bloc = auth.makeBloc();
    // None of these events has what it builds on: no kept request to verify or resend, and no
    // verified code for a new password. The state must stay equal to a default one, so not even a
    // failure is reported.
    bloc.add(AuthVerifyOtp{QStringLiteral("1")});
    bloc.add(AuthSetPassword{QStringLiteral("p")});
    bloc.add(AuthResendOto{});
    ASSERT_TRUE(auth.world.settle());
    EXPECT_EQ(bloc.state(), AuthFeatureState{});
    EXPECT_EQ(auth.world.central.requestCount(), 0);

    // A code answer that does not decode ends the reset step in failure.
    auth.world.central.onNext("POST", "/api/auth/password/request-reset", answer(200, R"({"message":{}})"));
    const auto& state = auth.run(AuthRequestIdentityReset{SendOtpRequestParams{"+9665", "login", "en"}}, resetSettled);
    ASSERT_TRUE(state.identityReset.flow.isFailure());
    EXPECT_EQ(state.identityReset.flow.failure->en, QStringLiteral("Something Went Wrong!"));
}

}  // namespace
