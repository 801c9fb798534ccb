/*
 * Runs the session bloc over stored data and a test HTTP server and checks the states, feature
 * resets and profile requests that follow. Most tests first fill the store, then start the
 * session, let it settle, and add events or read the outcome. Recorder and Resets note what the
 * bloc sends out, while column() looks into the tenant table itself. They see only what happens
 * after they are attached, except that a resettable registered while a session exists is called
 * straight away, so the order of these steps matters.
 */
#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>

#include "core/app_session/data/app_session_prefs.h"
#include "support/await_catching.h"
#include "support/sign_in_world.h"

using namespace test_support;

namespace {

// Tenants made here differ only in id, permissions and English name, so tests tell them apart by
// id.
TenantEntity tenant(QString id, QStringList permissions = {}) {
    TenantEntity t;
    t.id = std::move(id);
    t.domain = QStringLiteral("d");
    t.userId = 7;
    t.companyNameAr = QStringLiteral("أكمي");
    // Reads t.id and not the parameter, which has been moved from by now. The tenant "acme" gets
    // the name "ACME".
    t.companyNameEn = t.id.toUpper();
    t.companyDomain = QStringLiteral("cd");
    t.secondaryColor = t.primaryColor = t.gradientStartColor = t.gradientEndColor = QStringLiteral("#000");
    t.logoSquarePath = QStringLiteral("logo");
    t.permissions = std::move(permissions);
    return t;
}

// The names and code are the same for every location, so only the id tells two of them apart.
LocationEntity location(int id = 12) {
    LocationEntity l;
    l.id = id;
    l.nameAr = QStringLiteral("فرع");
    l.nameEn = QStringLiteral("Branch");
    l.code = QStringLiteral("B1");
    return l;
}

// The id matches the userId that tenant() sets, so the user and the tenants belong together.
const UserInfo kUser{7, QStringLiteral("Sara"), QStringLiteral("s@x.io"), {}};

// Remembers every reset it is told of.
struct Resets final : SessionResettable {
    // The calls are kept in order: true means that a session is active after the reset, false that
    // it has ended.
    void onSessionReset(bool hasActiveSession) override { calls.push_back(hasActiveSession); }
    std::vector<bool> calls;
};

// Every state the holder publishes, and the permissionsSyncing flag's changes.
struct Recorder {
    // States published before this are not recorded, so where a test creates its recorder decides
    // which state comes first. The connections hold this object's address, so a recorder must not
    // be copied or moved.
    explicit Recorder(AppSessionBloc& bloc) {
        QObject::connect(&bloc, &BlocBase::stateChanged, [this, &bloc] { states.push_back(bloc.state()); });
        QObject::connect(&bloc, &AppSessionBloc::permissionsSyncingChanged, [this](bool s) { syncing.push_back(s); });
    }
    // Drops the snapshots, for tests that compare only the order of the statuses.
    std::vector<AppSessionStatus> statuses() const {
        std::vector<AppSessionStatus> out;
        for (const auto& s : states) out.push_back(s.status);
        return out;
    }
    std::vector<AppSessionState> states;
    std::vector<bool> syncing;
};

// A complete answer with two permissions, one solution and a function type. The solution's id 208
// is looked for in the database later.
const QByteArray kProfile =
    R"({"permissions":["view tasks","change device location"],"solutions":[{"id":208,"name":{"en":"Tasks"}}],)"
    R"("function_type_option":{"key":"retail","label":{"en":"Retail"},"features":{"pos_enabled":true}}})";

// Opens a separate read-only connection, so it sees what has really been written and not what the
// session holds in memory. Gives an empty string when the tenant has no row.
QString column(SessionFixture& store, const QString& name, const QString& tenantId) {
    auto raw = store.database.openRaw(SQLite::OPEN_READONLY);
    // A column name cannot be bound as a parameter, so it is joined into the text, while the
    // tenant id is bound.
    SQLite::Statement query(*raw, ("SELECT " + name + " FROM tenant WHERE tenant_id = ?").toStdString());
    query.bind(1, tenantId.toStdString());
    return query.executeStep() ? QString::fromStdString(query.getColumn(0).getString()) : QString();
}

class AppSessionBlocTest : public ::testing::Test {
protected:
    SignInWorld world;
};

TEST_F(AppSessionBlocTest, AStartWithoutUserIsIdleWithoutSnapshotAndTheClientFollowsTheStoredThenTheSessionMode) {
    // Token and mode are stored before the bloc exists, because it reads them as it starts.
    await(world.store.keyring->items.write(AppSessionPrefs::tokenKey, QStringLiteral("stored-user-token")));
    await(world.store.prefs->deviceMode().set(QStringLiteral("personal")));
    Resets resets;
    // Built directly, so that the recorder and the resettable are attached before the loop runs
    // and the very first state is caught.
    world.session = std::make_shared<AppSessionBloc>(world.repository,
                                                     AppSessionBloc::Collaborators{world.tokens, world.http, nullptr});
    Recorder recorder(*world.session);
    world.session->registerResettable(&resets);
    ASSERT_TRUE(waitUntil([&] { return world.session->hasBootstrapped(); }));
    EXPECT_EQ(world.http->userToken(), QStringLiteral("stored-user-token"));  // hydrated before the read
    ASSERT_TRUE(world.settle());
    ASSERT_FALSE(recorder.states.empty());
    EXPECT_EQ(recorder.states.front(), AppSessionState::idle(nullptr));
    EXPECT_EQ(world.session->state(), AppSessionState::idle(nullptr));
    EXPECT_EQ(recorder.states.size(), 1u);  // the watches' re-reads without user repeat the same state
    // The stored mode was personal, but without a user there is no session, and the client ends up
    // as unclaimed.
    EXPECT_EQ(world.http->deviceMode(), DeviceMode::unClaimed);  // set by the watches' snapshotChanged
    EXPECT_TRUE(resets.calls.empty());
    EXPECT_TRUE(recorder.syncing.empty());
    // Without a user there is no profile to ask for, even though a token was found.
    EXPECT_EQ(world.server.requestCount(), 0);
}

TEST_F(AppSessionBlocTest, ABoundStoreDeviceResetsFeaturesThenRefreshesItsProfileOnItsTenantsHost) {
    await(world.store.prefs->locationToken().set(QStringLiteral("location-token-12")));
    await(world.store.source->persistLocationBinding(QStringLiteral("dev-1"), QStringLiteral("Till"), true, location(),
                                                     tenant(QStringLiteral("acme")), kUser));
    // The route has to be in place first, because the bound session asks for its profile on its
    // own when it starts.
    world.server.on("GET", "/api/user-permissions-v2", answer(200, kProfile));
    Resets resets;
    world.session = std::make_shared<AppSessionBloc>(world.repository,
                                                     AppSessionBloc::Collaborators{world.tokens, world.http, nullptr});
    Recorder recorder(*world.session);
    world.session->registerResettable(&resets);
    // The flag changes twice, on at the start of the refresh and off at its end, so two entries
    // mean that the request is over.
    ASSERT_TRUE(waitUntil([&] { return recorder.syncing.size() == 2; }));
    ASSERT_TRUE(world.settle());
    // Exactly one reset, although the refreshed profile brings a further snapshot later.
    EXPECT_EQ(resets.calls, std::vector<bool>{true});
    EXPECT_EQ(recorder.syncing, (std::vector<bool>{true, false}));
    // Only a lower limit, since the watches may publish more snapshots than these.
    ASSERT_GE(recorder.states.size(), 2u);
    EXPECT_EQ(recorder.states.front().status, AppSessionStatus::idle);
    EXPECT_EQ(recorder.states.front().snapshot->deviceMode, DeviceMode::store);
    // The tenant row changed: the watch brought a new idle snapshot with the profile.
    ASSERT_TRUE(waitUntil([&] { return world.session->currentSnapshot()->activeTenant->solutions.size() == 1; }));
    EXPECT_EQ(world.session->state().status, AppSessionStatus::idle);
    EXPECT_TRUE(world.session->currentSnapshot()->hasPermission(VantoPermission::viewTasks));
    EXPECT_EQ(world.http->deviceMode(), DeviceMode::store);

    const auto request = world.server.lastRequest();
    EXPECT_EQ(request.method, QStringLiteral("GET"));
    // The tenant is named in a JSON body, although the request is a GET.
    EXPECT_EQ(QJsonDocument::fromJson(request.body).object(), (QJsonObject{{"tenant", "acme"}}));
    EXPECT_TRUE(column(world.store, QStringLiteral("solutions_json"), QStringLiteral("acme")).contains(QStringLiteral("208")));
}

TEST_F(AppSessionBlocTest, AccessProfileAnswersStoreWhatCanBeRead) {
    // Each body is partly unreadable, and the other fields say what must be left in the store
    // after it.
    struct Case {
        const char* name;
        QByteArray body;
        QStringList permissions;
        bool hasSolutions;
        bool hasFunctionType;
    };
    // An unreadable part becomes empty and the rest is kept. The first body loses its permissions
    // but keeps solution 1, the second loses the solution without id but keeps permission "a" and
    // the function type, and the third gives nothing at all.
    const std::vector<Case> cases = {
        {"permissions not a list", R"({"permissions":"all","solutions":[{"id":1}]})", {}, true, false},
        {"a solution without id", R"({"permissions":["a"],"solutions":[{"name":{}}],"function_type_option":{"key":"k"}})",
         {QStringLiteral("a")}, false, true},
        {"a list, not an object", R"([{"permissions":["a"]}])", {}, false, false},
    };
    // Starts with the permission "old", so the empty list expected in the first case shows that an
    // unreadable value replaces what was stored.
    await(world.store.source->persistAuthenticatedUser({tenant(QStringLiteral("acme"), {QStringLiteral("old")})}, kUser));
    world.startSession();  // the client's tenant comes from its snapshot
    ASSERT_TRUE(world.settle());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Prepares the answer for this case before the refresh that will fetch it.
        world.server.onNext("GET", "/api/user-permissions-v2", answer(200, c.body));
        await(world.repository->refreshUserPermissions());
        // Reads the store again through the repository, so the check does not depend on when the
        // session's watches bring a new snapshot.
        const auto read = await(world.repository->bootstrap());
        ASSERT_TRUE(read);
        const AppSessionSnapshotPtr& snapshot = read->snapshot;
        ASSERT_TRUE(snapshot && snapshot->activeTenant);
        EXPECT_EQ(snapshot->activeTenant->permissions, c.permissions);
        EXPECT_EQ(!snapshot->activeTenant->solutions.isEmpty(), c.hasSolutions);
        EXPECT_EQ(snapshot->activeTenant->functionType.has_value(), c.hasFunctionType);
    }
}

