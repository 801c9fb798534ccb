/*
 * Drives the client end to end against a loopback HTTP server and checks both what arrives there
 * and what the caller gets back. Tests register an answer with server_.on before the call, run the
 * task to its end with ok or failureOf, then read lastRequest. Host names are mapped to local
 * ports through transport_, and time moves through clock_, so refused connections and timeouts can
 * be tested without waiting. Assertions on requestCount and traffic show that a refused call did
 * not reach the network. Tests that need another tenant replace snapshot_ before calling.
 */
#include <QSignalSpy>

#include "core/auth/auth_failure_stream.h"
#include "core/networking/http_delegate.h"
#include "rest_test_fixture.h"

namespace {

TEST_F(RestFixture, GetSendsTenantAndLocationInItsBodyWithTheFixedHeadersAndBearerToken) {
    manager_->setUserToken(QStringLiteral("user-token-1"));
    server_.on("GET", "/api/items", reply(200, R"({"ok":true})"));

    const HttpResponse response = ok(client_->get(QStringLiteral("api/items")));

    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.data.toObject().value("ok"), QJsonValue(true));
    const auto request = server_.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/api/items");
    // The GET carries a JSON body: tenant and location are injected there and not into the query.
    EXPECT_EQ(jsonOf(request.body), (QJsonObject{{"tenant", "acme"}, {"location_id", 7}}));
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_EQ(request.header("X-Requested-With"), "XMLHttpRequest");
    EXPECT_EQ(request.header("Authorization"), "Bearer user-token-1");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
}

TEST_F(RestFixture, FirstPageQueryAndCallerHeadersTravel) {
    server_.on("GET", "/api/list", reply());
    RestCallOptions options;
    // A list becomes one key per element, with [] appended and percent-encoded: new and ready give
    // status%5B%5D=new and status%5B%5D=ready. The keys stay in the given order.
    options.queryParams = {{"per_page", 15}, {"status", QJsonArray{"new", "ready"}}, {"page", 1}};
    options.headers = {{"Idempotency-Key", "k-1"}, {"Accept", "text/plain"}};
    ok(client_->get(QStringLiteral("/api/list"), options));

    const auto request = server_.lastRequest();
    EXPECT_EQ(request.query, "per_page=15&status%5B%5D=new&status%5B%5D=ready&page=1");
    EXPECT_EQ(request.header("Idempotency-Key"), "k-1");
    EXPECT_EQ(request.header("Accept"), "application/json");  // the fixed header wins
}

struct ErrorCase {
    const char* name;
    int status;
    QByteArray body;
    QByteArray contentType;
    bool custom;  // CustomBackendException, else ServerException
    QString en;
    QString ar;
    std::optional<int> statusCode;
};

class RestErrorTest : public RestFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(RestErrorTest, MapsTheAnswerToItsRestException) {
    const ErrorCase& c = GetParam();
    server_.on("POST", "/api/op", reply(c.status, c.body, c.contentType));

    const auto failure = failureOf(client_->post(QStringLiteral("api/op")));

    ASSERT_TRUE(failure) << c.name;
    std::shared_ptr<CustomBackendException> custom;
    std::shared_ptr<ServerException> serverError;
    // as() returns a raw pointer and stores the owner in the shared pointer beside it, so e stays
    // valid as long as custom and serverError do. Both branches are cast to the base because ?:
    // needs one common type.
    const RestClientException* e = c.custom ? static_cast<const RestClientException*>(as(failure, custom))
                                            : static_cast<const RestClientException*>(as(failure, serverError));
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_EQ(e->message.en, c.en) << c.name;
    EXPECT_EQ(e->message.ar, c.ar) << c.name;
    EXPECT_EQ(e->statusCode, c.statusCode) << c.name;
    if (c.custom) {
        EXPECT_EQ(e->error, jsonOf(c.body)) << c.name;
    }
}

const QString kServerEn = QStringLiteral("Something Went Wrong!");
const QString kServerAr = QStringLiteral("حدث خطأ ما !!");

