/*
 * Feeds refused requests and refused device channels to the guard and checks which actions it
 * sends, which errors it flashes and what it reports. A test builds a Fixture, puts the fake
 * targets into a state, then publishes a failure on the stream or calls the guard directly. The
 * guard reads mode, status, route and queue size back from the fake, so that state has to be set
 * first. The results are compared straight after the call, with no event loop, so the whole path
 * must finish inside it. Time moves only when a test advances the manual clock.
 */
#include "app_setup/app/auth_session_guard.h"

#include <gtest/gtest.h>

#include "core/auth/auth_failure_stream.h"
#include "core/env/env.h"
#include "core/helpers/clock.h"

namespace {

using namespace std::chrono_literals;

// The state holders and the navigator as the policy sees them; records what it sent.
class FakeTargets final : public AuthGuardTargets {
public:
    // These defaults let the guard act: navigator present, nobody signing in, signed in on the
    // landing page. Only session starts null, which the policy treats as no mode chosen, so a test
    // must set it before it can expect an action.
    bool navigator = true;
    bool signingIn = false;
    bool adminBusy = false;
    AuthStatus status = AuthStatus::authenticated;
    std::optional<AppRoute> route = AppRoute::landing;
    AppSessionSnapshotPtr session;
    // Calls are kept in the order they were made, so comparing this list also checks the sequence,
    // such as unbind before signOut for a refused store.
    std::vector<QString> sent;
    std::vector<QString> flashes;
    std::vector<QString> reports;
    int queued = 0;

