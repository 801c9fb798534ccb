/*
 * Checks how TenantDao turns tenant data into JSON text columns and which columns each of its
 * writes touches. The static JSON builders are compared byte by byte, so key order and the
 * treatment of unset values are part of the contract. The database tests store rows with
 * replaceAll, move the manual clock, run a partial update and read the row back, which shows the
 * rewritten columns, the kept ones and the new update time. Both partial updates report the number
 * of rows they matched.
 */
#include "core/components/database/daos/tenant_dao.h"

#include <QJsonDocument>

#include "core/components/database/daos/dao_fixture.h"

using namespace dao_test;
using namespace std::chrono_literals;

namespace {

// Fills the required columns from two values: id "a" gives the domains "a.example" and "a.com",
// and the name is used for both languages. The optional columns stay absent for the tests to set.
db::TenantCompanion tenantRow(const QString& id, const QString& name) {
    return db::TenantCompanion::insert(id, id + QStringLiteral(".example"), name, name, id + QStringLiteral(".com"),
                                       "#111", "#222", "#333", "#444", "logo.png");
}

// Sets each of the fields that locationJson writes, so its expected JSON has no null and a dropped
// or swapped field shows up.
LocationEntity fullLocation() {
    LocationEntity location;
    location.id = 12;
    location.nameAr = QStringLiteral("الفرع");
    location.nameEn = QStringLiteral("Main");
    location.storeCode = QStringLiteral("S1");
    location.telephone = QStringLiteral("0111");
    location.cityId = 3;
    location.latitude = 24.7136;
    location.longitude = 46.6753;
    location.districtId = 4;
    location.streetId = 5;
    location.isActive = true;
    location.type = QStringLiteral("store");
    location.code = QStringLiteral("MAIN");
    location.addressText = QStringLiteral("King Fahd Rd");
    return location;
}

// Leaves location, role and employeId unset on purpose: the update tests rely on an unset field
// clearing its column.
TenantEntity entity() {
    TenantEntity tenant;
    tenant.id = QStringLiteral("acme");
    tenant.domain = QStringLiteral("acme.example");
    tenant.userId = 7;
    tenant.companyNameAr = QStringLiteral("أكمي");
    tenant.companyNameEn = QStringLiteral("Acme");
    tenant.companyDomain = QStringLiteral("acme.com");
    tenant.secondaryColor = QStringLiteral("#a");
    tenant.primaryColor = QStringLiteral("#b");
    tenant.gradientStartColor = QStringLiteral("#c");
    tenant.gradientEndColor = QStringLiteral("#d");
    tenant.logoSquarePath = QStringLiteral("square.png");
    tenant.permissions = {QStringLiteral("orders.view"), QStringLiteral("pos.sell")};
    tenant.departments = {{3, QStringLiteral("Sales"), true}, {4, QStringLiteral("Ops"), false}};
    return tenant;
}

class TenantDaoTest : public ::testing::Test {
protected:
    ManualClock clock{currentSecond()};
    test_support::TempDatabase temp{clock};
    TenantDao& dao = temp.db().tenantDao();  // the database's own object, on the database's clock