TEST_F(AppSessionBlocTest, AFailingProfileRequestKeepsTheStateAndEndsTheSyncFlag) {
    await(world.store.source->persistAuthenticatedUser({tenant(QStringLiteral("acme"), {QStringLiteral("old")})}, kUser));
    // Personal mode gives the device an active session, and that is what makes the start ask for
    // the profile.
    await(world.store.source->persistPersonalMode(true, tenant(QStringLiteral("acme"), {QStringLiteral("old")})));
    world.server.on("GET", "/api/user-permissions-v2", answer(500, R"({"message":"down"})"));
    auto& session = world.startSession();
    Recorder recorder(session);
    // Waits for the request itself, since the checks below would also pass for a session that had
    // never asked.
    ASSERT_TRUE(waitUntil([&] { return world.server.requestCount() == 1; }));
    ASSERT_TRUE(world.settle());
    EXPECT_FALSE(session.permissionsSyncing());
    EXPECT_EQ(session.state().status, AppSessionStatus::idle);
    // The failed answer leaves the stored permissions as they were; compare the unreadable but
    // successful answers above, which empty them.
    EXPECT_EQ(session.currentSnapshot()->activeTenant->permissions, QStringList{QStringLiteral("old")});
}

TEST_F(AppSessionBlocTest, SigningInOnAnUnclaimedDeviceStoresTheTenantsWithoutResetOrRefresh) {
    auto& session = world.startSession();
    Resets resets;
    session.registerResettable(&resets);
    Recorder recorder(session);
    session.add(AppSessionSignedIn{kUser, {tenant(QStringLiteral("acme")), tenant(QStringLiteral("globex"))}});
    // There is no snapshot before signing in, so the first one shows that the tenants have been
    // stored and read back.
    ASSERT_TRUE(waitUntil([&] { return session.currentSnapshot() != nullptr; }));
    ASSERT_TRUE(world.settle());
    EXPECT_EQ(recorder.states.front().status, AppSessionStatus::processing);
    EXPECT_EQ(session.currentSnapshot()->tenants.size(), 2);
    EXPECT_EQ(session.currentSnapshot()->deviceMode, DeviceMode::unClaimed);
    // A user on an unclaimed device does not count as an active session yet, so no feature is
    // reset and no profile is requested.
    EXPECT_TRUE(resets.calls.empty());
    EXPECT_EQ(world.server.requestCount(), 0);
}