// The deciding point is whether the body is a JSON object, not the status: 502 with HTML or with a
// list gives a ServerException with the general texts, 500 with {} gives a CustomBackendException.
// The empty object has no message, so en reads Unknown error and ar is blank. The status code is
// passed on in both kinds.
INSTANTIATE_TEST_SUITE_P(
    Answers, RestErrorTest,
    ::testing::Values(
        ErrorCase{"422 bilingual", 422, R"({"message":{"en":"Name taken","ar":"الاسم مستخدم"},"errors":{}})",
                  "application/json", true, "Name taken", "الاسم مستخدم", 422},
        ErrorCase{"500 text message", 500, R"({"message":"Oops"})", "application/json", true, "Oops", "Oops", 500},
        ErrorCase{"500 empty object", 500, "{}", "application/json", true, "Unknown error", "", 500},
        ErrorCase{"401 json", 401, R"({"message":"Unauthenticated."})", "application/json", true, "Unauthenticated.",
                  "Unauthenticated.", 401},
        ErrorCase{"502 text", 502, "<html>Bad Gateway</html>", "text/html", false, kServerEn, kServerAr, 502},
        ErrorCase{"502 list", 502, "[1,2]", "application/json", false, kServerEn, kServerAr, 502}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "422
        // bilingual" becomes 422_bilingual. The cast matters since std::isalnum is undefined for
        // negative char values.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(RestFixture, ASuccessWithoutAJsonBodyFailsOnlyWhereABodyIsDecoded) {
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        QByteArray contentType;
    };
    // Each body is served twice: once read raw, where the call succeeds, and once through
    // HttpDelegate, where it must be a JSON object. The large ones hold about 300 KB, for example
    // 150000 times two bytes.
    const Case cases[] = {
        {"204 empty", 204, "", "text/plain"},
        {"200 empty", 200, "", "application/json"},
        {"200 html", 200, "<html>hello</html>", "text/html"},
        {"200 truncated json", 200, R"({"data":[1,2)", "application/json"},
        {"201 list", 201, "[1,2]", "application/json"},
        // Large bodies are decoded on a worker, and in slices: the same failures.
        {"200 large html", 200, "<html>" + QByteArray(300 * 1024, 'h') + "</html>", "text/html"},
        {"200 large truncated json", 200, "{\"data\":[" + QByteArray("1,").repeated(150000) + "2", "application/json"},
        {"200 large list", 200, "[" + QByteArray("1,").repeated(150000) + "2]", "application/json"},
    };
    // fromMap accepts any object, so a failure cannot come from the model, only from the step
    // before it.
    struct Model {
        static Model fromMap(const QJsonObject&) { return {}; }
    };
    for (const Case& c : cases) {
        server_.on("POST", "/api/op", reply(c.status, c.body, c.contentType));
        const HttpResponse response = ok(client_->post(QStringLiteral("api/op")));
        EXPECT_EQ(response.statusCode, c.status) << c.name;

        // Wraps the delegate call in a task of the type failureOf takes. The lambda stays in scope
        // while the task runs, which keeps the captured this valid for the coroutine.
        auto decoded = [this]() -> QCoro::Task<HttpResponse> {
            co_await HttpDelegate::postRequest(QStringLiteral("api/op"), &Model::fromMap, client_);
            co_return HttpResponse{};
        };
        std::shared_ptr<ServerException> e;
        ASSERT_NE(as(failureOf(decoded()), e), nullptr) << c.name;
        EXPECT_EQ(e->message.en, kServerEn) << c.name;
        EXPECT_EQ(e->message.ar, kServerAr) << c.name;
        EXPECT_EQ(e->statusCode, c.status) << c.name;
    }
}

TEST_F(RestFixture, ATenantInCapitalsIsAddressedInLowerCaseAndSentAsGiven) {
    snapshot_ = snapshotOf(QStringLiteral("Acme"), 7);
    server_.on("GET", "/api/items", reply());
    ok(client_->get(QStringLiteral("api/items")));
    EXPECT_EQ(server_.requestCount(), 1);
    EXPECT_EQ(jsonOf(server_.lastRequest().body), (QJsonObject{{"tenant", "Acme"}, {"location_id", 7}}));
}

