/*
 * Runs the HTTP client against a loopback server to check its limits: answer size, request
 * deadline, redirects, and what a large body turns into. The server sends bodies that never end or
 * arrive piece by piece, and the tests move a clock of their own instead of waiting. Since server,
 * client and clock advance separately, a test first waits until a request or piece has arrived and
 * only then moves the clock. The last test checks the record that each exchange leaves behind.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "core/networking/http_breadcrumb.h"
#include "rest_test_fixture.h"
#include "support/far_side_pace.h"
#include "support/rss_sampler.h"
#include "support/sanitizer.h"

namespace {

using namespace std::chrono_literals;

// Expected when an answer is too large or too slow, and expected not to appear when a redirect is
// refused.
const QString kInternetEn = QStringLiteral("Check your Internet Connection");

// A body that never ends: chunks for as long as the client reads.
LoopbackHttpServer::Response endless(QMap<QByteArray, QByteArray> headers = {}) {
    // The loop has no end of its own: it stops when write() returns false. The headers let a test
    // declare a length beside the endless body.
    LoopbackHttpServer::Response response;
    response.headers = std::move(headers);
    response.stream = [](const LoopbackHttpServer::Writer& write) {
        const QByteArray chunk(64 * 1024, 'x');
        while (write(chunk)) {
        }
    };
    return response;
}

using Pace = test_support::FarSidePace;
using PaceClosed = test_support::FarSidePaceClosed;

// Sends an opening bracket at once, then one piece for each grant of the pace, so the test decides
// when bytes flow. The counter goes up only after write() has accepted a piece. The lambda holds
// both shared pointers by value, so they live as long as the response that uses them.
LoopbackHttpServer::Response trickle(std::shared_ptr<std::atomic<int>> sent, std::shared_ptr<Pace> pace) {
    LoopbackHttpServer::Response response;
    response.stream = [sent, pace](const LoopbackHttpServer::Writer& write) {
        if (!write("[")) return;
        while (pace->take() && write("1,")) ++*sent;
    };
    return response;
}

class HttpClientLimitsTest : public RestFixture {
protected:
    // Runs the task to its end and returns its ServerException. Any other outcome records a test
    // failure with its description and gives null, so callers assert on the pointer before reading
    // it.
    const ServerException* serverFailure(QCoro::Task<HttpResponse> task) {
        const auto failure = failureOf(std::move(task));
        const ServerException* e = as(failure, kept_);
        EXPECT_NE(e, nullptr) << describeFailure(failure);
        return e;
    }
    // A member, so the exception outlives serverFailure() and the raw pointer it returns can still
    // be read in the test.
    std::shared_ptr<ServerException> kept_;
};

// Refused at the limit while no more than a bounded part of it is ever held: Qt's network thread
// reads the socket only as fast as the answer is drained.
TEST_F(HttpClientLimitsTest, AnEndlessAnswerIsCutOffAtTheLimitWithTheInternetText) {
    // 16 * 1024 * 1024 is 16777216, the number the failure's cause has to quote below.
    const qint64 limit = 16LL * 1024 * 1024;
    manager_->client().setMaxAnswerBytes(limit);
    server_.on("GET", "/api/endless", endless());
    RssSampler memory;
    // The baseline is read just before the request, so that memory the process already held does
    // not count. With this limit the growth has to stay under 64 MiB.
    const qint64 before = RssSampler::residentBytes();
    const ServerException* e = serverFailure(client_->get(QStringLiteral("api/endless")));
    const qint64 peak = memory.peakBytes();
    // The refused answer costs a small multiple of the limit (the network thread's buffers and the
    // allocator's slack included), where an unbounded read grows until the deadline. Not measured
    // under AddressSanitizer, whose quarantine keeps freed blocks resident.
    if (!test_support::underAddressSanitizer) {
        EXPECT_LT(peak - before, 4 * limit) << "resident before: " << before / 1024 / 1024 << " MiB, at the peak: "
                                            << peak / 1024 / 1024 << " MiB";
    }
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->message.en, kInternetEn);
    EXPECT_EQ(e->statusCode, std::nullopt);
    EXPECT_TRUE(e->cause.contains(QStringLiteral("larger than 16777216 bytes"))) << e->cause.toStdString();
    // The test lowered the limit for its own client; this pins the default separately.
    EXPECT_EQ(HttpClient::kMaxAnswerBytes, 64LL * 1024 * 1024);
}

// The header declares 524288000 bytes, 2000 times the limit of 262144, and the body behind it
// never ends. The checks cover the failure and its text.
TEST_F(HttpClientLimitsTest, AnAnswerDeclaredLargerThanTheLimitIsRefusedBeforeItIsRead) {
    manager_->client().setMaxAnswerBytes(256 * 1024);
    server_.on("GET", "/api/huge", endless({{"Content-Length", "524288000"}}));
    const ServerException* e = serverFailure(client_->get(QStringLiteral("api/huge")));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->message.en, kInternetEn);
}

TEST_F(HttpClientLimitsTest, AnAnswerUpToTheLimitDecodes) {
    const qint64 limit = 256 * 1024;
    manager_->client().setMaxAnswerBytes(limit);
    // Builds a JSON body of exactly the given size. The head takes 8 bytes and the tail 2, so a
    // body of 262144 bytes holds 262134 letters, the "limit - 10" expected below. One byte more
    // has to be refused, which makes the limit itself the last size allowed.
    auto bodyOf = [](qint64 size) {
        const QByteArray head = R"({"pad":")";
        const QByteArray tail = R"("})";
        return head + QByteArray(size - head.size() - tail.size(), 'p') + tail;
    };
    server_.on("GET", "/api/exact", reply(200, bodyOf(limit)));
    server_.on("GET", "/api/over", reply(200, bodyOf(limit + 1)));

    const HttpResponse exact = ok(client_->get(QStringLiteral("api/exact")));
    EXPECT_EQ(exact.data.toObject().value("pad").toString().size(), limit - 10);
    const ServerException* e = serverFailure(client_->get(QStringLiteral("api/over")));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->message.en, kInternetEn);
}

// Large answers are parsed off the UI thread and in slices; what callers get is as before.
TEST_F(HttpClientLimitsTest, ALargeAnswerDecodesAsQtReadsItWhole) {
    // Each body goes through the client and is compared with Qt's reading of the same bytes. The
    // rows hold quotes, brackets, commas and non-Latin text inside strings, where a slice must not
    // be cut as if they were structure.
    QJsonArray rows;
    for (int i = 0; i < 3000; ++i)
        rows.append(QJsonObject{{"id", i}, {"name", QStringLiteral("صف \"%1\", [x]").arg(i)}, {"items", QJsonArray{i, "a"}}});
    const QByteArray object = QJsonDocument(QJsonObject{{"data", rows}, {"count", 3000}}).toJson();
    const QByteArray list = QJsonDocument(rows).toJson(QJsonDocument::Compact);
    // Full of brackets and commas but not JSON, so it has to come back unchanged as a string with
    // dataIsJson false.
    const QByteArray text = "<html>" + QByteArray("[1,2],").repeated(20000) + "</html>";
    // The same key twice: the expected value is whatever Qt makes of it, so the client has to
    // agree with Qt on which one counts.
    const QByteArray repeatedKey = "{\"data\":" + list + ",\"data\":[1]}";
    struct Case {
        const char* name;
        QByteArray body;
        QJsonValue expected;
        bool isJson;
    };
    const Case cases[] = {
        {"object", object, QJsonDocument::fromJson(object).object(), true},
        {"list", list, rows, true},
        {"not JSON", text, QString::fromUtf8(text), false},
        {"a repeated key", repeatedKey, QJsonDocument::fromJson(repeatedKey).object(), true},
    };
    for (const Case& c : cases) {
        // Guards the test itself: a body below this size would not count as large, and the case
        // would pass without trying what it is for.
        ASSERT_GE(c.body.size(), kWorkerDecodeBytes) << c.name;
        server_.on("GET", "/api/large", reply(200, c.body));
        const HttpResponse response = ok(client_->get(QStringLiteral("api/large")));
        EXPECT_EQ(response.dataIsJson, c.isJson) << c.name;
        EXPECT_EQ(response.data, c.expected) << c.name;
    }
}

// A caller that reads large answers itself gets a large success as its text; a small one and a
// failure of any size are decoded as for every other call.
TEST_F(HttpClientLimitsTest, ALargeSuccessIsKeptAsItsTextOnlyWhenAsked) {
    // The padding alone is as long as the threshold, so the whole body is above it. The message in
    // front shows later whether the body was decoded.
    const QByteArray large = R"({"message":"Not here","pad":")" + QByteArray(kWorkerDecodeBytes, 'p') + R"("})";
    const QByteArray small = R"({"data":[1,2]})";
    server_.on("GET", "/api/large", reply(200, large));
    server_.on("GET", "/api/small", reply(200, small));
    server_.on("GET", "/api/missing", reply(404, large));
    RestCallOptions keep;
    keep.keepLargeJsonBytes = true;

    const HttpResponse kept = ok(client_->get(QStringLiteral("api/large"), keep));
    // The two fields exclude each other: a kept answer has its text in bytes and null data, a
    // decoded one has data and empty bytes. The calls below change one condition at a time: the
    // option, the size, then the status.
    EXPECT_EQ(kept.bytes, large);
    EXPECT_TRUE(kept.data.isNull());
    const HttpResponse decoded = ok(client_->get(QStringLiteral("api/large")));
    EXPECT_TRUE(decoded.bytes.isEmpty());
    EXPECT_EQ(decoded.data.toObject().value("message").toString(), QStringLiteral("Not here"));
    const HttpResponse smallOne = ok(client_->get(QStringLiteral("api/small"), keep));
    EXPECT_TRUE(smallOne.bytes.isEmpty());
    EXPECT_EQ(smallOne.data.toObject().value("data").toArray().size(), 2);
    // The server's own message, read from the decoded body.
    const std::string failure = describeFailure(failureOf(client_->get(QStringLiteral("api/missing"), keep)));
    EXPECT_NE(failure.find("CustomBackendException(message: {en: Not here"), std::string::npos) << failure;
    EXPECT_NE(failure.find("statusCode: 404"), std::string::npos) << failure;
}

// Eleven steps of 10 s make 110 s, and 9.999 s more make 119.999 s, where the task must still be
// open. The last millisecond reaches 120 s and has to end it.
TEST_F(HttpClientLimitsTest, ATrickledAnswerEndsAtTheRequestDeadline) {
    auto sent = std::make_shared<std::atomic<int>>(0);
    auto pace = std::make_shared<Pace>();
    // Lives until the test returns, also when an ASSERT leaves early, so the pace is not left open
    // behind it.
    const PaceClosed closing{pace};
    server_.on("GET", "/api/trickle", trickle(sent, pace));
    auto task = client_->get(QStringLiteral("api/trickle"));
    ASSERT_TRUE(server_.waitForRequests(1));

    // Bytes keep coming between the steps, so the 30 s silence never runs out: before each step
    // the far side sends a piece and the client has read it at the current time.
    auto readNow = [&] {
        // Counted before the grant; read afterwards, the number could already include the new
        // piece and the wait would never end well.
        const int before = transport_->traffic().reads;
        pace->grant();
        return test_support::waitUntil([&] { return transport_->traffic().reads > before; });
    };
    for (int step = 0; step < 11; ++step) {
        ASSERT_TRUE(readNow());
        clock_.advance(10s);
        if (task.isReady()) FAIL() << "ended after " << (step + 1) * 10 << " s: " << describeFailure(failureOf(std::move(task)));
    }
    ASSERT_TRUE(readNow());
    clock_.advance(9'999ms);
    EXPECT_FALSE(task.isReady());
    clock_.advance(1ms);  // 120 s since the request started
    // The clock has already moved, but the client's reaction still needs real time, here up to 2
    // s.
    ASSERT_TRUE(test_support::waitUntil([&] { return task.isReady(); }, 2s));

    const ServerException* e = serverFailure(std::move(task));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->message.en, kInternetEn);
    EXPECT_EQ(e->message.ar, QStringLiteral("تحقق من اتصال الإنترنت الخاص بك"));
}

// A held answer moves with the test: nothing reaches the client until it is let go, and one whose
// client gave up at its deadline is dropped with its link.
TEST_F(HttpClientLimitsTest, AHeldAnswerComesWhenReleasedAndIsDroppedWhenTheClientGivesUp) {
    auto hold = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response held = reply(200, R"({"ok":true})");
    held.hold = hold;
    server_.onNext("GET", "/api/held", held);
    auto task = client_->get(QStringLiteral("api/held"));
    // Once the hold has the answer, an unfinished task shows that the answer is being held, not
    // that the request is still on its way.
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    EXPECT_FALSE(task.isReady());
    hold->release();
    EXPECT_EQ(ok(std::move(task)).data.toObject().value(QStringLiteral("ok")), QJsonValue(true));
    EXPECT_EQ(hold->dropped(), 0);

    auto never = std::make_shared<test_support::AnswerHold>();
    // A fresh hold for the second request, so its counts start at zero and do not mix with the
    // first one's.
    held.hold = never;
    server_.onNext("GET", "/api/held", held);
    auto givenUp = client_->get(QStringLiteral("api/held"));
    ASSERT_TRUE(test_support::waitUntil([&] { return never->holding() == 1; }));
    clock_.advance(120s);
    ASSERT_NE(serverFailure(std::move(givenUp)), nullptr);
    // Waited for rather than checked at once, since the server learns of the closed link after the
    // client has given up.
    EXPECT_TRUE(test_support::waitUntil([&] { return never->dropped() == 1 && never->holding() == 0; }));
}

// The clock stands still until the second request has arrived and some of its body has been read.
// One move of 10 s then has to end the call, which shows that the deadline still holds after a
// redirect.
TEST_F(HttpClientLimitsTest, TheDeadlineCoversEveryRedirectHop) {
    manager_->client().setRequestDeadline(std::chrono::seconds(10));
    auto sent = std::make_shared<std::atomic<int>>(0);
    auto pace = std::make_shared<Pace>();
    const PaceClosed closing{pace};
    server_.on("GET", "/api/start", reply(302, "", "text/plain", {{"Location", "/api/trickle"}}));
    server_.on("GET", "/api/trickle", trickle(sent, pace));
    auto task = client_->get(QStringLiteral("api/start"));
    ASSERT_TRUE(server_.waitForRequests(2));
    // The pieces are counted before they are let go: the client may read them all before they
    // are seen sent.
    const int reads = transport_->traffic().reads;
    // Three grants let three pieces go, which is why the wait below asks for more than two sent.
    pace->grant(3);
    ASSERT_TRUE(test_support::waitUntil([&] { return sent->load() > 2; }));
    ASSERT_TRUE(test_support::waitUntil([&] { return transport_->traffic().reads > reads; }));
    clock_.advance(10s);
    ASSERT_TRUE(test_support::waitUntil([&] { return task.isReady(); }, 2s));
    const ServerException* e = serverFailure(std::move(task));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->message.en, kInternetEn);
}

// Three targets that must not be followed: a plain http address, a path that leads back to itself
// and a file address. The failure keeps the status of the redirect answer, so it can be told from
// a lost connection, which has none.
TEST_F(HttpClientLimitsTest, ARefusedRedirectSaysSoInsteadOfBlamingTheConnection) {
    server_.on("GET", "/api/down", reply(302, "", "text/plain", {{"Location", "http://acme.vanto.test/api/here"}}));
    server_.on("GET", "/api/loop", reply(307, "", "text/plain", {{"Location", "/api/loop"}}));
    server_.on("GET", "/api/file", reply(301, "", "text/plain", {{"Location", "file:///etc/passwd"}}));
    for (const char* path : {"api/down", "api/loop", "api/file"}) {
        const ServerException* e = serverFailure(client_->get(QString::fromLatin1(path)));
        ASSERT_NE(e, nullptr) << path;
        EXPECT_EQ(e->message, kRedirectRefused) << path;
        EXPECT_NE(e->message.en, kInternetEn) << path;
        EXPECT_TRUE(e->statusCode == 301 || e->statusCode == 302 || e->statusCode == 307) << path;
    }
    // The loop was followed five times after the first answer, then refused.
    int loops = 0;
    // Adds one for each request to the looping path: the first request plus the redirects that
    // were followed.
    for (const auto& request : server_.requests()) loops += request.path == QStringLiteral("/api/loop");
    EXPECT_EQ(loops, HttpClient::kMaxRedirects + 1);
}

TEST_F(HttpClientLimitsTest, EachExchangeLeavesABreadcrumbWithoutQueryHeadersOrBody) {
    // The spy stores signal arguments as QVariant, so the type is registered before the spy is
    // made.
    qRegisterMetaType<HttpBreadcrumb>();
    QSignalSpy spy(&manager_->client(), &HttpClient::exchanged);
    // The mark is put in the user token, the answer's body, the query and the posted body, the
    // places a breadcrumb must not copy from.
    manager_->setUserToken(QStringLiteral("tok-SECRET"));
    server_.on("GET", "/api/items", reply(200, R"({"secret":"body-SECRET"})"));
    server_.on("POST", "/api/orders", reply(422, R"({"message":"bad"})"));

    ok(client_->get(QStringLiteral("api/items?token=q-SECRET&page=2")));
    RestCallOptions post;
    post.body = QJsonObject{{"password", "pw-SECRET"}};
    failureOf(client_->post(QStringLiteral("api/orders"), post));
    // Sends the tenant's host to a port where nothing listens. It comes after the two answered
    // requests because the third has to fail without a status, while the 422 above fails with one.
    transport_->mapHost(TestTransport::tenantHost("acme"), closedPort());
    failureOf(client_->get(QStringLiteral("api/gone")));

    ASSERT_EQ(spy.count(), 3);
    const auto at = [&spy](int i) { return spy.at(i).at(0).value<HttpBreadcrumb>(); };
    EXPECT_EQ(at(0).method, "GET");
    EXPECT_EQ(at(0).path, "/api/items");
    EXPECT_EQ(at(0).statusCode, 200);
    EXPECT_TRUE(at(0).failure.isEmpty());
    EXPECT_EQ(at(1).method, "POST");
    EXPECT_EQ(at(1).path, "/api/orders");
    EXPECT_EQ(at(1).statusCode, 422);
    EXPECT_EQ(at(1).failure, "badResponse");
    EXPECT_EQ(at(2).path, "/api/gone");
    EXPECT_EQ(at(2).statusCode, std::nullopt);
    EXPECT_EQ(at(2).failure, "connectionError");
    for (int i = 0; i < 3; ++i) {
        const HttpBreadcrumb b = at(i);
        // Joins the text fields of one breadcrumb, so a single search covers them.
        EXPECT_FALSE((QString::fromLatin1(b.method) + b.path + b.failure).contains(QStringLiteral("SECRET")));
    }
}

}  // namespace