TEST_F(AppSessionBlocTest, SigningOutGoesThroughProcessingToIdleWithoutSnapshotAndEndsTheFeatures) {
    await(world.store.source->persistAuthenticatedUser({tenant(QStringLiteral("acme"))}, kUser));
    await(world.store.source->persistPersonalMode(true, tenant(QStringLiteral("acme"))));
    auto& session = world.startSession();
    // Lets the start finish first, so that the recorder below holds only the states of signing
    // out.
    ASSERT_TRUE(world.settle());
    Resets resets;
    session.registerResettable(&resets);
    // Registering is enough for this first call, as no event has been added yet. Signing out then
    // adds the false.
    EXPECT_EQ(resets.calls, std::vector<bool>{true});  // registered while a session exists
    Recorder recorder(session);
    session.add(AppSessionSignOut{});
    ASSERT_TRUE(waitUntil([&] { return session.state() == AppSessionState::idle(nullptr); }));
    EXPECT_EQ(recorder.statuses(), (std::vector<AppSessionStatus>{AppSessionStatus::processing, AppSessionStatus::idle}));
    EXPECT_EQ(resets.calls, (std::vector<bool>{true, false}));
}

TEST_F(AppSessionBlocTest, ATenantThatIsNotStoredEndsInErrorWithTheSnapshotFromBefore) {
    await(world.store.source->persistAuthenticatedUser({tenant(QStringLiteral("acme")), tenant(QStringLiteral("globex"))},
                                                       kUser));
    auto& session = world.startSession();
    ASSERT_TRUE(world.settle());
    // Kept so that the error state can be shown to carry the snapshot from before the failed
    // switch.
    const AppSessionSnapshotPtr before = session.currentSnapshot();
    // Only acme and globex are stored, so this id cannot be found.
    session.add(AppSessionSwitchActiveTenant{QStringLiteral("initech")});
    ASSERT_TRUE(waitUntil([&] { return session.state().status == AppSessionStatus::error; }));
    EXPECT_EQ(session.state().snapshot, before);
    ASSERT_TRUE(session.state().failure);
    EXPECT_TRUE(session.state().failure->en.contains(QStringLiteral("tenant initech is not in local storage")));
    EXPECT_TRUE(session.state().describe().startsWith(QStringLiteral("AppSessionState.error(cause: ")));

    // Two switches in a row: each its own processing and idle, in order.
    Recorder recorder(session);
    session.add(AppSessionSwitchActiveTenant{QStringLiteral("globex")});
    // Added without waiting for the first. The second switch begins only after the first has
    // reached idle, so their states do not mix.
    session.add(AppSessionSwitchActiveTenant{QStringLiteral("acme")});
    ASSERT_TRUE(waitUntil([&] { return recorder.states.size() >= 4; }));
    const std::vector<AppSessionStatus> statuses = recorder.statuses();
    // Only the first four states are compared, as the watches may publish more after them.
    EXPECT_EQ(std::vector<AppSessionStatus>(statuses.begin(), statuses.begin() + 4),
              (std::vector<AppSessionStatus>{AppSessionStatus::processing, AppSessionStatus::idle,
                                             AppSessionStatus::processing, AppSessionStatus::idle}));
    // Indexes 1 and 3 are the two idle states, each showing the tenant of its own switch.
    EXPECT_EQ(recorder.states[1].snapshot->activeTenant->id, QStringLiteral("globex"));
    EXPECT_EQ(recorder.states[3].snapshot->activeTenant->id, QStringLiteral("acme"));
}