    // Looks a row up by id in the full list. A missing tenant is recorded as a failure, but the
    // test goes on with a default row, so the checks that follow may fail as well.
    db::TenantData stored(const QString& id = QStringLiteral("acme")) {
        for (const auto& row : await(dao.list()))
            if (row.tenantId == id) return row;
        ADD_FAILURE() << "no tenant " << id.toStdString();
        return {};
    }
};

TEST_F(TenantDaoTest, JsonColumnsAreCompactInTheirFixedKeyOrder) {
    // In the user object an unset value drops its key altogether, unlike in the location object,
    // where the key stays and holds null.
    EXPECT_EQ(TenantDao::userJson(7, std::nullopt, std::nullopt), QByteArray(R"({"user_id":7})"));
    EXPECT_EQ(TenantDao::userJson(7, QStringLiteral("E-9"), QStringLiteral("cashier")),
              QByteArray(R"({"user_id":7,"employee_id_number":"E-9","role":"cashier"})"));
    EXPECT_EQ(TenantDao::userJson(7, std::nullopt, QStringLiteral("cashier")),
              QByteArray(R"({"user_id":7,"role":"cashier"})"));

    EXPECT_EQ(TenantDao::locationJson(fullLocation()),
              QByteArray(R"({"id":12,"nameAr":"الفرع","nameEn":"Main","storeCode":"S1","telephone":"0111","cityId":3,)"
                         R"("latitude":24.7136,"longitude":46.6753,"districtId":4,"streetId":5,"isActive":true,)"
                         R"("type":"store","code":"MAIN","addressText":"King Fahd Rd"})"));
    // Sets just the id and names. Optional fields come out as null, while code, a plain string,
    // comes out as "" and isActive keeps its default of true.
    LocationEntity bare;
    bare.id = 1;
    bare.nameAr = bare.nameEn = QStringLiteral("x");
    EXPECT_EQ(TenantDao::locationJson(bare),
              QByteArray(R"({"id":1,"nameAr":"x","nameEn":"x","storeCode":null,"telephone":null,"cityId":null,)"
                         R"("latitude":null,"longitude":null,"districtId":null,"streetId":null,"isActive":true,)"
                         R"("type":null,"code":"","addressText":null})"));

    EXPECT_EQ(TenantDao::departmentsJson(entity().departments),
              QByteArray(R"([{"id":3,"name":"Sales","is_leader":true},{"id":4,"name":"Ops","is_leader":false}])"));
    EXPECT_EQ(TenantDao::permissionsJson({}), QByteArray("[]"));
    EXPECT_EQ(TenantDao::solutionsJson({{2, QJsonObject{{"en", "POS"}}}}), QByteArray(R"([{"id":2,"name":{"en":"POS"}}])"));

    FunctionTypeOption functionType;
    functionType.key = QStringLiteral("retail");
    functionType.features.posEnabled = true;
    // The three flags are, in order, store pickup, home delivery and on-site delivery. Features
    // left unset are written as null and not left out, so the object has the same keys for any
    // tenant.
    functionType.features.availableShippingMethods = ShippingMethodsAvailability{true, false, true};
    EXPECT_EQ(TenantDao::functionTypeJson(functionType),
              QByteArray(R"({"key":"retail","label":{},"features":{"has_pin_code":null,"allow_order_delivery":null,)"
                         R"("pos_enabled":true,"inventory_handling":null,"allow_source_location":null,)"
                         R"("allow_fulfilling_order":null,"available_shipping_methods":{"store_pickup":true,)"
                         R"("home_delivery":false,"on_site_delivery":true},"on_site_delivery_visibility":null}})"));
}

TEST_F(TenantDaoTest, ReplaceAllKeepsListOrderAndTheLaterOfTwoEqualIds) {
    Seen<std::vector<db::TenantData>> watched;
    auto watch = dao.watch(nullptr, watched.sink());
    ASSERT_TRUE(watched.waitFor(1));
    // The id "a" occurs twice. The later row wins and takes the later position, so the list reads
    // b, then A2.
    await(dao.replaceAll({tenantRow("a", "A"), tenantRow("b", "B"), tenantRow("a", "A2")}));
    const auto rows = await(dao.list());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].tenantId, QStringLiteral("b"));
    EXPECT_EQ(rows[1].companyNameEn, QStringLiteral("A2"));
    EXPECT_EQ(rows[1].permissionJson, QStringLiteral("[]"));
    ASSERT_TRUE(watched.waitFor(2));
    EXPECT_EQ(watched.last().size(), 2u);

    auto invalid = tenantRow("c", "C");
    // An empty Value marks the column as absent, which makes the insert fail on a required column.
    // The row before it is valid, so the check below shows that neither it nor the removal of the
    // old tenants survives the failure.
    invalid.logoSquarePath = db::Value<QString>();
    EXPECT_THROW(await(dao.replaceAll({tenantRow("c", "C"), invalid})), db::DatabaseError);
    EXPECT_EQ(await(dao.list()).size(), 2u) << "the old tenants stay";

    await(dao.replaceAll({}));
    EXPECT_TRUE(await(dao.list()).empty());
    EXPECT_EQ(await(dao.clearAll()), 0);
}

