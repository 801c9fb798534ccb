/*
 * Checks how the signed-in user, tenants, location binding and device settings are stored and read
 * back. The mapper tests turn single database columns into entities and show what each falls back
 * to on bad JSON. The other tests build a SessionFixture, whose source writes database rows,
 * preferences and keyring secrets, and then compare those stores directly with the snapshot the
 * source reads. A stored user row comes first: without one, readSnapshot gives null whatever the
 * other stores hold. Some reads also repair stored state, so the order of writes and reads within
 * a test matters.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/app_session/data/session_mappers.h"
#include "core/components/database/daos/tenant_dao.h"
#include "support/await_catching.h"
#include "support/session_fixture.h"

using namespace test_support;

namespace {

// Fills the text fields with fixed values and leaves role, location, departments and function type
// at their defaults. The userId matches kUser, as the round trip below compares whole entities.
TenantEntity tenant(QString id, QStringList permissions = {}) {
    TenantEntity t;
    t.id = std::move(id);
    t.domain = QStringLiteral("d");
    t.userId = 7;
    t.companyNameAr = QStringLiteral("a");
    t.companyNameEn = QStringLiteral("e");
    t.companyDomain = QStringLiteral("cd");
    t.secondaryColor = t.primaryColor = t.gradientStartColor = t.gradientEndColor = QStringLiteral("#000");
    t.logoSquarePath = QStringLiteral("logo");
    t.permissions = std::move(permissions);
    return t;
}

LocationEntity location() {
    LocationEntity l;
    l.id = 12;
    l.nameAr = QStringLiteral("ف");
    l.nameEn = QStringLiteral("Branch");
    l.code = QStringLiteral("B1");
    return l;
}

const UserInfo kUser{7, QStringLiteral("Sara"), QStringLiteral("s@x.io"), {}};

// Builds a valid row and replaces one column, so a test sees the effect of that column alone. A
// null value is allowed for user_json, location_json and function_type_json; the other three are
// dereferenced and need a real text.
db::TenantData rowWith(const QString& column, std::optional<QString> value) {
    db::TenantData row;
    row.tenantId = QStringLiteral("t");
    row.role = QStringLiteral("staff");
    row.permissionJson = row.departmentsJson = row.solutionsJson = QStringLiteral("[]");
    if (column == "user_json") row.userJson = value;
    if (column == "departments_json") row.departmentsJson = *value;
    if (column == "location_json") row.locationJson = value;
    if (column == "solutions_json") row.solutionsJson = *value;
    if (column == "function_type_json") row.functionTypeJson = value;
    if (column == "permission_json") row.permissionJson = *value;
    return row;
}

}  // namespace

TEST(SessionMappers, JsonColumnsFallBackOneByOne) {
    using namespace session_mappers;
    // A role inside user_json wins over the row's own role column, so manager replaces staff.
    EXPECT_EQ(toEntity(rowWith("user_json", R"({"user_id":3,"role":"manager"})")).role, QStringLiteral("manager"));
    // Without user_json the role comes from the row column and the user id becomes 0.
    const auto noUserJson = toEntity(rowWith("user_json", std::nullopt));
    EXPECT_EQ(noUserJson.role, QStringLiteral("staff"));
    EXPECT_EQ(noUserJson.userId, 0);
    // The id must be a JSON number here: the text "3" is refused and the whole value falls back to
    // its default.
    EXPECT_EQ(readPerTenantUser(QStringLiteral(R"({"user_id":"3"})")), PerTenantUser{});
    // An object without an id empties the whole list, even though the first entry is good. In the
    // next check the bare 2 is not an object, so it is skipped and department 1 stays.
    EXPECT_TRUE(readDepartments(QStringLiteral(R"([{"id":1,"name":"a"},{"name":"b"}])")).isEmpty());
    EXPECT_EQ(readDepartments(QStringLiteral(R"([{"id":1,"name":"a"},2])")), (QList<DepartmentEntity>{{1, "a", false}}));
    // A missing isActive reads as true and a missing code as an empty text, so a stored location
    // with gaps still loads.
    const auto loc = readLocation(QStringLiteral(R"({"id":1,"nameAr":"a","nameEn":"b"})"));
    ASSERT_TRUE(loc);
    EXPECT_TRUE(loc->isActive);
    EXPECT_EQ(loc->code, QString());
    EXPECT_EQ(readLocation(QStringLiteral(R"({"id":"1","nameAr":"a","nameEn":"b"})")), std::nullopt);
    // The same two rules as for departments: the bare 1 is skipped, but an object without an id
    // drops the valid solution 4 as well.
    EXPECT_EQ(readSolutions(QStringLiteral(R"([1,{"id":4}])")), (QList<TenantSolution>{{4, {}}}));
    EXPECT_TRUE(readSolutions(QStringLiteral(R"([{"id":4},{"name":{}}])")).isEmpty());
    EXPECT_EQ(readFunctionType(QStringLiteral("[]")), std::nullopt);
    EXPECT_EQ(readFunctionType(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(readPermissions(QStringLiteral(R"(["a",1,"b"])")), (QStringList{"a", "b"}));
    // Unreadable permissions cost only that column; the row still becomes an entity with its id.
    const auto broken = toEntity(rowWith("permission_json", QStringLiteral("{not json")));
    EXPECT_TRUE(broken.permissions.isEmpty());
    EXPECT_EQ(broken.id, QStringLiteral("t"));
}

TEST(SessionMappers, SharedTextsNeverMixListsUp) {
    using namespace session_mappers;
    // One pool serves all the reads, so a list confused with an earlier one would show up. The
    // inputs share a first entry ("a","b" and "a","c"), repeat a whole list, include an empty one
    // and put known texts in a new order.
    TextPool pool;
    const QStringList texts[] = {{"a", "b"}, {"a", "c"}, {"a", "b"}, {"c"}, {}, {"b", "a", "x"}};
    for (const auto& list : texts) {
        const QString json = QString::fromUtf8(TenantDao::permissionsJson(list));
        EXPECT_EQ(readPermissions(json, &pool), list) << json.toStdString();
    }
    // This text has spaces around its entries and an escaped quote, which must come out as a"b, so
    // the reader cannot rely on a compact form without escapes.
    EXPECT_EQ(readPermissions(QStringLiteral(R"([ "spaced" , "a\"b" ])"), &pool), (QStringList{"spaced", "a\"b"}));
}

TEST(SessionMappers, WritesTenantAndLocationValueSets) {
    auto t = tenant(QStringLiteral("acme"));
    const auto values = session_mappers::toCompanion(t);
    // A tenant without a location writes an explicit null, whereas isUserDevice is left out of the
    // value set altogether.
    EXPECT_TRUE(values.locationJson.isNull());
    // The tenant has no role, and the JSON then carries the user id alone.
    EXPECT_EQ(values.userJson.value(), QStringLiteral(R"({"user_id":7})"));
    EXPECT_TRUE(values.isUserDevice.isAbsent());
    const auto bound = session_mappers::toCompanion(location());
    EXPECT_TRUE(bound.email.isNull());
    EXPECT_TRUE(bound.locationUserId.isNull());
    // Row and entity agree both ways.
    t.location = location();
    // Location, departments and solutions are filled in so that their JSON columns take part in
    // the comparison of the whole entity.
    t.departments = {{1, QStringLiteral("Ops"), true}};
    t.solutions = {{65, {}}};
    SessionFixture f;
    await(f.source->persistAuthenticatedUser({t}, kUser));
    EXPECT_EQ(await(f.source->listTenants()), (QList<TenantEntity>{t}));
}

TEST(AppSessionPrefs, ClearAllKeepsUuidAndFlagsAndSecretsStayOutOfTheFile) {
    SessionFixture f;
    // The first three values must outlive clearAll; the device mode and the two secrets after them
    // must go.
    await(f.prefs->deviceUuid().set(QStringLiteral("uuid-1")));
    await(f.prefs->hasCompletedInitialSetup().set(true));
    await(f.prefs->shouldShowModeChoiceAfterDeactivation().set(true));
    await(f.prefs->deviceMode().set(QStringLiteral("store")));
    await(f.prefs->token().set(QStringLiteral("user-SECRET")));
    await(f.prefs->savedPass().set(QStringLiteral("pass-SECRET")));
    // Neither the secret values nor the key name of the token may appear in the preferences file.
    EXPECT_FALSE(f.preferencesFile().contains("SECRET"));
    EXPECT_FALSE(f.preferencesFile().contains("session.token"));
    await(f.prefs->clearAll());
    EXPECT_EQ(f.prefs->deviceUuid().read(), QStringLiteral("uuid-1"));
    EXPECT_EQ(f.prefs->hasCompletedInitialSetup().read(), true);
    EXPECT_EQ(f.prefs->shouldShowModeChoiceAfterDeactivation().read(), true);
    EXPECT_EQ(f.prefs->deviceMode().read(), std::nullopt);
    EXPECT_EQ(await(f.prefs->token().read()), std::nullopt);
    // Looks into the keyring's own items instead of going through the preferences, so a value left
    // behind there would be noticed.
    EXPECT_EQ(await(f.keyring->items.read(QStringLiteral("session.saved_pass"))), std::nullopt);
}

TEST(AppSessionPrefs, AWronglyTypedValueFailsTheRead) {
    SessionFixture f;
    // An integer is stored under a key that is read as text; the read must throw and name the key
    // rather than return an empty value.
    await(f.store->setInt(QStringLiteral("session.device_mode"), 3));
    try {
        f.prefs->deviceMode().read();
        FAIL();
    } catch (const PreferencesEntryError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The value of session.device_mode is not of type String"));
    }
    EXPECT_EQ(awaitCatching(f.source->readSnapshot()), nullptr);  // no user row: nothing read
    // Once a user row exists, the snapshot read reaches the device mode and its type error comes
    // through. awaitCatching returns null when nothing was thrown.
    await(f.source->persistAuthenticatedUser({}, kUser));
    EXPECT_NE(awaitCatching(f.source->readSnapshot()), nullptr);
}

TEST(SessionLocalStore, NoUserRowReadsNothingAndWritesNothing) {
    SessionFixture f;
    // With no user row the read stops early: it creates no device uuid and does not touch the
    // keyring.
    EXPECT_EQ(await(f.source->readSnapshot()), nullptr);
    EXPECT_EQ(f.prefs->deviceUuid().read(), std::nullopt);
    EXPECT_EQ(f.keyring->reads, 0);
}

TEST(SessionLocalStore, BindingWithoutLocationToken) {
    SessionFixture f;
    await(f.source->persistLocationBinding(QStringLiteral("dev-1"), QStringLiteral("Till"), true, location(),
                                           tenant(QStringLiteral("acme")), kUser));
    // Removed so that on the first pass the true expected below has to come from the store binding
    // and not from the saved flag.
    await(f.prefs->hasCompletedInitialSetup().remove());
    // A store device keeps its binding, name and id, and waits for activation.
    for (const std::optional<QString>& lost : {std::optional<QString>(QString()), std::optional<QString>()}) {
        if (lost) await(f.prefs->locationToken().set(*lost));
        else await(f.prefs->locationToken().remove());
        auto store = await(f.source->readSnapshot());
        EXPECT_EQ(store->deviceMode, DeviceMode::store);
        EXPECT_TRUE(store->needsActivation());
        EXPECT_EQ(store->location, location());
        EXPECT_EQ(store->deviceName, QStringLiteral("Till"));
        EXPECT_EQ(store->deviceId, QStringLiteral("dev-1"));
        EXPECT_TRUE(store->hasCompletedInitialSetup);
        EXPECT_EQ(f.prefs->deviceMode().read(), QStringLiteral("store"));
        EXPECT_EQ(await(f.database.db().locationDao().get())->locationId, 12);
        // Reading a snapshot for a stored user leaves a device uuid behind, unlike the read
        // without a user row.
        EXPECT_FALSE(f.prefs->deviceUuid().read().value_or(QString()).isEmpty());
    }
    // Putting the token back is enough to end the wait for activation; the binding is not written
    // again.
    await(f.prefs->locationToken().set(QStringLiteral("loc-token")));
    EXPECT_FALSE(await(f.source->readSnapshot())->needsActivation());

    // A location-personal one falls back to personal use.
    await(f.prefs->locationToken().remove());
    await(f.prefs->hasCompletedInitialSetup().remove());
    // Only the mode is changed, so the location row, name and id of the store binding are still
    // there for the next read to deal with.
    await(f.prefs->deviceMode().set(QStringLiteral("locationPersonal")));
    auto personal = await(f.source->readSnapshot());
    EXPECT_EQ(personal->deviceMode, DeviceMode::personal);
    EXPECT_FALSE(personal->needsActivation());
    EXPECT_EQ(personal->location, std::nullopt);
    EXPECT_EQ(personal->deviceName, std::nullopt);
    // The fallback is also written back: the read changes the stored mode to personal and removes
    // the location row, so readSnapshot is not a pure read here.
    EXPECT_EQ(f.prefs->deviceMode().read(), QStringLiteral("personal"));
    EXPECT_EQ(f.prefs->shouldShowModeChoiceAfterDeactivation().read(), false);
    EXPECT_EQ(await(f.database.db().locationDao().get()), std::nullopt);
    EXPECT_FALSE(personal->hasCompletedInitialSetup);  // no "change device location"
    EXPECT_FALSE(personal->canSeeAdminEntry());
}

TEST(SessionLocalStore, BoundStoreReadsItsBindingWithTwoKeyringReadsAtMost) {
    SessionFixture f;
    await(f.source->persistLocationBinding(QStringLiteral("dev-1"), QStringLiteral("Till"), true, location(),
                                           tenant(QStringLiteral("acme")), kUser));
    await(f.prefs->locationToken().set(QStringLiteral("loc-token")));
    auto fresh = std::make_shared<CachingSecureStorage>(f.keyring);  // a new run: nothing cached
    f.prefs = std::make_shared<AppSessionPrefs>(f.preferences, fresh);
    // The source is built again after the swap so that it works with the new preferences and their
    // empty cache.
    f.makeSource();
    // Reset so that only the reads from here on are counted. Two snapshots and one token read must
    // share at most two keyring accesses, which leaves no room for going to the keyring on each
    // repeat.
    f.keyring->reads = 0;
    auto s = await(f.source->readSnapshot());
    await(f.prefs->token().read());
    await(f.source->readSnapshot());
    EXPECT_LE(f.keyring->reads, 2);
    EXPECT_EQ(s->deviceMode, DeviceMode::store);
    EXPECT_EQ(s->location, location());
    EXPECT_EQ(s->deviceId, QStringLiteral("dev-1"));
    EXPECT_TRUE(s->hasCompletedInitialSetup);
    EXPECT_TRUE(s->canSeeAdminEntry());
}

TEST(SessionLocalStore, ActiveTenantFallsBackToTheFirst) {
    SessionFixture f;
    await(f.source->persistAuthenticatedUser({tenant(QStringLiteral("a")), tenant(QStringLiteral("b"))}, kUser));
    await(f.source->setActiveTenantId(QStringLiteral("b")));
    EXPECT_EQ(await(f.source->readSnapshot())->activeTenant->id, QStringLiteral("b"));
    // No stored tenant has this id, so the snapshot picks the first row, a, and not the b chosen
    // before.
    await(f.source->setActiveTenantId(QStringLiteral("gone")));
    EXPECT_EQ(await(f.source->readSnapshot())->activeTenant->id, QStringLiteral("a"));
    // The access profile goes to the first row too.
    await(f.source->persistActiveTenantAccessProfile(std::nullopt, {{65, {}}}, std::nullopt));
    const auto tenants = await(f.source->listTenants());
    EXPECT_EQ(tenants[0].solutions, (QList<TenantSolution>{{65, {}}}));
    EXPECT_TRUE(tenants[0].permissions.isEmpty());
    EXPECT_TRUE(tenants[1].solutions.isEmpty());
}

TEST(SessionLocalStore, SignOutAndUnbindKeepWhatTheyShould) {
    SessionFixture f;
    await(f.source->persistLocationBinding(QStringLiteral("dev-1"), QStringLiteral("Till"), true, location(),
                                           tenant(QStringLiteral("acme")), kUser));
    await(f.prefs->locationToken().set(QStringLiteral("loc")));
    await(f.prefs->token().set(QStringLiteral("user")));
    await(f.prefs->deviceUuid().set(QStringLiteral("uuid")));
    // On a store device signing out removes the user and the user token, but the tenant, location
    // row, location token and device id stay, so the device remains bound.
    await(f.source->clearAuthenticatedState());
    EXPECT_EQ(await(f.source->readSnapshot()), nullptr);
    EXPECT_EQ(await(f.source->listTenants()).size(), 1);
    EXPECT_NE(await(f.database.db().locationDao().get()), std::nullopt);
    EXPECT_EQ(await(f.prefs->locationToken().read()), QStringLiteral("loc"));
    EXPECT_EQ(await(f.prefs->token().read()), std::nullopt);
    EXPECT_EQ(f.prefs->deviceId().read(), QStringLiteral("dev-1"));

    // Goes further than signing out: tenants and the location token are removed as well, while the
    // uuid and the two setup flags hold their values afterwards.
    await(f.source->clearAllDeviceState());
    EXPECT_TRUE(await(f.source->listTenants()).isEmpty());
    EXPECT_EQ(f.prefs->deviceUuid().read(), QStringLiteral("uuid"));
    EXPECT_EQ(f.prefs->hasCompletedInitialSetup().read(), true);
    EXPECT_EQ(f.prefs->shouldShowModeChoiceAfterDeactivation().read(), true);
    EXPECT_EQ(await(f.prefs->locationToken().read()), std::nullopt);

    // Personal sign-out keeps the tenants and active id, drops the location token.
    await(f.source->persistAuthenticatedUser({tenant(QStringLiteral("p"))}, kUser));
    // In personal mode the same clearAuthenticatedState call must drop the location token that the
    // store device kept above, so the mode has to be stored before it runs.
    await(f.source->persistPersonalMode(false, tenant(QStringLiteral("p"))));
    await(f.prefs->locationToken().set(QStringLiteral("loc")));
    await(f.source->clearAuthenticatedState());
    EXPECT_EQ(await(f.source->listTenants()).size(), 1);
    EXPECT_EQ(f.prefs->activeTenantId().read(), QStringLiteral("p"));
    EXPECT_EQ(await(f.prefs->locationToken().read()), std::nullopt);
}

TEST(SessionLocalStore, AFailedTransactionLeavesThePreferencesAlone) {
    SessionFixture f;
    await(f.source->persistAuthenticatedUser({tenant(QStringLiteral("old"))}, kUser));
    // Without this table the binding cannot be written in full, which forces its transaction to
    // fail.
    await(f.database.db().customStatement(QStringLiteral("DROP TABLE location")));
    EXPECT_NE(awaitCatching(f.source->persistLocationBinding(QStringLiteral("dev"), QStringLiteral("n"), true, location(),
                                                             tenant(QStringLiteral("new")), kUser)),
              nullptr);
    // The tenant list still shows old, so the tenant change was rolled back too. The preferences
    // stay unset, which means they must not be written ahead of a successful commit.
    EXPECT_EQ(await(f.source->listTenants())[0].id, QStringLiteral("old"));
    EXPECT_EQ(f.prefs->deviceMode().read(), std::nullopt);
    EXPECT_EQ(f.prefs->activeTenantId().read(), std::nullopt);
}

TEST(SessionLocalStore, RenameNeedsAnActiveTenant) {
    SessionFixture f;
    try {
        await(f.source->renameBoundDevice(QStringLiteral("id"), QStringLiteral("name")));
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("renameBoundDevice: no active tenant — device is not bound"));
    }
    // The refused rename must not leave the new name behind.
    EXPECT_EQ(f.prefs->deviceName().read(), std::nullopt);
    // An active tenant id is all the rename asks for; no tenant row with this id has been stored.
    await(f.source->setActiveTenantId(QStringLiteral("a")));
    await(f.source->renameBoundDevice(QStringLiteral("id"), QStringLiteral("name")));
    EXPECT_EQ(f.prefs->deviceName().read(), QStringLiteral("name"));
}

TEST(SessionLocalStore, WatchesFollowCommittedChanges) {
    SessionFixture f;
    QObject context;
    std::vector<std::optional<UserInfo>> users;
    std::vector<qsizetype> tenantCounts;
    auto a = f.source->watchUser(&context, [&](const std::optional<UserInfo>& u) { users.push_back(u); });
    auto b = f.source->watchTenants(&context, [&](const QList<TenantEntity>& t) { tenantCounts.push_back(t.size()); });
    // Each watch first reports the current, still empty state. Waiting for that separates it from
    // the report caused by the write below.
    ASSERT_TRUE(waitUntil([&] { return users.size() == 1 && tenantCounts.size() == 1; }));
    await(f.source->persistAuthenticatedUser({tenant(QStringLiteral("a")), tenant(QStringLiteral("b"))}, kUser));
    // Both tenants arrive in one report: the second count is already 2, with no step at 1 in
    // between.
    ASSERT_TRUE(waitUntil([&] { return users.size() == 2 && tenantCounts.size() == 2; }));
    EXPECT_EQ(users.back(), kUser);
    EXPECT_EQ(tenantCounts.back(), 2);
}