    bool hasNavigator() const override { return navigator; }
    bool signInRunning() const override { return signingIn; }
    bool adminAuthenticating() const override { return adminBusy; }
    AuthStatus authStatus() const override { return status; }
    std::optional<AppRoute> currentRoute() const override { return route; }
    QString location() const override { return QStringLiteral("/landing"); }
    AppSessionSnapshotPtr snapshot() const override { return session; }
    void endAdminSession() override { sent.push_back(QStringLiteral("endAdmin")); }
    void signOutExpired() override { sent.push_back(QStringLiteral("signOut")); }
    void downgradeToPersonalMode() override { sent.push_back(QStringLiteral("downgrade")); }
    void unbindDevice() override { sent.push_back(QStringLiteral("unbind")); }
    // Only the first text is recorded; the second is dropped, so no expectation here covers it.
    void showError(const QString& en, const QString&) override { flashes.push_back(en); }
    // Folds level, message and mode into one string so that one comparison covers all three. A
    // missing or non-string mode would leave the end empty, so the expected "mode=null" needs the
    // guard to pass the text "null".
    void report(const QString& message, Level level, const QJsonObject& context) override {
        reports.push_back((level == Level::info ? QStringLiteral("info: ") : QStringLiteral("warning: ")) + message +
                          QStringLiteral(" mode=") + context.value(QStringLiteral("mode")).toString());
    }
    // Finishes without suspending, so a wait for the count ends within the same call and the flash
    // can be checked right after fail().
    QCoro::Task<int> queuedSales() override { co_return queued; }
};

// A bound device holds its location token unless told otherwise.
AppSessionSnapshotPtr inMode(std::optional<DeviceMode> mode, bool locationToken = true) {
    // No mode gives no snapshot at all, which is a different case from a snapshot that says
    // unClaimed; the policy table has a row for each.
    if (!mode) return nullptr;
    auto s = std::make_shared<AppSessionSnapshot>();
    s->deviceMode = *mode;
    // For a mode that is not bound the flag changes nothing: the token stays unset either way.
    if (locationToken && device_mode::isBound(*mode)) s->locationToken = QStringLiteral("loc");
    return s;
}

const QString kSession = QStringLiteral("Your session has expired. Please log in again.");
const QString kDevice = QStringLiteral("This device is no longer activated.");
// The text for an empty queue; with sales waiting, the guard appends a sentence that counts them.
const QString kStoreRefused = QStringLiteral("The server no longer accepts this device's access. An administrator must "
                                             "sign in and activate the device again.");
const QString kAdmin = QStringLiteral("Admin session expired.");

// Members are built in this order and destroyed in reverse, so guard must stay last: it is
// constructed from the other three, and moved higher it would receive a targets pointer that is
// not yet initialised.
struct Fixture {
    AuthFailureStream stream;
    ManualClock clock;
    std::shared_ptr<FakeTargets> targets = std::make_shared<FakeTargets>();
    AuthSessionGuard guard{stream, clock, targets};
    // The path is not one of the sync tunnels, so the guard judges the failure by its token and
    // the device mode; a pat failure sent this way ends the admin session.
    void fail(TokenSource token) { stream.publish(UnauthorizedFailure{QStringLiteral("https://acme.test/api/x"), token}); }
};

TEST(AuthSessionGuardTest, ThePolicyByModeAndToken) {
    using M = DeviceMode;
    using T = TokenSource;
    struct Case {
        const char* name;
        std::optional<DeviceMode> mode;
        TokenSource token;
        std::vector<QString> sent;
        std::optional<QString> flash;
        std::optional<QString> report;
        // Last and defaulted, so that only the row for a store without its token has to spell it
        // out.
        bool locationToken = true;
    };
    const std::vector<Case> cases = {
        {"personal, user", M::personal, T::user, {QStringLiteral("signOut")}, kSession, {}},
        {"personal, location", M::personal, T::location, {QStringLiteral("signOut")}, kSession, {}},
        {"location personal, user", M::locationPersonal, T::user, {QStringLiteral("signOut")}, kSession, {}},
        {"location personal, location", M::locationPersonal, T::location, {QStringLiteral("downgrade")}, kDevice, {}},
        {"store, location", M::store, T::location, {QStringLiteral("unbind"), QStringLiteral("signOut")}, kStoreRefused, {}},
        // A store that had no location token to send keeps its binding for its activation.
        {"store, location, none held", M::store, T::location, {QStringLiteral("signOut")}, kStoreRefused, {}, false},
        {"store, user", M::store, T::user, {QStringLiteral("signOut")}, kSession,
         QStringLiteral("warning: Unexpected 401 mode/token combination mode=store")},
        {"location personal, none", M::locationPersonal, T::none, {QStringLiteral("signOut")}, kSession,
         QStringLiteral("warning: Unexpected 401 mode/token combination mode=locationPersonal")},
        {"store, admin token", M::store, T::pat, {QStringLiteral("endAdmin")}, kAdmin, {}},
        {"unclaimed", M::unClaimed, T::user, {}, {},
         QStringLiteral("info: 401 received before device mode was chosen — skipping policy mode=unClaimed")},
        {"no snapshot", std::nullopt, T::user, {}, {},
         QStringLiteral("info: 401 received before device mode was chosen — skipping policy mode=null")},
    };
    // A new fixture for each row, because a failure opens a two-second window and the next row
    // would otherwise be dropped inside it.
    for (const Case& c : cases) {
        Fixture f;
        f.targets->session = inMode(c.mode, c.locationToken);
        f.fail(c.token);
        EXPECT_EQ(f.targets->sent, c.sent) << c.name;
        // An absent flash or report becomes an empty list, so a row also fails on a message that
        // should not have been there.
        EXPECT_EQ(f.targets->flashes, c.flash ? std::vector<QString>{*c.flash} : std::vector<QString>{}) << c.name;
        EXPECT_EQ(f.targets->reports, c.report ? std::vector<QString>{*c.report} : std::vector<QString>{}) << c.name;
    }
}

// A refused POS session token is the sync engine's to renew: no flash (it says so once the renewal
// worked), and it leaves the window free for the location token's refusal that follows at once.
TEST(AuthSessionGuardTest, ARefusedPosSessionTokenSaysNothingAndLeavesTheWindowFree) {
    for (const QString& tunnel : {Env::posSyncPush(), Env::posSyncPull()}) {
        Fixture f;
        f.targets->session = inMode(DeviceMode::store);
        f.stream.publish(UnauthorizedFailure{QStringLiteral("https://acme.test/") + tunnel, TokenSource::pat});
        EXPECT_TRUE(f.targets->sent.empty()) << tunnel.toStdString();
        EXPECT_TRUE(f.targets->flashes.empty()) << tunnel.toStdString();
        // 100 ms is far inside the two-second window. Had the pat failure opened it, the location
        // failure below would be dropped and sent would stay empty.
        f.clock.advance(100ms);
        f.fail(TokenSource::location);
        EXPECT_EQ(f.targets->sent, (std::vector<QString>{QStringLiteral("unbind"), QStringLiteral("signOut")}))
            << tunnel.toStdString();
        EXPECT_EQ(f.targets->flashes, std::vector<QString>{kStoreRefused}) << tunnel.toStdString();
    }
}

// A store whose access the server no longer accepts says what to do and that its queued sales are kept.
TEST(AuthSessionGuardTest, ARefusedStoreSaysWhatToDoAndCountsTheKeptSales) {
    struct Case {
        int queued;
        QString tail;
    };
    // The wording follows the count: 0 adds nothing, 1 takes the singular "sale is" and 7 the
    // plural "sales are".
    const std::vector<Case> cases = {
        {0, QString()},
        {1, QStringLiteral(" The 1 queued sale is kept on this device and will be sent once it is activated.")},
        {7, QStringLiteral(" The 7 queued sales are kept on this device and will be sent once it is activated.")},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.targets->session = inMode(DeviceMode::store);
        f.targets->queued = c.queued;
        f.fail(TokenSource::location);
        EXPECT_EQ(f.targets->flashes, std::vector<QString>{kStoreRefused + c.tail}) << c.queued;
    }
}

TEST(AuthSessionGuardTest, OneActionPerTwoSecondWindowOnTheMonotonicClock) {
    struct Case {
        const char* name;
        std::vector<std::chrono::milliseconds> at;
        int actions;
    };
    // The window runs from the failure that opened it, and dropped ones do not extend it. At 0,
    // 1.5 and 2.1 s the second is dropped and the third acts, which makes 2; if the second had
    // extended the window, the third would come only 0.6 s later and be dropped. The limit itself
    // is outside the window: 1999 ms is dropped, 2000 ms acts.
    const std::vector<Case> cases = {
        {"five within one second", {0ms, 200ms, 400ms, 700ms, 1000ms}, 1},
        {"0, 1.5 and 2.1 s", {0ms, 1500ms, 2100ms}, 2},
        {"just below two seconds", {0ms, 1999ms}, 1},
        {"two seconds apart", {0ms, 2000ms, 4000ms}, 3},
    };
    for (const Case& c : cases) {
        Fixture f;
        // In personal mode a user failure sends exactly one signOut with one flash, so the list
        // sizes below count the actions.
        f.targets->session = inMode(DeviceMode::personal);
        std::chrono::milliseconds now{0};
        for (std::chrono::milliseconds t : c.at) {
            // The table holds times since the start while the clock takes steps, so 0, 1500 and
            // 2100 ms become steps of 0, 1500 and 600. The times in a row must therefore ascend.
            f.clock.advance(t - now);
            now = t;
            f.fail(TokenSource::user);
        }
        EXPECT_EQ(static_cast<int>(f.targets->sent.size()), c.actions) << c.name;
        EXPECT_EQ(static_cast<int>(f.targets->flashes.size()), c.actions) << c.name;
    }
}

TEST(AuthSessionGuardTest, NothingWhileSigningInOnAModelessRouteOrWhenSignedOut) {
    struct Case {
        const char* name;
        std::function<void(FakeTargets&)> set;
    };
    const std::vector<Case> cases = {
        {"sign-in running", [](FakeTargets& t) { t.signingIn = true; }},
        {"admin signing in", [](FakeTargets& t) { t.adminBusy = true; }},
        {"guest", [](FakeTargets& t) { t.status = AuthStatus::guest; }},
        {"unknown", [](FakeTargets& t) { t.status = AuthStatus::unknown; }},
        {"reset-password page", [](FakeTargets& t) { t.route = AppRoute::resetPassword; }},
        {"no navigator", [](FakeTargets& t) { t.navigator = false; }},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.targets->session = inMode(DeviceMode::personal);
        // Without this one change the failure below would sign the user out, so the change alone
        // is what holds the guard back.
        c.set(*f.targets);
        f.fail(TokenSource::user);
        EXPECT_TRUE(f.targets->sent.empty()) << c.name;
        EXPECT_TRUE(f.targets->flashes.empty()) << c.name;
        // The window started anyway: a second failure at once is dropped even when it could act.
        *f.targets = FakeTargets{};
        // Resetting the fake also cleared its session. Without a new one the guard would skip for
        // want of a mode, and the check would pass without proving anything about the window. The
        // clock has not moved, so this failure comes 0 ms after the first.
        f.targets->session = inMode(DeviceMode::personal);
        f.fail(TokenSource::user);
        EXPECT_TRUE(f.targets->sent.empty()) << c.name;
    }
}

// A device channel the realtime server refused: the manager unbinds the device, which clears the
// stored sign-in, so the guard signs the user out once the sign-in state is settled.
TEST(AuthSessionGuardTest, ARefusedDeviceChannelSignsOutOnceTheSignInStateIsSettled) {
    struct Case {
        const char* name;
        DeviceMode mode;
        AuthStatus atRefusal;
        bool signingIn;
        std::optional<AuthStatus> settled;  // the state the sign-in settles in afterwards, if it changes
        std::vector<QString> sent;
        std::vector<QString> flashes;
    };
    const QString out = QStringLiteral("signOut");
    // A signed-in or admin state acts at once. An unknown state or a running sign-in holds the
    // refusal until the state changes, and then acts only if the user is signed in. A guest drops
    // it for good, so the last row stays silent even though the state later becomes authenticated.
    const std::vector<Case> cases = {
        {"store, signed in", DeviceMode::store, AuthStatus::authenticated, false, {}, {out}, {kStoreRefused}},
        {"location personal, signed in", DeviceMode::locationPersonal, AuthStatus::authenticated, false, {}, {out}, {kDevice}},
        {"admin", DeviceMode::store, AuthStatus::admin, false, {}, {out}, {kStoreRefused}},
        {"start still reading, then signed in", DeviceMode::store, AuthStatus::unknown, false, AuthStatus::authenticated,
         {out}, {kStoreRefused}},
        {"start still reading, then guest", DeviceMode::store, AuthStatus::unknown, false, AuthStatus::guest, {}, {}},
        {"a sign-out running ends signed out", DeviceMode::store, AuthStatus::authenticated, true, AuthStatus::guest, {}, {}},
        {"guest", DeviceMode::store, AuthStatus::guest, false, AuthStatus::authenticated, {}, {}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.targets->session = inMode(c.mode);
        f.targets->status = c.atRefusal;
        f.targets->signingIn = c.signingIn;
        f.guard.onDeviceRefused();
        if (c.settled) {
            EXPECT_TRUE(f.targets->sent.empty()) << c.name;
            // Both fields are settled before the guard is told, because it reads them back from
            // the targets during onSignInChanged().
            f.targets->signingIn = false;
            f.targets->status = *c.settled;
            f.guard.onSignInChanged();
        }
        // Acted on once: later changes of the sign-in state send nothing more.
        f.guard.onSignInChanged();
        EXPECT_EQ(f.targets->sent, c.sent) << c.name;
        EXPECT_EQ(f.targets->flashes, c.flashes) << c.name;
    }
}

}  // namespace
