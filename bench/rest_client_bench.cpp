// REST calls without the network: building a request (body injection, URL, interceptor headers
// and token, body bytes) and decoding an answer (JSON parse, status check, error mapping).
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/auth/auth_failure_stream.h"
#include "core/helpers/clock.h"
#include "core/networking/auth_interceptor.h"
#include "core/networking/base_url_resolver.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/rest_client_http.h"
#include "core/networking/rest_exceptions.h"

namespace {

// The client side shared by the three benchmarks. Members are initialised in the order they are
// declared, which matters here: the manager takes the clock and the failure stream, the source
// takes the snapshot, and the client takes the manager's client and the source. Moving a member
// above one it uses would hand over an object not yet built.
struct Setup {
    ManualClock clock;
    AuthFailureStream authFailures;
    HttpClientManager manager{authFailures, nullptr, clock};
    AppSessionSnapshotPtr snapshot;
    std::shared_ptr<FunctionSnapshotSource> source;
    RestClientHttp client;

    Setup()
        : snapshot(makeSnapshot()),
          source(std::make_shared<FunctionSnapshotSource>(snapshot)),
          client(manager.client(), std::make_shared<BaseUrlResolver>(source), source) {
        // Set before any request, so the interceptors have a token to work with.
        manager.setUserToken(QStringLiteral("user-token-0123456789abcdef"));
    }

    // Static because it runs in the initialiser list, before the object is complete. It fills in a
    // tenant, a location and a device mode.
    static AppSessionSnapshotPtr makeSnapshot() {
        auto s = std::make_shared<AppSessionSnapshot>();
        s->activeTenant = TenantEntity{};
        s->activeTenant->id = QStringLiteral("acme");
        s->location = LocationEntity{};
        s->location->id = 7;
        s->deviceMode = DeviceMode::personal;
        return s;
    }
};

// Only the list grows with the argument; the pagination block stays at 300 in total and 15 a page.
QByteArray orderAnswer(int items) {
    QJsonArray list;
    for (int i = 0; i < items; ++i)
        list.append(QJsonObject{{"id", i}, {"status", "ready"}, {"total", "12.50"}, {"customer", "Sara"}});
    return QJsonDocument(QJsonObject{{"data", list},
                                     {"pagination", QJsonObject{{"total", 300}, {"per_page", 15}, {"current_page", 1}}}})
        .toJson(QJsonDocument::Compact);
}

// Times the whole path from call options to URL and body bytes. The options are built once, but
// the request is prepared anew in each round, because the interceptors change it in place and a
// reused one would carry the earlier round's changes.
void BM_BuildRequest(benchmark::State& state) {
    Setup setup;
    RestCallOptions options;
    options.body = QJsonObject{{"status", "ready"}, {"note", "call the customer"}};
    options.queryParams = {{"per_page", 15}, {"search", "milk"}, {"page", 2}};
    for (auto _ : state) {
        HttpRequest request = setup.client.prepare("POST", QStringLiteral("api/location-orders"), options,
                                                   setup.snapshot.get());
        setup.manager.client().runRequestInterceptors(request);
        const QUrl url = request.fullUrl();
        // Reads the body as a JSON object; std::get throws if the prepared body holds another
        // type.
        const QByteArray body = QJsonDocument(std::get<QJsonObject>(request.body)).toJson(QJsonDocument::Compact);
        benchmark::DoNotOptimize(url);
        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(BM_BuildRequest)->Unit(benchmark::kMicrosecond);

// Runs with 15 and 100 orders. The answer bytes are built once, while each round parses them into
// a fresh response, passes it to the interceptor and reads the list's length.
void BM_DecodeAnswer(benchmark::State& state) {
    Setup setup;
    AuthInterceptor interceptor([] { return TokenState{}; }, setup.authFailures, setup.clock);
    const QByteArray bytes = orderAnswer(static_cast<int>(state.range(0)));
    HttpRequest request;
    request.url = QUrl(QStringLiteral("https://acme.vanto.test/api/location-orders"));
    for (auto _ : state) {
        HttpResponse response;
        response.statusCode = 200;
        decodeBody(bytes, response);
        benchmark::DoNotOptimize(interceptor.onResponse(request, response));
        benchmark::DoNotOptimize(response.data.toObject().value("data").toArray().size());
    }
    // Reports bytes per second, so the two answer sizes can be compared.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeAnswer)->Arg(15)->Arg(100)->Unit(benchmark::kMicrosecond);

// Follows a refused call: parse the body, let the interceptor turn the status into a rejection,
// then map that to an exception value. Nothing is thrown by the loop itself.
void BM_DecodeErrorAnswer(benchmark::State& state) {
    Setup setup;
    AuthInterceptor interceptor([] { return TokenState{}; }, setup.authFailures, setup.clock);
    const QByteArray bytes = R"({"message":{"en":"The name is taken","ar":"الاسم مستخدم"},"errors":{"name":["taken"]}})";
    HttpRequest request;
    request.url = QUrl(QStringLiteral("https://acme.vanto.test/api/items"));
    for (auto _ : state) {
        HttpResponse response;
        // The rejection is dereferenced below, so the status has to be one the interceptor
        // refuses.
        response.statusCode = 422;
        decodeBody(bytes, response);
        const auto rejection = interceptor.onResponse(request, response);
        benchmark::DoNotOptimize(toRestException(*rejection));
    }
}
BENCHMARK(BM_DecodeErrorAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace
