/*
 * Checks the steps that turn a call into a request and an answer into an error, without sending
 * anything. On the way out chooseToken picks the bearer token, BaseUrlResolver builds the address
 * and prepare fills the body from the session snapshot. On the way back AuthInterceptor handles a
 * 401, toRestException maps transport errors, failureFromException gives them an icon and a text,
 * and ApiResponse reads the message of an answer. Messages come as one text or as an en/ar pair,
 * and several tests settle what happens when one part is missing.
 */
#include "core/auth/auth_failure_stream.h"
#include "core/helpers/json_read.h"
#include "core/networking/failure_from_exception.h"
#include "core/networking/api_response.h"
#include "core/networking/auth_interceptor.h"
#include "core/helpers/failure.h"
#include "core/networking/token_choice.h"
#include "rest_test_fixture.h"

namespace {

// Token and source are separate results: a source can be chosen although it holds no token.
struct TokenCase {
    const char* name;
    RequestExtra extra;
    TokenState state;
    std::optional<QString> token;
    TokenSource source;
};

TEST(TokenChoiceTest, TheFirstMatchingRuleWins) {
    const TokenState both{"U", "L", DeviceMode::locationPersonal};
    // In extra, the first flag asks for the location token, the second for the user token and the
    // third for the token given beside them. That given token wins if its flag is set, even when
    // empty; then comes an explicit request, then the device mode. An explicit request for a
    // missing location token does not fall back to the user's. By mode, a store holding U and L
    // sends L, and one holding just U sends U.
    const TokenCase cases[] = {
        {"pat with token", {false, true, true, "P", {}, {}}, both, "P", TokenSource::pat},
        {"pat with empty token", {false, false, true, "", {}, {}}, both, "", TokenSource::pat},
        {"pat without token falls through", {false, false, true, std::nullopt, {}, {}}, both, "U", TokenSource::user},
        {"token without pat ignored", {false, false, false, "P", {}, {}}, both, "U", TokenSource::user},
        {"location asked", {true, false, false, {}, {}, {}}, both, "L", TokenSource::location},
        {"location asked, none held", {true, false, false, {}, {}, {}}, {"U", {}, DeviceMode::personal}, {},
         TokenSource::location},
        {"user asked on store", {false, true, false, {}, {}, {}}, {"U", "L", DeviceMode::store}, "U", TokenSource::user},
        {"store prefers location", {}, {"U", "L", DeviceMode::store}, "L", TokenSource::location},
        {"store with only user", {}, {"U", {}, DeviceMode::store}, "U", TokenSource::user},
        {"store with none", {}, {{}, {}, DeviceMode::store}, {}, TokenSource::none},
        {"locationPersonal sends user", {}, both, "U", TokenSource::user},
        {"unclaimed without token", {}, {{}, "L", DeviceMode::unClaimed}, {}, TokenSource::none},
    };
    for (const auto& c : cases) {
        const TokenChoice choice = chooseToken(c.extra, c.state);
        EXPECT_EQ(choice.token, c.token) << c.name;
        EXPECT_EQ(choice.source, c.source) << c.name;
    }
}

TEST(BaseUrlResolverTest, JoinsWithExactlyOneSlashAndPicksTheTenantInOrder) {
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->activeTenant = TenantEntity{};
    snapshot->activeTenant->id = QStringLiteral("active");
    const auto source = std::make_shared<FunctionSnapshotSource>(AppSessionSnapshotPtr(snapshot));

    const BaseUrlResolver slash(source, QStringLiteral("https://central.test/"), QStringLiteral("host.test"));
    // Central calls take no tenant from the snapshot, though one is active. A slash on both sides
    // or on neither still gives one slash.
    EXPECT_EQ(slash.resolve({}, true, "api/x", {}), "https://central.test/api/x");
    EXPECT_EQ(slash.resolve({}, true, "/api/x", {}), "https://central.test/api/x");
    const BaseUrlResolver plain(source, QStringLiteral("https://central.test"), QStringLiteral("host.test"));
    EXPECT_EQ(plain.resolve({}, true, "/api/x", {}), "https://central.test/api/x");
    EXPECT_EQ(plain.resolve({}, true, "api/x?a=1", {}), "https://central.test/api/x?a=1");

    // The tenant is the first non-empty one of override, body and active tenant: over, then body,
    // then active, since an empty text counts as absent.
    EXPECT_EQ(plain.resolve({}, false, "api/x", QStringLiteral("over")), "https://over.host.test/api/x");
    EXPECT_EQ(plain.resolve(QJsonObject{{"tenant", "body"}}, false, "api/x", QString()), "https://body.host.test/api/x");
    EXPECT_EQ(plain.resolve(QJsonObject{{"tenant", ""}}, false, "api/x", QString()), "https://active.host.test/api/x");
    // A path cannot move the call to another host.
    EXPECT_EQ(QUrl(plain.resolve({}, false, "//evil.test/x", {})).host(), "active.host.test");
}

TEST(BaseUrlResolverTest, TheTenantIsCheckedInTheFormTheRequestUses) {
    // Under a domain Qt shows in Unicode it decodes an "xn--" label and encodes it back:
    // "xn--vhvp" would go out as "xn--vhvpa", another tenant's host.
    const BaseUrlResolver resolver(nullptr, QStringLiteral("https://central.test"), QStringLiteral("Vanto.com"));
    struct Case {
        const char* tenant;
        const char* host;  // empty: refused before sending
    };
    // Accepted tenants are single labels of letters, digits and inner hyphens, with capitals
    // lowered. A dot, a hyphen at the end, a space or a non-ASCII letter is refused.
    const Case cases[] = {
        {"acme", "acme.vanto.com"},     {"Acme", "acme.vanto.com"}, {"ACME-2", "acme-2.vanto.com"},
        {"xn--vhvpa", "xn--vhvpa.vanto.com"}, {"xn--vhvp", ""},     {"acme.evil", ""},
        {"acme-", ""},                  {"ac me", ""},              {"Ä", ""},
    };
    for (const Case& c : cases) {
        const std::optional<QString> tenant = QString::fromUtf8(c.tenant);
        if (*c.host) {
            EXPECT_EQ(resolver.resolveUrl({}, false, "api/x", tenant, nullptr).host(QUrl::FullyEncoded), c.host) << c.tenant;
        } else {
            EXPECT_THROW(resolver.resolveUrl({}, false, "api/x", tenant, nullptr), BaseUrlStateError) << c.tenant;
        }
    }
}

TEST_F(RestFixture, BodiesGainTenantAndLocationWithoutChangingTheCallersMap) {
    const QJsonObject given{{"tenant", QJsonValue::Null}, {"name", "x"}};
    const QJsonObject before = given;
    auto prepared = [&](RestCallOptions options, const AppSessionSnapshot* snapshot) {
        return std::get<QJsonObject>(client_->prepare("POST", "api/op", options, snapshot).body);
    };

    RestCallOptions options;
    options.body = given;
    EXPECT_EQ(prepared(options, snapshot_.get()), (QJsonObject{{"tenant", "acme"}, {"location_id", 7}, {"name", "x"}}));
    EXPECT_EQ(given, before);

    // Values the caller did set are kept: tenant own and location 3 win over acme and 7.
    options.body = QJsonObject{{"tenant", "own"}, {"location_id", 3}};
    EXPECT_EQ(prepared(options, snapshot_.get()), (QJsonObject{{"tenant", "own"}, {"location_id", 3}}));

    // A call without a body still gets an object to carry the tenant.
    options.body = std::monostate{};
    options.injectLocationId = false;
    EXPECT_EQ(prepared(options, snapshot_.get()), (QJsonObject{{"tenant", "acme"}}));

    options.injectLocationId = true;
    // A session without a location sends an empty text, so the key is still there.
    const auto unbound = snapshotOf(QStringLiteral("acme"), std::nullopt);
    EXPECT_EQ(prepared(options, unbound.get()), (QJsonObject{{"tenant", "acme"}, {"location_id", ""}}));

    // An array has no place for tenant and location, so a tenant call throws. A central call adds
    // neither and takes the same array.
    options.body = QJsonValue(QJsonArray{1});
    EXPECT_THROW(client_->prepare("POST", "api/op", options, snapshot_.get()), RestBodyTypeError);
    options.isCentral = true;
    EXPECT_NO_THROW(client_->prepare("POST", "api/op", options, snapshot_.get()));
}

TEST(AuthInterceptorTest, A401CarriesTheServersMessageOrSessionExpired) {
    ManualClock clock;
    AuthFailureStream failures;
    AuthInterceptor interceptor([] { return TokenState{}; }, failures, clock);
    HttpRequest request;
    request.url = QUrl(QStringLiteral("https://acme.vanto.test/api/me"));

    HttpResponse textMessage{401, {}, QJsonObject{{"message", "Token revoked"}}, true, {}};
    auto error = interceptor.onResponse(request, textMessage);
    ASSERT_TRUE(error && error->cause);
    EXPECT_EQ(error->cause->message, (BilingualMessage{"Token revoked", "Token revoked"}));

    // Without a JSON object there is no message to show, so the fixed session text stands in and
    // error becomes an empty object. The status 401 is kept.
    HttpResponse noJson{401, {}, QJsonValue(QStringLiteral("<html>")), false, {}};
    error = interceptor.onResponse(request, noJson);
    ASSERT_TRUE(error && error->cause);
    EXPECT_EQ(error->cause->message, (BilingualMessage{"Session expired", "انتهت صلاحية الجلسة"}));
    EXPECT_EQ(error->cause->error, QJsonObject());
    EXPECT_EQ(error->cause->statusCode, 401);

    HttpResponse missing{0, {}, {}, true, {}};
    EXPECT_TRUE(interceptor.onResponse(request, missing));
}

TEST(RestExceptionTest, TextsAndMappingOfTransportKinds) {
    using K = HttpClientError::Kind;
    // Timeouts, a failed connection and an unknown error blame the connection; a bad certificate
    // and a cancelled call get the general text. All seven kinds become a ServerException without
    // a status code.
    const std::pair<K, QString> kinds[] = {
        {K::connectionTimeout, "Check your Internet Connection"}, {K::sendTimeout, "Check your Internet Connection"},
        {K::receiveTimeout, "Check your Internet Connection"},    {K::connectionError, "Check your Internet Connection"},
        {K::unknown, "Check your Internet Connection"},           {K::badCertificate, "Something Went Wrong!"},
        {K::cancel, "Something Went Wrong!"},
    };
    for (const auto& [kind, en] : kinds) {
        const auto e = toRestException(HttpClientError(kind, "x"));
        EXPECT_NE(dynamic_cast<const ServerException*>(e.get()), nullptr);
        EXPECT_EQ(e->message.en, en) << describe(kind).toStdString();
        EXPECT_EQ(e->statusCode, std::nullopt);
    }

    // In describe() the error map shows its keys with … in place of the values, so the text does
    // not repeat the server's data.
    const CustomBackendException custom({"a", "b"}, 422, QJsonObject{{"k", 1}});
    EXPECT_EQ(custom.describe(), "CustomBackendException(message: {en: a, ar: b},error: {k: …},statusCode: 422,)");
    const ServerException server({"a", "b"}, std::nullopt, "cause");
    EXPECT_EQ(server.describe(), "ServerException(message: {en: a, ar: b},statusCode: null,cause: cause)");
    EXPECT_EQ(WrongResponseTypeException({"a", "a"}, 5).describe(),
              "WrongResponseTypeException(message: {en: a, ar: a},statusCode: 5,)");
    EXPECT_EQ(ClientException({"a", "b"}).describe(), "ClientException(message: {en: a, ar: b},statusCode: null,cause: null)");

    // The icon follows the exception type: networkCheck for a ServerException, error for a
    // CustomBackendException. message(true) selects the Arabic text, here b.
    const Failure failure = failureFromException(server);
    EXPECT_EQ(failure.icon, FailureIcons::networkCheck);
    EXPECT_EQ(failure.message(true), "b");
    EXPECT_EQ(failure.describe(), "Failure(exception: " + server.describe() + ",message: )");
    EXPECT_EQ(failureFromException(custom).icon, FailureIcons::error);
}

TEST(BilingualMessageTest, ANullEntryReadsAsAbsentNeverAsTheTextNull) {
    const QJsonValue null(QJsonValue::Null);
    struct Case {
        const char* name;
        QJsonValue message;
        std::optional<BilingualMessage> bilingual;  // the 401 form
        BilingualMessage custom;                    // the error-body form
    };
    // The two readers treat a gap differently. With en null and ar A, the 401 form borrows and
    // gives A for both, while the error-body form gives an empty en and A. With both null the 401
    // form gives nothing at all, which lets the caller use its own text. A number is turned into
    // text first.
    const Case cases[] = {
        {"en null", QJsonObject{{"en", null}, {"ar", "A"}}, BilingualMessage{"A", "A"}, {"", "A"}},
        {"ar null", QJsonObject{{"en", "E"}, {"ar", null}}, BilingualMessage{"E", "E"}, {"E", ""}},
        {"both null", QJsonObject{{"en", null}, {"ar", null}}, std::nullopt, {"", ""}},
        {"both present", QJsonObject{{"en", "E"}, {"ar", "A"}}, BilingualMessage{"E", "A"}, {"E", "A"}},
        {"number entry", QJsonObject{{"en", 5}}, BilingualMessage{"5", "5"}, {"5", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BilingualMessage::fromMessageValue(c.message), c.bilingual) << c.name;
        EXPECT_EQ(customBackendMessage(c.message), c.custom) << c.name;
    }

    ManualClock clock;
    AuthFailureStream failures;
    AuthInterceptor interceptor([] { return TokenState{}; }, failures, clock);
    HttpRequest request;
    request.url = QUrl(QStringLiteral("https://acme.vanto.test/api/me"));
    HttpResponse nulls{401, {}, QJsonObject{{"message", QJsonObject{{"en", null}, {"ar", null}}}}, true, {}};
    const auto error = interceptor.onResponse(request, nulls);
    ASSERT_TRUE(error && error->cause);
    EXPECT_EQ(error->cause->message, (BilingualMessage{"Session expired", "انتهت صلاحية الجلسة"}));
}

TEST(ApiResponseTest, TheHookTurnsATextMessageIntoBothLanguages) {
    // After decoding, message is in each of these cases an object with en and ar, so readers need
    // no check for plain text. If the key is absent, both entries are null.
    EXPECT_EQ(ApiResponse::fromMap(QJsonObject{{"message", "Saved"}, {"id", 4}}).message,
              (QJsonObject{{"en", "Saved"}, {"ar", "Saved"}}));
    EXPECT_EQ(ApiResponse::fromMap(QJsonObject{{"message", QJsonObject{{"en", "E"}, {"ar", "A"}}}}).message,
              (QJsonObject{{"en", "E"}, {"ar", "A"}}));
    EXPECT_EQ(ApiResponse::fromMap(QJsonObject{}).message,
              (QJsonObject{{"en", QJsonValue::Null}, {"ar", QJsonValue::Null}}));
    EXPECT_THROW(ApiResponse::fromValue(QJsonArray{}), JsonReadError);
}

}  // namespace
