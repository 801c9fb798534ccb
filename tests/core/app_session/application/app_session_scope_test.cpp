/*
 * Checks how session state travels from a started session to widgets and to the realtime layer.
 * Data that must exist at the start goes into the world's stores before startSession. After that
 * the tests drive the session through the scope, through session events or through the realtime
 * object, and wait for the resulting state, because the changes finish asynchronously. Signals are
 * gathered in vectors, so both the number of deliveries and the last value can be checked. Lookups
 * from a widget with no scope above it must throw a ScopeError with a fixed text.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "core/app_session/application/app_realtime_session.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/state/scope.h"
#include "support/sign_in_world.h"

using namespace test_support;

namespace {

TenantEntity tenant(QString id) {
    TenantEntity t;
    t.id = std::move(id);
    t.companyNameEn = t.companyNameAr = t.domain = t.companyDomain = QStringLiteral("x");
    return t;
}

const UserInfo kUser{7, QStringLiteral("Sara"), {}, {}};

TEST(AppSessionScopeTest, SnapshotDependentsFollowNewSnapshotsOnlyWhileWholeScopeDependentsFollowEveryState) {
    SignInWorld world;
    // Both tenants are stored before the session starts, which gives the later switch a real
    // target in globex, while initech stays unknown for the failure case.
    await(world.store.source->persistAuthenticatedUser({tenant("acme"), tenant("globex")}, kUser));
    auto& session = world.startSession();
    ASSERT_TRUE(world.settle());
    auto* child = new QLabel;
    AppSessionScope scope(&session, child);
    EXPECT_EQ(&AppSessionScope::of(child), &scope);
    EXPECT_EQ(AppSessionScope::snapshotOf(child), session.currentSnapshot());

    // The handlers are connected after the session has settled, so the states of the start-up are
    // not counted.
    std::vector<AppSessionSnapshotPtr> snapshots;
    int whole = 0;
    QObject::connect(&scope, &AppSessionScope::snapshotChanged, [&](AppSessionSnapshotPtr s) { snapshots.push_back(s); });
    QObject::connect(&scope, &AppSessionScope::changed, [&] { ++whole; });
    scope.switchActiveTenant(QStringLiteral("globex"));
    ASSERT_TRUE(world.settle());
    // processing (same snapshot) reaches only the whole-scope dependents; each re-read is a new snapshot.
    EXPECT_GT(whole, static_cast<int>(snapshots.size()));
    ASSERT_FALSE(snapshots.empty());
    EXPECT_EQ(snapshots.back()->activeTenant->id, QStringLiteral("globex"));
    EXPECT_EQ(AppSessionScope::snapshotOf(child)->activeTenant->id, QStringLiteral("globex"));

    // An unknown tenant: an error state, the snapshot seen stays the previous one.
    const auto before = AppSessionScope::snapshotOf(child);
    // Emptied here so the check below speaks for the failed switch alone and not for the earlier
    // move to globex.
    snapshots.clear();
    scope.switchActiveTenant(QStringLiteral("initech"));
    // Waiting for the error status comes first, since an empty vector would prove nothing while
    // the switch is still running.
    ASSERT_TRUE(waitUntil([&] { return scope.state().status == AppSessionStatus::error; }));
    EXPECT_TRUE(snapshots.empty());
    EXPECT_EQ(AppSessionScope::snapshotOf(child), before);
}

TEST(AppSessionScopeTest, LookupsOutsideTheScopeFailWithTheOutOfScopeTexts) {
    QLabel orphan;
    try {
        AppSessionScope::of(&orphan);
        // ADD_FAILURE lets the test go on, so the second lookup is still tried when the first one
        // does not throw.
        ADD_FAILURE();
    } catch (const ScopeError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Out of scope, not found inherited widget a AppSessionScope of the exact type"));
    }
    try {
        AppSessionScope::snapshotOf(&orphan);
        ADD_FAILURE();
    } catch (const ScopeError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Out of scope, not found inherited model a AppSessionScope of the exact type"));
    }
}

TEST(AppRealtimeSessionTest, FollowsTheSessionReadsTheHeldTokensAndUnbindsTheDevice) {
    SignInWorld world;
    // The token goes into secure storage before the session starts; the location lookup below must
    // find it once the HTTP client holds none.
    await(world.store.secure->write(AppSessionPrefs::locationTokenKey, QStringLiteral("stored-location")));
    auto& session = world.startSession();
    AppRealtimeSession realtime(world.session, world.http, world.store.prefs);
    std::vector<AppSessionSnapshotPtr> seen;
    QObject::connect(&realtime, &RealtimeSession::snapshotChanged, [&](AppSessionSnapshotPtr s) { seen.push_back(s); });

    world.http->setUserToken(QStringLiteral("held-user"));
    EXPECT_EQ(await(realtime.token(RealtimeTokenKind::user)), QStringLiteral("held-user"));
    // With the held token cleared, the lookup falls back to storage and returns stored-location;
    // the user token above was answered from the held value.
    world.http->setLocationToken(std::nullopt);
    EXPECT_EQ(await(realtime.token(RealtimeTokenKind::location)), QStringLiteral("stored-location"));

    session.add(AppSessionSignedIn{kUser, {tenant("acme")}});
    // Waits for a snapshot that is not null, because an earlier delivery may carry null while
    // nobody is signed in.
    ASSERT_TRUE(waitUntil([&] { return !seen.empty() && seen.back() != nullptr; }));
    EXPECT_EQ(realtime.snapshot(), session.currentSnapshot());
    EXPECT_EQ(realtime.snapshot()->user.id, 7);

    realtime.unbindDevice();
    // unbindDevice returns before its work is done, so the test follows it through processing to
    // idle without a snapshot, and the last signal must then carry null.
    ASSERT_TRUE(waitUntil([&] { return session.state().status == AppSessionStatus::processing; }));
    ASSERT_TRUE(waitUntil([&] { return session.state() == AppSessionState::idle(nullptr); }));
    EXPECT_EQ(seen.back(), nullptr);
}

}  // namespace