TEST_F(AppSessionBlocTest, ABindingAwaitingReloginOnlyShowsTheBoundSnapshot) {
    await(world.store.source->persistAuthenticatedUser({tenant(QStringLiteral("acme"))}, kUser));
    auto& session = world.startSession();
    ASSERT_TRUE(world.settle());
    await(world.store.prefs->locationToken().set(QStringLiteral("location-token-31")));
    Resets resets;
    session.registerResettable(&resets);
    // Forgets any call made by registering, so that the list shows only what the binding causes.
    resets.calls.clear();
    // The last argument is awaitingRelogin. With it set, the new snapshot is shown but the
    // features are not reset and no further profile is requested.
    session.add(AppSessionBindDevice{kUser, tenant(QStringLiteral("acme")), location(31), true, QStringLiteral("dev-9"),
                                     QStringLiteral("Front till"), true});
    // Idle alone is not enough, because the session was idle before the event too. Location 31
    // shows that the binding has arrived.
    ASSERT_TRUE(waitUntil([&] {
        const auto s = session.currentSnapshot();
        return session.state().isIdle() && s && s->location && s->location->id == 31;
    }));
    ASSERT_TRUE(world.settle());
    EXPECT_EQ(session.currentSnapshot()->deviceMode, DeviceMode::store);
    EXPECT_TRUE(resets.calls.empty());
    EXPECT_EQ(world.server.requestCount(), 1);  // the start's profile refresh only
}