TEST_F(TenantDaoTest, MutableFieldsRewriteTheServerColumnsOnly) {
    // Fills columns on both sides of the split: role and location are expected to be overwritten,
    // while solutions, function type and the device columns must come through unchanged.
    auto row = tenantRow("acme", "Old");
    row.solutionsJson = QStringLiteral(R"([{"id":1,"name":{}}])");
    row.functionTypeJson = QStringLiteral(R"({"key":"k"})");
    row.locationJson = QStringLiteral(R"({"id":1})");
    row.role = QStringLiteral("manager");
    row.isUserDevice = true;
    row.deviceName = QStringLiteral("Till 1");
    await(dao.replaceAll({row}));
    // Separates the time of the update from that of the insert, so updatedAt can match the clock
    // only if the update wrote it.
    clock.advance(30s);

    EXPECT_EQ(await(dao.updateMutableFields(entity())), 1);
    // The local variable hides the fixture method of the same name, so later calls in this test
    // need this-> too.
    const auto stored = this->stored();
    EXPECT_EQ(stored.companyNameEn, QStringLiteral("Acme"));
    EXPECT_EQ(stored.userJson, QStringLiteral(R"({"user_id":7})"));
    // The row held "manager" and a location before. The entity has neither, so both columns become
    // null instead of keeping their old values.
    EXPECT_EQ(stored.role, std::nullopt);
    EXPECT_EQ(stored.employeId, std::nullopt);
    EXPECT_EQ(stored.locationJson, std::nullopt);
    EXPECT_EQ(stored.permissionJson, QStringLiteral(R"(["orders.view","pos.sell"])"));
    EXPECT_EQ(stored.departmentsJson, QStringLiteral(R"([{"id":3,"name":"Sales","is_leader":true},{"id":4,"name":"Ops","is_leader":false}])"));
    EXPECT_EQ(stored.solutionsJson, QStringLiteral(R"([{"id":1,"name":{}}])"));
    EXPECT_EQ(stored.functionTypeJson, QStringLiteral(R"({"key":"k"})"));
    EXPECT_TRUE(stored.isUserDevice);
    EXPECT_EQ(stored.deviceName, QStringLiteral("Till 1"));
    EXPECT_EQ(stored.updatedAt, clock.now());

    auto located = entity();
    located.location = fullLocation();
    located.employeId = QStringLiteral("E-9");
    await(dao.updateMutableFields(located));
    const auto json = QJsonDocument::fromJson(this->stored().locationJson->toUtf8()).object();
    // Every location field is written even when it is null, so a stored location has 14 keys.
    EXPECT_EQ(json.size(), 14);
    EXPECT_EQ(this->stored().userJson, QStringLiteral(R"({"user_id":7,"employee_id_number":"E-9"})"));

    // An id without a row is no error: the update matches nothing and returns 0.
    auto unknown = entity();
    unknown.id = QStringLiteral("nobody");
    EXPECT_EQ(await(dao.updateMutableFields(unknown)), 0);
}

TEST_F(TenantDaoTest, AccessProfileWritesItsFourColumns) {
    auto row = tenantRow("acme", "Acme");
    row.functionTypeJson = QStringLiteral(R"({"key":"k"})");
    await(dao.replaceAll({row}));
    clock.advance(5s);
    // Empty lists are stored as "[]", whereas a missing function type sets its column to null and
    // so removes the earlier value. The company name lies outside the four columns and stays.
    EXPECT_EQ(await(dao.updateAccessProfile("acme", {}, {}, std::nullopt)), 1);
    auto stored = this->stored();
    EXPECT_EQ(stored.permissionJson, QStringLiteral("[]"));
    EXPECT_EQ(stored.solutionsJson, QStringLiteral("[]"));
    EXPECT_EQ(stored.functionTypeJson, std::nullopt);
    EXPECT_EQ(stored.updatedAt, clock.now());
    EXPECT_EQ(stored.companyNameEn, QStringLiteral("Acme"));

    FunctionTypeOption functionType;
    functionType.key = QStringLiteral("food");
    await(dao.updateAccessProfile("acme", {"a", "b"}, {{1, {}}}, functionType));
    stored = this->stored();
    EXPECT_EQ(stored.permissionJson, QStringLiteral(R"(["a","b"])"));
    EXPECT_EQ(stored.solutionsJson, QStringLiteral(R"([{"id":1,"name":{}}])"));
    // Compares just the beginning, since the full shape of the features object is covered by the
    // JSON test.
    EXPECT_TRUE(stored.functionTypeJson->startsWith(QStringLiteral(R"({"key":"food","label":{},"features":{)")));
    EXPECT_EQ(await(dao.updateAccessProfile("nobody", {}, {}, std::nullopt)), 0);
}

}  // namespace