TEST_F(RestFixture, AnAnswerThatBreaksOffGivesTheServerErrorText) {
    // The header promises 5000 bytes but the body has 14, so the answer ends early. The call fails
    // although its status was 200, and with the server text, not the Internet one.
    server_.on("GET", "/api/big", reply(200, R"({"data":[1,2,3)", "application/json", {{"Content-Length", "5000"}}));

    std::shared_ptr<ServerException> e;
    ASSERT_NE(as(failureOf(client_->get(QStringLiteral("api/big"))), e), nullptr);
    EXPECT_EQ(e->message.en, kServerEn);
}

TEST_F(RestFixture, ARefusedConnectionGivesTheInternetText) {
    transport_->mapHost(TestTransport::tenantHost("acme"), closedPort());

    std::shared_ptr<ServerException> e;
    ASSERT_NE(as(failureOf(client_->get(QStringLiteral("api/items"))), e), nullptr);
    EXPECT_EQ(e->message.en, "Check your Internet Connection");
    EXPECT_EQ(e->message.ar, "تحقق من اتصال الإنترنت الخاص بك");
    EXPECT_EQ(e->statusCode, std::nullopt);
}

TEST_F(RestFixture, ASilentServerTimesOutAfterThirtySecondsWithTheInternetText) {
    auto silent = std::make_shared<test_support::AnswerHold>();
    server_.on("GET", "/api/slow", reply(200, "{}", "application/json", {}, silent));
    auto task = client_->get(QStringLiteral("api/slow"));
    // The clock may move only once the server holds the request; otherwise the time could pass
    // before the wait for an answer begins.
    ASSERT_TRUE(test_support::waitUntil([&] { return silent->holding() == 1; }));

    // The request's upload progress counts as activity: it has been heard before the time moves.
    ASSERT_TRUE(test_support::waitUntil([&] { return transport_->traffic().uploads > 0; }));

    // At 29 seconds the call is still open; one more makes 30 and ends it. Checking both sides
    // pins the limit.
    clock_.advance(std::chrono::seconds(29));
    EXPECT_FALSE(task.isReady());
    clock_.advance(std::chrono::seconds(1));

    const auto failure = failureOf(std::move(task));
    std::shared_ptr<ServerException> e;
    ASSERT_NE(as(failure, e), nullptr) << describeFailure(failure);
    EXPECT_EQ(e->message.en, "Check your Internet Connection");
    EXPECT_TRUE(test_support::waitUntil([&] { return silent->dropped() == 1; }));  // the client hung up
}

struct NoSendCase {
    const char* name;
    std::optional<QString> tenant;     // the active tenant
    std::optional<QString> override_;  // tenantOverride
    std::string message;
};

