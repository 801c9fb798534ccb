/*
 * Checks the location feature from the decoding of its JSON up to the requests its use cases send.
 * The model tests feed literal JSON or entities to the decoders, and one of them carries a bind
 * answer on into a database file and back. The request tests share a signed-in LocationWorld with
 * a loopback HTTP server: they script an answer, await a use case or a repository call, then
 * inspect both the result and the request the server recorded. An answer has to be scripted before
 * the call that is to receive it.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>
#include <SQLiteCpp/Statement.h>

#include "core/helpers/json_read.h"
#include "core/networking/guarded_answer.h"
#include "core/networking/rest_exceptions.h"
#include "features/location/data/models/location_set_response.h"
#include "features/location/location_world.h"
#include "support/session_fixture.h"

using namespace location_test;
using test_support::await;

namespace {

// Decodes a body for checks on single values. QJsonObject does not keep the order in which keys
// were written, so checks on the order compare the raw text instead.
QJsonObject decodeOrder(const OrderedJsonObject& body) { return parse(body.toJson()); }

TEST(LocationModelsTest, DecodeLenientlyAndRefuseWhatIsMissing) {
    // An id sent as text is read as a number, and a missing code is accepted as absent.
    const auto noCode = location_models::Location::fromJson(parse(R"({"id":"3","name":{"en":"Main"}})"));
    EXPECT_EQ(noCode.id, 3);
    EXPECT_EQ(noCode.code, std::nullopt);
    // The name is required, unlike the code: without it the decoder throws and does not hand out a
    // nameless location.
    EXPECT_THROW(location_models::Location::fromJson(parse(R"({"id":3,"code":"X"})")), JsonReadError);
    EXPECT_THROW(LocationResponse::fromJson(parse(R"({"status":"ok","message":{},"pagination":{}})")), JsonReadError);

    const DeviceModel device = DeviceModel::fromJson(parse(
        R"({"id":9,"device_id":"d","device_name":"Till","version":"1.0","location_id":7,"location_name":{"en":"B"}})"));
    // The wire sends the location id as a number here, but the device model keeps it as text.
    EXPECT_EQ(device.locationId, "7");
    const Device entity = toEntity(device);
    EXPECT_EQ(entity.deviceName, "Till");
    EXPECT_EQ(entity.locationName.value("en").toString(), "B");
    EXPECT_EQ(DeviceModel::fromJson(device.toJson()), device);

    // For the rename answer a missing field and a null one both read as empty text, while a value
    // of the wrong type is still refused.
    const RenameDeviceResponse empty = RenameDeviceResponse::fromJson(QJsonObject{});
    EXPECT_TRUE(empty.deviceName.isEmpty() && empty.deviceId.isEmpty() && empty.message.isEmpty());
    EXPECT_EQ(RenameDeviceResponse::fromJson(parse(R"({"device_name":null,"message":null})")), empty);
    EXPECT_THROW(RenameDeviceResponse::fromJson(parse(R"({"device_name":12})")), JsonReadError);
    EXPECT_THROW(RenameDeviceResponse::fromJson(parse(R"({"message":["x"]})")), JsonReadError);

    const LocationSetResponse bound = LocationSetResponse::fromJson(parse(bindAnswer(4, "tok-SECRET")));
    EXPECT_EQ(bound.location.id, 4);
    EXPECT_EQ(bound.deviceId, "dev-42");
    // describe() must not carry the token, so a description can be printed without giving it away.
    EXPECT_FALSE(bound.describe().contains("tok-SECRET"));
    // Equality covers the whole answer, so writing it out and reading it again has to bring back
    // each compared field.
    EXPECT_EQ(LocationSetResponse::fromJson(bound.toJson()), bound);
}

// The bind answer's location decodes straight into the stored entity: kept in a real database
// file in the format stored rows already have, and read back whole after a reopen.
TEST(LocationModelsTest, TheBindAnswersLocationIsStoredAndReadBackInTheStoredRowsFormat) {
    // The wire is loosely typed: ids come as text or as numbers, the active flag as 1, and absent
    // values as null. The expected entity below shows what each turns into, for example "9"
    // becomes 9 and 1 becomes true.
    const QJsonObject wire{{"id", "12"},         {"name_ar", "فرع"},        {"name_en", "Main"}, {"store_code", "S-1"},
                           {"telephone", "0551"}, {"city_id", 3},           {"latitude", 24.5},  {"longitude", QJsonValue()},
                           {"district_id", "9"}, {"street_id", QJsonValue()}, {"is_active", 1},  {"type", "branch"},
                           {"code", "M1"},       {"address_text", "Olaya"}};
    const QJsonObject answer{{"user", QJsonObject{{"id", 7}, {"name", "Sara"}, {"email", "s@x.io"}, {"phone_number", QJsonValue()}}},
                             {"location", wire},
                             {"token", "loc-token"},
                             {"message", QJsonObject{{"en", "ok"}, {"ar", "تم"}}},
                             {"device_name", "Till"},
                             {"device_id", "dev-1"}};
    const LocationEntity location = LocationSetResponse::fromJson(answer).location;
    // Longitude and street id are left unset because the answer has null for them, and null has to
    // decode to absence and not to 0.
    LocationEntity expected;
    expected.id = 12;
    expected.nameAr = QStringLiteral("فرع");
    expected.nameEn = QStringLiteral("Main");
    expected.storeCode = QStringLiteral("S-1");
    expected.telephone = QStringLiteral("0551");
    expected.cityId = 3;
    expected.latitude = 24.5;
    expected.districtId = 9;
    expected.isActive = true;
    expected.type = QStringLiteral("branch");
    expected.code = QStringLiteral("M1");
    expected.addressText = QStringLiteral("Olaya");
    EXPECT_EQ(location, expected);
    // The stored format has its own mapper, separate from the one that reads the wire, and it must
    // give back an equal entity.
    EXPECT_EQ(SignInLocationMapper::fromJson(SignInLocationMapper::toJson(location)), location);

    test_support::SessionFixture f;
    TenantEntity tenant;
    tenant.domain = QStringLiteral("acme.example");
    tenant.id = QStringLiteral("acme");
    tenant.companyNameAr = QStringLiteral("أ");
    tenant.companyNameEn = QStringLiteral("Acme");
    tenant.companyDomain = QStringLiteral("acme");
    tenant.secondaryColor = tenant.primaryColor = tenant.gradientStartColor = tenant.gradientEndColor = QStringLiteral("#000");
    tenant.logoSquarePath = QStringLiteral("logo");
    tenant.location = location;
    test_support::await(f.source->persistLocationBinding(QStringLiteral("dev-1"), QStringLiteral("Till"), true, location, tenant,
                                                         UserInfo{7, QStringLiteral("Sara"), QStringLiteral("s@x.io"), {}}));
    test_support::await(f.prefs->locationToken().set(QStringLiteral("loc-token")));
    // A separate read-only connection looks at the row itself, so the check does not depend on the
    // code that wrote it.
    const auto raw = f.database.openRaw(SQLite::OPEN_READONLY);
    SQLite::Statement stored(*raw, "SELECT location_json FROM tenant");
    // The statement has to be stepped onto its first row before a column can be read.
    ASSERT_TRUE(stored.executeStep());
    // Compared as exact text, which pins the key names, their order and the nulls that are written
    // out for absent values. Rows already stored have this shape, so a change here would also have
    // to deal with them.
    EXPECT_EQ(QString::fromStdString(stored.getColumn(0).getString()),
              QStringLiteral("{\"id\":12,\"nameAr\":\"فرع\",\"nameEn\":\"Main\",\"storeCode\":\"S-1\",\"telephone\":\"0551\","
                             "\"cityId\":3,\"latitude\":24.5,\"longitude\":null,\"districtId\":9,\"streetId\":null,"
                             "\"isActive\":true,\"type\":\"branch\",\"code\":\"M1\",\"addressText\":\"Olaya\"}"));
    f.database.reopen();
    // Reads through a source made after the reopening, so the snapshot comes from the file and not
    // from something kept in memory by the writes above.
    f.makeSource();
    const auto snapshot = test_support::await(f.source->readSnapshot());
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->location, expected);
}

TEST(LocationModelsTest, TheNameIsAvailableOnlyForSuccessInAnyCase) {
    // Letter case is ignored but spaces are not trimmed, so "SUCCESS" passes while " success" does
    // not.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"success", true}, {"SUCCESS", true}, {"Success", true}, {"", false}, {" success", false}, {"success ", false},
        {"failed", false}};
    for (const auto& [status, available] : cases) {
        CheckDeviceNameResponse response;
        response.status = QString::fromUtf8(status);
        EXPECT_EQ(response.isAvailable(), available) << status;
    }
}

TEST(LocationModelsTest, LocalizedNamesFallBackToEnglishThenEmpty) {
    const SelectLocationEntity english{1, {{"en", "Main"}}, std::nullopt};
    // There is no Arabic name, so the English one is given.
    EXPECT_EQ(english.getLocalizedName("ar"), "Main");
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the macro's arguments at the commas inside them.
    EXPECT_EQ((SelectLocationEntity{1, {{"en", "Main"}, {"ar", "الرئيسي"}}, {}}).getLocalizedName("ar"), "الرئيسي");
    // With no names at all the result is empty text and not an error.
    EXPECT_EQ((SelectLocationEntity{1, {}, {}}).getLocalizedName("ar"), "");
    EXPECT_EQ(SelectLocationEntity::fromJson(english.toJson()), english);
    // Equal entities must hash alike, or a hash container would not find one by the other.
    EXPECT_EQ(qHash(english), qHash(SelectLocationEntity{1, {{"en", "Main"}}, std::nullopt}));
}

TEST(LocationParamsTest, TheBindBodyKeepsItsOrderAndHidesItsTokens) {
    // The two parameter sets differ in the third value. With true the body names the tenant and
    // has no device id; with false it carries the device id and the location token and leaves out
    // the tenant. The admin token does not show up in the body.
    SetLocationParams fresh{"acme", 4, true, "Front Desk", std::nullopt, std::nullopt, QStringLiteral("admin-SECRET")};
    // Compared as raw text because the order of the keys is part of what is checked.
    EXPECT_EQ(fresh.toJson("2.1.0").toJson(), R"({"id":4,"version":"2.1.0","device_name":"Front Desk","tenant":"acme"})");
    SetLocationParams known{"acme", 4, false, "Front Desk", QStringLiteral("dev-1"), QStringLiteral("loc-SECRET"), {}};
    EXPECT_EQ(known.toJson("2.1.0").toJson(),
              R"({"id":4,"version":"2.1.0","device_name":"Front Desk","device_id":"dev-1","token":"loc-SECRET"})");
    known.token.reset();
    // QJsonObject gives Undefined for a missing key, and isNull() is false for that, so this
    // proves that the token key is still sent, with null as its value.
    EXPECT_TRUE(decodeOrder(known.toJson()).value("token").isNull());
    EXPECT_EQ(SetLocationParams::applicationVersion(), QStringLiteral(VANTO_VERSION));

    // Equality is over tenant, location and device id only.
    SetLocationParams renamed = known;
    renamed.deviceName = "Other";
    // The device name differs and the two still count as equal, so equality cannot be used to
    // notice a rename.
    EXPECT_EQ(renamed, known);

    // The token was reset above and is put back so that the description has something to hide.
    known.token = QStringLiteral("loc-SECRET");
    for (const QString& text : {fresh.describe(), known.describe(),
                                CheckDeviceNameParams{4, "Till", "acme", QStringLiteral("admin-SECRET")}.describe()})
        EXPECT_FALSE(text.contains("SECRET")) << text.toStdString();
    // The space is sent as %20 and not as a plus sign. The tenant is not part of the query either.
    EXPECT_EQ(encodeQuery(CheckDeviceNameParams{4, "Front Desk", "acme", {}}.toQuery()), "location_id=4&device_name=Front%20Desk");
}

class LocationRequestsTest : public ::testing::Test {
protected:
    // Runs before each test of this fixture, so each one starts signed in with a world of its own.
    void SetUp() override { w.signIn(); }

    // Splits the query into its items, for checks that should not depend on their order.
    static QUrlQuery queryOf(const LoopbackHttpServer::Request& request) { return QUrlQuery(request.query); }

    LocationWorld w;
};

TEST_F(LocationRequestsTest, TheListAsksTheFirstPageWithTheTenantAloneInItsBody) {
    // on() leaves an answer standing for the path, while onNext() below puts one in front of it
    // for a single request.
    w.world.server.on("GET", "/api/location-list", answer(200, locationsPage(1, 15, 40, 1, true)));
    GetLocationListUseCase list(w.repository);
    const auto page = await(list(PageRequest::first(), QStringLiteral("acme")));
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->items.size(), 15);
    EXPECT_EQ(page->items.front().getLocalizedName("en"), "Branch 1");
    EXPECT_TRUE(page->meta.hasMore);
    const auto request = w.requestsTo("/api/location-list").back();
    // Compared as text, so the order of the parameters and the page size of 15 are both fixed.
    EXPECT_EQ(request.query, "per_page=15&page=1");
    // This GET request carries a body, and the tenant is its one field.
    EXPECT_EQ(parse(request.body), (QJsonObject{{"tenant", "acme"}}));

    // A search is sent when not empty; a failure keeps the server's text with the filled icon.
    w.world.server.onNext("GET", "/api/location-list", answer(500, R"({"message":{"en":"Down","ar":"معطل"}})"));
    const auto failed = await(list(PageRequest::first(QStringLiteral("north")), QStringLiteral("acme")));
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().en, "Down");
    EXPECT_EQ(failed.error().icon, FailureIcons::error);
    EXPECT_EQ(queryOf(w.requestsTo("/api/location-list").back()).queryItemValue("search"), "north");

    // An item without a name is the server-error failure; the decoding error never leaves.
    w.world.server.onNext("GET", "/api/location-list",
                          answer(200, json(QJsonObject{{"status", "success"},
                                                       {"message", QJsonObject{}},
                                                       {"locations", QJsonArray{QJsonObject{{"id", 1}}}},
                                                       {"pagination", pagination(1, 1, false)}})));
    const auto undecodable = await(list(PageRequest::first(), QStringLiteral("acme")));
    ASSERT_FALSE(undecodable.has_value());
    // The whole failure is compared here, not just its texts.
    EXPECT_EQ(undecodable.error(), undecodableAnswerFailure());
}

// Each operation's malformed answers end as a Failure with the server-error text.
TEST_F(LocationRequestsTest, MalformedAnswersOfEveryOperationAreFailures) {
    using Call = std::function<QCoro::Task<std::optional<Failure>>()>;
    // Brings tasks with different result types down to one type, so that all operations fit in a
    // single table: a success becomes nullopt and a failure is copied out. The task is taken by
    // value because the coroutine may outlive the expression that made it.
    auto failureOf = [](auto task) -> QCoro::Task<std::optional<Failure>> {
        const auto result = co_await std::move(task);
        co_return result ? std::nullopt : std::optional(result.error());
    };
    const SetLocationParams bind{"acme", 4, true, "Front Desk", std::nullopt, std::nullopt, std::nullopt};
    struct Case {
        const char* name;
        QString method;
        QString path;
        QByteArray body;
        Call call;
    };
    // These lambdas capture the fixture and the locals above by reference and start no request
    // until the loop calls them.
    const Call listCall = [&] { return failureOf(w.repository->getLocationList(PageRequest::first(), "acme")); };
    const Call devicesCall = [&] { return failureOf(w.repository->getLocationDevices(PageRequest::first(), std::nullopt, 4, "acme")); };
    const Call bindCall = [&] { return failureOf(w.repository->setLocation(bind)); };
    const Call nameCall = [&] { return failureOf(w.repository->checkDeviceName(CheckDeviceNameParams{4, "Till", "acme", {}})); };
    const Call renameCall = [&] { return failureOf(w.repository->renameDevice(QStringLiteral("Till 2"))); };
    const std::vector<Case> cases = {
        {"a list answer", "GET", "/api/location-list", "[1]", listCall},
        {"locations that are no list", "GET", "/api/location-list", R"({"locations":{"id":1},"pagination":{}})", listCall},
        {"a location id that is no number", "GET", "/api/location-list",
         R"({"locations":[{"id":"three","name":{"en":"A"}}],"pagination":{}})", listCall},
        {"devices without their list", "GET", "/api/location-devices", R"({"pagination":{}})", devicesCall},
        {"a bind answer without its location", "POST", "/api/set-location", R"({"token":"t","message":{}})", bindCall},
        {"a text answer", "POST", "/api/check-device-name", "taken?", nameCall},
        {"a device name that is a number", "POST", "/api/device-name-change", R"({"device_name":12})", renameCall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The status is 200 throughout, so a failure can come from the body alone and not from the
        // status code.
        w.world.server.onNext(c.method, c.path, answer(200, c.body));
        // A decoding error that escaped as an exception would surface here, where a Failure is
        // expected.
        const std::optional<Failure> failure = await(c.call());
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->en, undecodableAnswerFailure().en);
        EXPECT_EQ(failure->ar, undecodableAnswerFailure().ar);
    }
}

TEST_F(LocationRequestsTest, EveryDevicesPageCarriesItsLocationAndTheAdminToken) {
    // The two answers are used in the order they are queued: the first page says there is more,
    // the second is the last.
    w.world.server.onNext("GET", "/api/location-devices", answer(200, devicesPage({"Till 1", "Till 2"}, 3, 1, true)));
    w.world.server.onNext("GET", "/api/location-devices", answer(200, devicesPage({"Till 3"}, 3, 2, false, 3)));
    GetDevicesUsecase devices(w.repository);
    const auto first = await(devices(PageRequest::first(), "acme", 7, QStringLiteral("admin-tok")));
    ASSERT_TRUE(first.has_value());
    // The second request is not built by hand but derived from the first page's items and meta,
    // the way a paged list would do it.
    PagedAsync<Device> list = PagedAsync<Device>::loaded(first->items, first->meta);
    const std::optional<PageRequest> next = list.resolveNext(PageMode::loadMore, 15);
    // The server's own link to the next page must be in use, otherwise the check on the location
    // id below would not test that path.
    ASSERT_TRUE(next && next->nextUrl);
    const auto second = await(devices(*next, "acme", 7, QStringLiteral("admin-tok")));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->items.front().deviceName, "Till 3");
    const auto sent = w.requestsTo("/api/location-devices");
    ASSERT_EQ(sent.size(), 2u);
    // Following the server's link must not lose what the first request carried, so the location
    // id, the admin token and the tenant are checked on both.
    for (const auto& request : sent) {
        EXPECT_EQ(queryOf(request).queryItemValue("location_id"), "7") << request.query.toStdString();
        EXPECT_EQ(request.header("Authorization"), "Bearer admin-tok");
        EXPECT_EQ(parse(request.body), (QJsonObject{{"tenant", "acme"}}));
    }
    EXPECT_EQ(queryOf(sent[1]).queryItemValue("page"), "2");
}

TEST_F(LocationRequestsTest, ANameCheckIsASuccessOrA422WithTheServersMessage) {
    CheckDeviceNameUseCase check(w.repository);
    w.world.server.onNext("GET", "/api/check-device-name",
                          answer(200, R"({"status":"SUCCESS","message":{"en":"Free","ar":"متاح"}})"));
    const auto free = await(check(CheckDeviceNameParams{7, "Till", "acme", {}}));
    ASSERT_TRUE(free.has_value());
    EXPECT_EQ(free->message.value("en").toString(), "Free");
    const auto request = w.requestsTo("/api/check-device-name").back();
    EXPECT_EQ(request.query, "location_id=7&device_name=Till");
    EXPECT_EQ(parse(request.body), (QJsonObject{{"tenant", "acme"}}));

    // The server answers 200 here as well. It is the status text in the body that turns the answer
    // into a failure with code 422.
    w.world.server.onNext("GET", "/api/check-device-name", answer(200, R"({"status":"error","message":{"en":"Taken"}})"));
    const auto taken = await(check(CheckDeviceNameParams{7, "Till", "acme", {}}));
    ASSERT_FALSE(taken.has_value());
    EXPECT_EQ(taken.error().statusCode, 422);
    EXPECT_EQ(taken.error().en, "Taken");
    // The missing Arabic text stays empty and is not filled from the English one.
    EXPECT_EQ(taken.error().ar, "");
    EXPECT_EQ(taken.error().icon, FailureIcons::errorOutlined);
}

TEST_F(LocationRequestsTest, TheRenameAlwaysUsesTheLocationTokenAndReReadsTokensOnlyAfterASuccess) {
    RenameDeviceUseCase rename(w.repository);
    // No location token yet: no Authorization header at all, whatever the user token.
    w.world.server.onNext("POST", "/api/device-name-change", answer(200, R"({"device_name":"Till 9","device_id":"d9"})"));
    const auto renamed = await(rename(QStringLiteral("Till 9")));
    ASSERT_TRUE(renamed.has_value());
    EXPECT_EQ(renamed->deviceName, "Till 9");
    auto request = w.requestsTo("/api/device-name-change").back();
    EXPECT_EQ(request.header("Authorization"), "");
    // With no location bound the id is sent as empty text and not left out.
    EXPECT_EQ(parse(request.body), (QJsonObject{{"device_name", "Till 9"}, {"tenant", "acme"}, {"location_id", ""}}));

    // A stored token reaches the manager only through the re-read after a success.
    await(w.world.store.prefs->locationToken().set(QStringLiteral("loc-stored")));
    w.world.server.onNext("POST", "/api/device-name-change", answer(500, R"({"message":{"en":"No"}})"));
    EXPECT_FALSE(await(rename(QStringLiteral("X"))).has_value());
    // The token is in the preferences by now, but the failed call did not trigger the re-read, so
    // the HTTP side still has none.
    EXPECT_EQ(w.world.http->locationToken(), std::nullopt);
    // An empty object is a valid rename answer, as its fields may all be missing, so this counts
    // as a success.
    w.world.server.onNext("POST", "/api/device-name-change", answer(200, R"({})"));
    EXPECT_TRUE(await(rename(QStringLiteral("X"))).has_value());
    EXPECT_EQ(w.world.http->locationToken(), QStringLiteral("loc-stored"));
    // The re-read happens after an answer has come in, so one more request is needed to see the
    // token in a header.
    w.world.server.onNext("POST", "/api/device-name-change", answer(200, R"({})"));
    await(rename(QStringLiteral("Y")));
    EXPECT_EQ(w.requestsTo("/api/device-name-change").back().header("Authorization"), "Bearer loc-stored");
}

TEST_F(LocationRequestsTest, TheBindSendsItsBodyWithTheAdminTokenOrTheDeviceModesToken) {
    SetLocationUseCase bind(w.repository);
    // A standing answer that serves both successful binds.
    w.world.server.on("POST", "/api/set-location", answer(200, bindAnswer(4, "loc-new")));
    const auto withAdmin =
        await(bind(SetLocationParams{"acme", 4, true, "Front Desk", std::nullopt, std::nullopt, QStringLiteral("admin-tok")}));
    ASSERT_TRUE(withAdmin.has_value());
    auto request = w.requestsTo("/api/set-location").back();
    EXPECT_EQ(request.header("Authorization"), "Bearer admin-tok");
    // The admin token travels in the header and is absent from the body. The tenant is there
    // because the third parameter is true.
    EXPECT_EQ(parse(request.body),
              (QJsonObject{{"id", 4}, {"version", SetLocationParams::applicationVersion()}, {"device_name", "Front Desk"},
                           {"tenant", "acme"}}));

    w.world.http->setUserToken(QStringLiteral("user-tok"));
    // No admin token is given this time, so the request falls back to the token the HTTP side
    // holds, here the user token set just above.
    await(bind(SetLocationParams{"acme", 4, true, "Front Desk", std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(w.requestsTo("/api/set-location").back().header("Authorization"), "Bearer user-tok");

    // Used for the next request ahead of the standing answer, which would otherwise let this bind
    // succeed.
    w.world.server.onNext("POST", "/api/set-location", answer(422, R"({"message":{"en":"Nope","ar":"لا"}})"));
    const auto refused = await(bind(SetLocationParams{"acme", 4, true, "Front Desk", {}, {}, {}}));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().ar, "لا");
    // A 422 carries the outlined icon, whereas the 500 in the list test has the filled one.
    EXPECT_EQ(refused.error().icon, FailureIcons::errorOutlined);
}

}  // namespace
