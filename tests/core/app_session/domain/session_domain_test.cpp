/*
 * Checks the session's value types without a database or a running session. Small builders make a
 * tenant and wrap it in a snapshot for a chosen device mode; the snapshot then answers which
 * modules are open and what names the header shows. The remaining tests decode entities from JSON,
 * compare them and write them back. Decoding is lenient about number forms and optional keys, but
 * a missing required key throws JsonReadError.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/helpers/json_read.h"

namespace {

// Qt returns an empty object for text it cannot parse, so a typing mistake in a test's JSON shows
// up as missing keys and not as a parse error.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

TenantEntity tenant(QStringList permissions = {}, QList<int> solutionIds = {},
                    std::optional<FunctionTypeOption> functionType = std::nullopt) {
    TenantEntity t;
    t.id = QStringLiteral("acme");
    t.companyNameEn = QStringLiteral("Acme");
    t.companyNameAr = QStringLiteral("أكمي");
    t.role = QStringLiteral("manager");
    t.permissions = std::move(permissions);
    for (int id : solutionIds) t.solutions << TenantSolution{id, {}};
    t.functionType = std::move(functionType);
    return t;
}

// The tenant is copied into the list before it is moved into activeTenant; the other way round the
// list would receive a moved-from value. With no tenant given, both stay empty while the user is
// still set.
AppSessionSnapshot snapshot(DeviceMode mode, std::optional<TenantEntity> active) {
    AppSessionSnapshot s;
    s.user = UserInfo{7, QStringLiteral("Sara"), {}, {}};
    s.deviceMode = mode;
    if (active) s.tenants = {*active};
    s.activeTenant = std::move(active);
    return s;
}

// Takes the whole function type map, including its key, and not just the features part.
FunctionTypeOption functionType(const char* features) {
    return FunctionTypeOption::fromMap(json(features));
}

}  // namespace

TEST(DeviceMode, FromNameIsExactAndStoredNamesRoundTrip) {
    for (auto mode : {DeviceMode::unClaimed, DeviceMode::personal, DeviceMode::locationPersonal, DeviceMode::store}) {
        EXPECT_EQ(device_mode::fromName(device_mode::name(mode)), mode);
    }
    // Names are matched by exact case, so Store is refused although store is valid.
    EXPECT_EQ(device_mode::fromName(QStringLiteral("Store")), std::nullopt);
    EXPECT_EQ(device_mode::fromName(QString()), std::nullopt);
    EXPECT_EQ(device_mode::describe(DeviceMode::locationPersonal), QStringLiteral("DeviceMode.locationPersonal"));
}

TEST(SessionGates, AdminEntryFollowsModeAndChangeLocationPermission) {
    const QString change = QStringLiteral("change device location");
    // The two results differ by mode. A store shows the admin entry without the permission, yet is
    // not admin by session even with it. Personal and locationPersonal need the permission for
    // both, and unClaimed gets neither. The permission text is matched by case, so the capital C
    // in one row closes the gate.
    struct Case {
        DeviceMode mode;
        QStringList permissions;
        bool adminEntry;
        bool adminBySession;
    } cases[] = {
        {DeviceMode::personal, {}, false, false},
        {DeviceMode::personal, {change}, true, true},
        {DeviceMode::locationPersonal, {change}, true, true},
        {DeviceMode::locationPersonal, {QStringLiteral("Change device location")}, false, false},
        {DeviceMode::store, {}, true, false},
        {DeviceMode::store, {change}, true, false},
        {DeviceMode::unClaimed, {change}, false, false},
    };
    for (const auto& c : cases) {
        const auto s = snapshot(c.mode, tenant(c.permissions));
        EXPECT_EQ(s.canSeeAdminEntry(), c.adminEntry) << device_mode::name(c.mode).toStdString();
        EXPECT_EQ(s.isAdminBySession(), c.adminBySession) << device_mode::name(c.mode).toStdString();
    }
}

TEST(SessionGates, SolutionsAndFunctionTypeOpenTheModules) {
    const QStringList stock{QStringLiteral("view location stock")};
    // Solution 65 opens the point of sale when there is no function type. An explicit pos_enabled
    // of false closes it, but a function type without features leaves it open.
    EXPECT_TRUE(snapshot(DeviceMode::store, tenant({}, {65})).canAccessPos());
    EXPECT_FALSE(snapshot(DeviceMode::store, tenant({}, {65})).canAccessOrdersManagement());
    // Orders management stays closed with solution 1 while there is no function type;
    // allow_fulfilling_order set to true is what opens it below.
    EXPECT_FALSE(snapshot(DeviceMode::store, tenant({}, {1, 65})).canAccessOrdersManagement());
    EXPECT_FALSE(snapshot(DeviceMode::store, tenant({}, {65}, functionType(R"({"key":"k","features":{"pos_enabled":false}})")))
                     .canAccessPos());
    EXPECT_TRUE(snapshot(DeviceMode::store, tenant({}, {65}, functionType(R"({"key":"k"})"))).canAccessPos());
    EXPECT_TRUE(snapshot(DeviceMode::store, tenant({}, {1}, functionType(R"({"key":"k","features":{"allow_fulfilling_order":true}})")))
                    .canAccessOrdersManagement());
    // The stock tab needs both the permission and a fitting solution: 8 or 36 will do, 2 will not,
    // and 8 without the permission is not enough.
    EXPECT_TRUE(snapshot(DeviceMode::store, tenant(stock, {8})).canAccessInventoryTab());
    EXPECT_TRUE(snapshot(DeviceMode::store, tenant(stock, {36})).canAccessInventoryTab());
    EXPECT_FALSE(snapshot(DeviceMode::store, tenant(stock, {2})).canAccessInventoryTab());
    EXPECT_FALSE(snapshot(DeviceMode::store, tenant({}, {8})).canAccessInventoryTab());
    EXPECT_FALSE(snapshot(DeviceMode::store, tenant({}, {65})).canAccessTasks());
    EXPECT_TRUE(snapshot(DeviceMode::store, tenant({QStringLiteral("view tasks")}, {208})).canAccessTasks());
}

TEST(SessionGates, OrderDeliveryFollowsFunctionTypeWhenThereIsOne) {
    const QStringList deliver{QStringLiteral("deliver orders")};
    // Without a function type the permission decides. Once there is one, its allow_order_delivery
    // flag decides instead: the permission alone no longer opens the gate, and the flag opens it
    // without the permission.
    EXPECT_TRUE(snapshot(DeviceMode::store, tenant(deliver)).canAccessOrderDelivery());
    EXPECT_FALSE(snapshot(DeviceMode::store, tenant({})).canAccessOrderDelivery());
    EXPECT_FALSE(snapshot(DeviceMode::store, tenant(deliver, {}, functionType(R"({"key":"k"})"))).canAccessOrderDelivery());
    EXPECT_TRUE(snapshot(DeviceMode::store, tenant({}, {}, functionType(R"({"key":"k","features":{"allow_order_delivery":true}})")))
                    .canAccessOrderDelivery());
}

TEST(SessionGates, WithoutTenantsEveryTenantGateIsClosed) {
    // The user is present but no tenant is, so each gate must answer false and the texts must come
    // out empty instead of reading a missing tenant.
    const auto s = snapshot(DeviceMode::personal, std::nullopt);
    EXPECT_FALSE(s.canChangeDeviceLocation());
    EXPECT_FALSE(s.canAccessPos());
    EXPECT_FALSE(s.canViewTasks());
    EXPECT_FALSE(s.canAccessOrderDelivery());
    EXPECT_FALSE(s.hasAnyPermission({VantoPermission::manageAllTasks, VantoPermission::manageMyTeamTasks}));
    EXPECT_EQ(s.displayRole(), QString());
    // A store with neither tenant nor location still builds a header, with an empty title.
    EXPECT_EQ(snapshot(DeviceMode::store, std::nullopt).headerIdentity(true).title, QString());
}

TEST(SessionDisplay, NamesRolesAndHeaderByMode) {
    auto store = snapshot(DeviceMode::store, tenant());
    // With no location a store has no display name at all, and its role reads Location although
    // the tenant's role is manager.
    EXPECT_EQ(store.displayName(), std::nullopt);
    EXPECT_EQ(store.displayRole(), QStringLiteral("Location"));
    // Only the English name is set at first, so the fallback is tried before an Arabic name
    // exists.
    store.location = LocationEntity{};
    store.location->nameEn = QStringLiteral("Main");
    EXPECT_EQ(store.displayName(), QStringLiteral("Main"));
    EXPECT_EQ(store.displayName(false), QStringLiteral("Main")) << "no Arabic name: the English one serves";
    store.location->nameAr = QStringLiteral("الرئيسي");
    EXPECT_EQ(store.displayName(false), QStringLiteral("الرئيسي"));
    EXPECT_EQ(store.displayName(true), QStringLiteral("Main"));
    // Cleared again so the header is tested with a missing Arabic name: the title falls back to
    // Main, while the tenant's Arabic name is still used beside it.
    store.location->nameAr.clear();
    EXPECT_EQ(store.headerIdentity(true), (SessionHeaderIdentity{true, QStringLiteral("Main"), QStringLiteral("Acme")}));
    // No Arabic location name: the English one serves.
    EXPECT_EQ(store.headerIdentity(false), (SessionHeaderIdentity{true, QStringLiteral("Main"), QStringLiteral("أكمي")}));

    const auto personal = snapshot(DeviceMode::personal, tenant());
    EXPECT_EQ(personal.displayName(), QStringLiteral("Sara"));
    EXPECT_EQ(personal.displayRole(), QStringLiteral("manager"));
    // In personal mode the role becomes the title and the user's name stands beside it, with the
    // leading flag false.
    EXPECT_EQ(personal.headerIdentity(true), (SessionHeaderIdentity{false, QStringLiteral("manager"), QStringLiteral("Sara")}));
    auto bound = snapshot(DeviceMode::locationPersonal, tenant());
    // A locationPersonal device takes its title from the location; none is set here, so the title
    // is empty and the role is not used in its place.
    EXPECT_EQ(bound.headerIdentity(true), (SessionHeaderIdentity{true, QString(), QStringLiteral("Sara")}));
}

TEST(SessionSnapshot, TextFormMasksTheLocationToken) {
    auto s = snapshot(DeviceMode::store, tenant());
    // The marker word inside the token makes a leak easy to spot in the text form, which must
    // still name the device mode.
    s.locationToken = QStringLiteral("loc-SECRET-1");
    EXPECT_FALSE(s.describe().contains(QStringLiteral("SECRET")));
    EXPECT_TRUE(s.describe().contains(QStringLiteral("DeviceMode.store")));
}

TEST(AccessProfile, DecodesWithDefaultsAndRejectsMissingKeys) {
    // The key alone is enough; missing features become the default set, and an empty shipping
    // methods map likewise equals its default.
    const auto option = FunctionTypeOption::fromMap(json(R"({"key":"restaurant"})"));
    EXPECT_EQ(option.features, FunctionTypeFeatures{});
    const auto features = FunctionTypeFeatures::fromMap(json(R"({"available_shipping_methods":{}})"));
    EXPECT_EQ(features.availableShippingMethods, ShippingMethodsAvailability{});
    // An id given as text is converted, so "4" becomes 4, but a missing id throws.
    EXPECT_EQ(TenantSolution::fromMap(json(R"({"id":"4"})")), (TenantSolution{4, {}}));
    EXPECT_THROW(TenantSolution::fromMap(json(R"({"name":{}})")), JsonReadError);
    EXPECT_THROW(FunctionTypeOption::fromMap(json(R"({"label":{}})")), JsonReadError);
    // Round trip through the text form.
    const auto full = FunctionTypeOption::fromMap(
        json(R"({"key":"k","label":{"en":"K"},"features":{"pos_enabled":true,"inventory_handling":"x",)"
             R"("available_shipping_methods":{"home_delivery":true}}})"));
    EXPECT_EQ(FunctionTypeOption::fromMap(QJsonDocument::fromJson(full.toJson()).object()), full);
}

TEST(LocationEntity, DecodesLenientlyAndComparesEveryField) {
    // The id comes as text and the latitude as a whole number; they must become 12 and 3.0. The
    // absent address stays unset instead of becoming an empty text.
    const auto location = LocationEntity::fromMap(
        json(R"({"id":"12","nameAr":"ف","nameEn":"B","isActive":true,"code":"C1","latitude":3})"));
    EXPECT_EQ(location.id, 12);
    EXPECT_EQ(location.addressText, std::nullopt);
    EXPECT_EQ(location.latitude, 3.0);
    // First the code is missing, then isActive. Both are required here, whereas the reader for the
    // stored location column fills them with defaults.
    EXPECT_THROW(LocationEntity::fromMap(json(R"({"id":1,"nameAr":"a","nameEn":"b","isActive":true})")), JsonReadError);
    EXPECT_THROW(LocationEntity::fromMap(json(R"({"id":1,"nameAr":"a","nameEn":"b","code":"c"})")), JsonReadError);
    // The copy differs in the address alone, so a comparison that left this field out would
    // wrongly call the two equal.
    auto other = location;
    other.addressText = QStringLiteral("Street");
    EXPECT_NE(other, location);
    EXPECT_EQ(LocationEntity::fromMap(other.toMap()), other);
    // The text form keeps its own key order with id first. QJsonObject sorts its keys and would
    // put addressText ahead of it.
    EXPECT_TRUE(other.toJson().startsWith(R"({"id":12,"nameAr":)"));
}

TEST(TenantEntity, DecodesRequiredFieldsAndDefaults) {
    // The adjacent raw strings join into one JSON text. It leaves out solutions and the function
    // type, which must get defaults, and gives userId as text.
    const auto t = TenantEntity::fromMap(json(
        R"({"domain":"d","id":"acme","userId":"5","companyNameAr":"a","companyNameEn":"e","companyDomain":"cd",)"
        R"("secondaryColor":"#1","primaryColor":"#2","gradientStartColor":"#3","gradientEndColor":"#4",)"
        R"("logoSquarePath":"l","permissions":["view tasks"]})"));
    EXPECT_EQ(t.userId, 5);
    EXPECT_TRUE(t.solutions.isEmpty());
    EXPECT_EQ(t.functionType, std::nullopt);
    EXPECT_TRUE(t.hasPermission(VantoPermission::viewTasks));
    EXPECT_EQ(TenantEntity::fromMap(t.toMap()), t);
    // The two copies hold the same permissions in opposite order; they must differ, so equality
    // depends on the order of the list.
    auto reordered = t;
    reordered.permissions = {QStringLiteral("a"), QStringLiteral("b")};
    auto swapped = t;
    swapped.permissions = {QStringLiteral("b"), QStringLiteral("a")};
    EXPECT_NE(reordered, swapped);
    EXPECT_THROW(TenantEntity::fromMap(json(R"({"domain":"d"})")), JsonReadError);
    // A user needs no more than id and name here; the other two fields stay at their defaults.
    EXPECT_EQ(UserInfo::fromMap(json(R"({"id":3,"name":"N"})")), (UserInfo{3, QStringLiteral("N"), {}, {}}));
}