TEST_F(RestFixture, ACallWithoutAUsableTenantFailsBeforeSending) {
    // An empty override counts as absent, so with no active tenant the second case fails like the
    // first. In the third, the slash and question mark would end the host early and push the real
    // domain into the query, so such a text is refused as a tenant.
    const NoSendCase cases[] = {
        {"no tenant", std::nullopt, std::nullopt, BaseUrlResolver::kNoTenantMessage.toStdString()},
        {"empty override, no tenant", std::nullopt, QString(), BaseUrlResolver::kNoTenantMessage.toStdString()},
        {"host injection", QStringLiteral("evil.test/x?"), std::nullopt, BaseUrlResolver::kBadTenantMessage.toStdString()},
        {"override with dot", QStringLiteral("acme"), QStringLiteral("a.b"), BaseUrlResolver::kBadTenantMessage.toStdString()},
    };
    for (const auto& c : cases) {
        snapshot_ = snapshotOf(c.tenant, 7);
        RestCallOptions options;
        options.tenantOverride = c.override_;
        std::shared_ptr<BaseUrlStateError> e;
        ASSERT_NE(as(failureOf(client_->post(QStringLiteral("api/op"), options)), e), nullptr) << c.name;
        EXPECT_EQ(e->what(), c.message) << c.name;
    }
    EXPECT_EQ(transport_->traffic().started, 0);  // nothing was even handed to the network
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(RestFixture, AnAbsoluteUrlIsSentOnlyToTheSameOrigin) {
    manager_->setUserToken(QStringLiteral("user-token-1"));
    server_.on("GET", "/api/items", reply());
    // The first five differ from the tenant's origin in host, scheme or port; the fourth merely
    // has the tenant's host as a prefix. The last is no full address but starts with http, and it
    // is refused instead of being read as a relative path.
    const char* refused[] = {
        "https://evil.test/api/items",
        "http://acme.vanto.test/api/items",
        "https://acme.vanto.test:8443/api/items",
        "https://acme.vanto.test.evil.test/api/items",
        "https://other.vanto.test/api/items",
        "httpx",
    };
    for (const char* url : refused) {
        std::shared_ptr<ClientException> e;
        EXPECT_NE(as(failureOf(client_->get(QString::fromLatin1(url))), e), nullptr) << url;
        if (e) {
            EXPECT_EQ(e->message, RestClientHttp::kForeignAddress) << url;
        }
    }
    EXPECT_EQ(transport_->traffic().started, 0);  // nothing was even handed to the network
    EXPECT_EQ(server_.requestCount(), 0);

    // The same origin is accepted, and the call is then treated like a relative one: token, tenant
    // and location are added and its query is kept.
    ok(client_->get(QStringLiteral("https://acme.vanto.test/api/items?page=2")));
    const auto request = server_.lastRequest();
    EXPECT_EQ(request.query, "page=2");
    EXPECT_EQ(request.header("Authorization"), "Bearer user-token-1");
    EXPECT_EQ(jsonOf(request.body), (QJsonObject{{"tenant", "acme"}, {"location_id", 7}}));
}

TEST_F(RestFixture, RedirectsKeepAuthorizationOnlyOnTheSameOrigin) {
    LoopbackHttpServer other;
    transport_->mapHost(QStringLiteral("other.test"), other);
    manager_->setUserToken(QStringLiteral("user-token-1"));
    // The first redirect stays on the tenant's origin and keeps the bearer token. The second goes
    // to another host, which must not receive a token meant for this one.
    server_.on("GET", "/api/moved", reply(302, "", "text/plain", {{"Location", "/api/here"}}));
    server_.on("GET", "/api/here", reply());
    server_.on("GET", "/api/away", reply(307, "", "text/plain", {{"Location", "https://other.test/land"}}));
    other.on("GET", "/land", reply(200, R"({"landed":true})"));

    ok(client_->get(QStringLiteral("api/moved")));
    EXPECT_EQ(server_.lastRequest().path, "/api/here");
    EXPECT_EQ(server_.lastRequest().header("Authorization"), "Bearer user-token-1");

    const HttpResponse landed = ok(client_->get(QStringLiteral("api/away")));
    EXPECT_EQ(landed.data.toObject().value("landed"), QJsonValue(true));
    ASSERT_EQ(other.requestCount(), 1);
    EXPECT_FALSE(other.lastRequest().headers.contains("authorization"));

    // A 303 after a POST continues as a GET; a redirect from https to http is not followed.
    server_.on("POST", "/api/create", reply(303, "", "text/plain", {{"Location", "/api/here"}}));
    ok(client_->post(QStringLiteral("api/create")));
    EXPECT_EQ(server_.lastRequest().method, "GET");
    EXPECT_EQ(server_.lastRequest().path, "/api/here");
    server_.on("GET", "/api/down", reply(302, "", "text/plain", {{"Location", "http://acme.vanto.test/api/here"}}));
    // Counting from here shows that one request went out, the one answered with 302, and that its
    // target was not called. The caller gets a ServerException rather than the 302 itself.
    const int before = server_.requestCount();
    std::shared_ptr<ServerException> refused;
    EXPECT_NE(as(failureOf(client_->get(QStringLiteral("api/down"))), refused), nullptr);
    EXPECT_EQ(server_.requestCount(), before + 1);
}

TEST_F(RestFixture, StatusesUpTo399PassAndOthersFail) {
    for (int status : {200, 204, 302, 399}) {
        server_.on("GET", "/api/s", reply(status));
        EXPECT_FALSE(failureOf(client_->get(QStringLiteral("api/s")))) << status;
    }
    for (int status : {400, 404, 500}) {
        server_.on("GET", "/api/s", reply(status));
        std::shared_ptr<CustomBackendException> e;
        EXPECT_NE(as(failureOf(client_->get(QStringLiteral("api/s"))), e), nullptr) << status;
    }
}

TEST_F(RestFixture, A401IsPublishedOnceWithItsEndpointAndTokenBeforeTheCallFails) {
    manager_->setUserToken(QStringLiteral("user-token-1"));
    server_.on("GET", "/api/me", reply(401, R"({"message":"Unauthenticated."})"));
    // The spy has to be connected before the call, since a signal emitted earlier would not be
    // recorded.
    QSignalSpy spy(&authFailures_, &AuthFailureStream::failed);

    EXPECT_TRUE(failureOf(client_->get(QStringLiteral("api/me"))));

    ASSERT_EQ(spy.count(), 1);
    const auto failure = spy.at(0).at(0).value<UnauthorizedFailure>();
    EXPECT_EQ(failure.endpoint, "https://acme.vanto.test/api/me");
    EXPECT_EQ(failure.usedToken, TokenSource::user);
}

TEST_F(RestFixture, MultipartFormsGainTenantAndLocationOnce) {
    server_.on("POST", "/api/upload", reply());
    // The pattern also matches the end of a filename="…" entry, so the count is exact just for
    // names that no uploaded file has.
    auto countOf = [](const QByteArray& body, const QByteArray& name) {
        return body.count("name=\"" + name + "\"");
    };

    MultipartForm form;
    form.addField("note", "hello").addFile(MultipartFile{"photo", "p.jpg", "JPEGDATA", {}, "image/jpeg"});
    RestCallOptions plain;
    plain.body = form;
    ok(client_->post(QStringLiteral("api/upload"), plain));
    QByteArray body = server_.lastRequest().body;
    EXPECT_TRUE(server_.lastRequest().header("Content-Type").startsWith("multipart/form-data; boundary="));
    EXPECT_EQ(countOf(body, "tenant"), 1);
    // In a multipart part an empty line separates the headers from the value, so this checks name
    // and value together.
    EXPECT_TRUE(body.contains("name=\"tenant\"\r\n\r\nacme\r\n"));
    EXPECT_TRUE(body.contains("name=\"location_id\"\r\n\r\n7\r\n"));
    EXPECT_TRUE(body.contains("filename=\"p.jpg\""));
    EXPECT_TRUE(body.contains("JPEGDATA"));

    // A tenant field set by the caller suppresses the injected one. Were both sent, the server
    // would have to choose between other and acme.
    form.addField("tenant", "other");
    RestCallOptions withTenant;
    withTenant.body = form;
    ok(client_->post(QStringLiteral("api/upload"), withTenant));
    body = server_.lastRequest().body;
    EXPECT_EQ(countOf(body, "tenant"), 1);
    EXPECT_TRUE(body.contains("name=\"tenant\"\r\n\r\nother\r\n"));
}

TEST_F(RestFixture, CentralCallsSendTheBodyExactlyAsGiven) {
    server_.on("POST", "/api/auth/login", reply());
    // A central call does not belong to a tenant, so nothing is injected: no body stays no body,
    // and an object keeps just its own keys.
    RestCallOptions none;
    none.isCentral = true;
    ok(client_->post(QStringLiteral("api/auth/login"), none));
    EXPECT_TRUE(server_.lastRequest().body.isEmpty());

    RestCallOptions given;
    given.isCentral = true;
    given.body = QJsonObject{{"email", "a@b.c"}};
    ok(client_->post(QStringLiteral("api/auth/login"), given));
    EXPECT_EQ(jsonOf(server_.lastRequest().body), (QJsonObject{{"email", "a@b.c"}}));
}

}  // namespace