TEST_F(AppSessionBlocTest, EventTextsNameEntitiesByIdOnly) {
    // The user appears as id 7 and the tenants as a number, so name and e-mail stay out of the
    // text.
    EXPECT_EQ(describe(AppSessionEvent(AppSessionSignedIn{kUser, {tenant("a"), tenant("b")}})),
              QStringLiteral("AppSessionEvent.signedIn(user: 7, tenants: 2)"));
    // The device name "Till" is left out as well; only the device id is printed.
    EXPECT_EQ(describe(AppSessionEvent(AppSessionBindDevice{kUser, tenant("acme"), location(31), true, "dev-9", "Till", false})),
              QStringLiteral("AppSessionEvent.bindDevice(deviceId: dev-9, isStoreMode: true, tenant: acme, location: 31, "
                             "awaitingRelogin: false)"));
    EXPECT_EQ(describe(AppSessionEvent(AppSessionChoosePersonalMode{tenant("acme"), false})),
              QStringLiteral("AppSessionEvent.choosePersonalMode(tenant: acme, markInitialSetupComplete: false)"));
    // A missing snapshot prints as null.
    EXPECT_EQ(AppSessionState::processing(nullptr).describe(), QStringLiteral("AppSessionState.processing(snapshot: null)"));
}

}  // namespace
