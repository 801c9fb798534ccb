/*
 * Runs calls through the REST fixture to check that secrets stay out of every text the test
 * gathers, that HttpDelegate decodes objects and refuses an array, and that a large body decodes.
 * The first test joins stderr, log messages, failure descriptions and the snapshot's description
 * into one string and searches that. The others script an answer, await the call and compare the
 * decoded values.
 */
#include "support/stderr_capture.h"
#include <QSignalSpy>
#include <cstdio>
#include <unistd.h>

#include "core/auth/auth_failure_stream.h"
#include "core/env/env.h"
#include "core/networking/failure_from_exception.h"
#include "core/networking/api_response.h"
#include "core/helpers/failure.h"
#include "core/networking/http_delegate.h"
#include "core/services/logging/dev_log.h"
#include "core/services/logging/logger_logging.h"
#include "rest_test_fixture.h"

namespace {

// A missing name, or one that is not a string, becomes an empty string.
struct Model {
    QString name;
    static Model fromMap(const QJsonObject& json) { return Model{json.value("name").toString()}; }
};

TEST_F(RestFixture, NoTokenPasswordOrKeyReachesTracesLogsOrErrorTexts) {
    const QString token = QStringLiteral("tok-SECRET-4711");
    const QString pat = QStringLiteral("pat-SECRET-0815");
    const QString password = QStringLiteral("pw-SECRET-42");
    manager_->setUserToken(token);
    // The answer echoes the password, so an error text that quoted the response body would be
    // caught too.
    server_.on("POST", "/api/auth/login",
               reply(401, QStringLiteral(R"({"message":"bad","echo":"%1"})").arg(password).toUtf8()));
    server_.on("GET", "/api/admin", reply(500, "oops", "text/plain"));

    QStringList logged;
    // Both the message and the optional error text of a log entry are kept, as either could carry
    // a secret.
    auto connection = QObject::connect(&LoggerLogging::root(), &Logger::logs,
                                       [&logged](const LogMessage& m) { logged << m.message << m.error.value_or(""); });
    QStringList texts;
    auto failures = QObject::connect(&authFailures_, &AuthFailureStream::failed,
                                     [&texts](const UnauthorizedFailure& f) { texts << f.describe(); });
    // Tracing has to be on before the calls: with no traces written, finding no secret in them
    // would prove nothing.
    DevLog::enabled = true;
    StderrCapture capture;

    RestCallOptions login;
    login.isCentral = true;
    const QString qrKey = QString::fromLatin1(Env::qrKey());
    login.body = QJsonObject{{"email", "a@b.c"}, {"password", password}, {"key", qrKey}};
    const auto loginFailure = failureOf(client_->post(QStringLiteral("api/auth/login"), login));
    RestCallOptions admin;
    admin.usePAT = true;
    admin.accessToken = pat;
    const auto adminFailure = failureOf(client_->get(QStringLiteral("api/admin"), admin));

    texts << capture.finish();
    // The flag and the connections are undone before the first ASSERT, which leaves the test when
    // it fails. The lambdas refer to local lists and must not stay connected after that.
    DevLog::enabled = false;
    QObject::disconnect(connection);
    QObject::disconnect(failures);
    for (const auto& failure : {loginFailure, adminFailure}) {
        ASSERT_TRUE(failure);
        texts << QString::fromStdString(describeFailure(failure));
        try {
            std::rethrow_exception(failure);
        } catch (const RestClientException& e) {
            texts << failureFromException(e).describe();
        }
    }
    // The token is set on a copy, so the fixture's own snapshot stays as SetUp made it.
    auto snapshot = std::make_shared<AppSessionSnapshot>(*snapshot_);
    snapshot->locationToken = QStringLiteral("loc-SECRET-9");
    texts << snapshot->describe() << logged;

    // Shows that the PAT really went out, and in place of the user token set on the manager. Its
    // absence from the texts then means something.
    ASSERT_EQ(server_.lastRequest().header("Authorization"), "Bearer " + pat);
    const QString all = texts.join(u'\n');
    EXPECT_TRUE(all.contains("[http] badResponse POST https://central.vanto.test/api/auth/login"));  // traces written
    for (const QString& secret : {token, pat, password, qrKey, QStringLiteral("loc-SECRET-9")})
        EXPECT_FALSE(all.contains(secret)) << secret.toStdString() << " leaked in:\n" << all.toStdString();
}

TEST_F(RestFixture, TheDelegateDecodesObjectsAndReportsOtherAnswersAsServerErrors) {
    server_.on("GET", "/api/item", reply(200, R"({"name":"Tea"})"));
    server_.on("POST", "/api/save", reply(200, R"({"message":"Saved"})"));
    server_.on("GET", "/api/list", reply(200, "[1,2]"));

    // ok accepts only a task of HttpResponse, so the coroutine ends with an empty one. Its checks
    // are EXPECTs because ASSERT uses a plain return, which a coroutine does not allow.
    auto get = [this]() -> QCoro::Task<HttpResponse> {
        const Model model = co_await HttpDelegate::getRequest(QStringLiteral("api/item"), &Model::fromMap, client_);
        EXPECT_EQ(model.name, "Tea");
        const ApiResponse saved = co_await HttpDelegate::postRequest(QStringLiteral("api/save"), &ApiResponse::fromMap, client_);
        EXPECT_EQ(saved.message.value("ar"), "Saved");
        co_return HttpResponse{};
    };
    ok(get());
    // The last request is the POST, which was given no body: both fields come from the session
    // snapshot, tenant "acme" and location 7.
    EXPECT_EQ(jsonOf(server_.lastRequest().body), (QJsonObject{{"tenant", "acme"}, {"location_id", 7}}));

    auto list = [this]() -> QCoro::Task<HttpResponse> {
        co_await HttpDelegate::getRequest(QStringLiteral("api/list"), &Model::fromMap, client_);
        co_return HttpResponse{};
    };
    std::shared_ptr<ServerException> e;
    ASSERT_NE(as(failureOf(list()), e), nullptr);
    EXPECT_EQ(e->message.en, "Something Went Wrong!");
}

TEST_F(RestFixture, AMultiMegabyteAnswerDecodes) {
    QByteArray big = "{\"items\":[";
    // An item takes 21 bytes plus its digits, and a comma before all but the first. With 288,890
    // digits and 12 bytes of wrapping the body is 1,608,901 bytes, above the bound checked below.
    for (int i = 0; i < 60000; ++i) big += (i ? ",{\"id\":" : "{\"id\":") + QByteArray::number(i) + ",\"name\":\"item\"}";
    big += "]}";
    ASSERT_GT(big.size(), 1'500'000);
    server_.on("GET", "/api/big", reply(200, big));
    const HttpResponse response = ok(client_->get(QStringLiteral("api/big")));
    EXPECT_EQ(response.data.toObject().value("items").toArray().size(), 60000);
}

}  // namespace
