#include "support/loopback_http_server.h"

#include <httplib.h>

#include <deque>
#include <thread>

#include "support/await.h"

struct LoopbackHttpServer::State {
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<Request> requests;
    QMap<QString, Response> standing;
    QMap<QString, std::deque<Response>> queued;
    Handler fallback;

    Response answer(const Request& request) {
        const QString key = request.method + u' ' + request.path;
        Handler handler;
        {
            std::lock_guard lock(mutex);
            requests.push_back(request);
            auto queue = queued.find(key);
            if (queue != queued.end() && !queue->empty()) {
                Response response = queue->front();
                queue->pop_front();
                return response;
            }
            auto it = standing.find(key);
            if (it != standing.end()) return *it;
            handler = fallback;
        }
        if (handler) return handler(request);
        return Response{404, "{}", "application/json", {}, {}};
    }
};

LoopbackHttpServer::LoopbackHttpServer() : state_(std::make_shared<State>()) {
    auto handle = [state = state_.get()](const httplib::Request& in, httplib::Response& out) {
        Request request;
        request.method = QString::fromStdString(in.method);
        request.path = QString::fromStdString(in.path);
        const auto query = in.target.find('?');
        if (query != std::string::npos) request.query = QString::fromStdString(in.target.substr(query + 1));
        for (const auto& [name, value] : in.headers)
            request.headers.insert(QString::fromStdString(name).toLower(), QString::fromStdString(value));
        request.body = QByteArray::fromStdString(in.body);
        const Response response = state->answer(request);
        if (response.delay.count() > 0) std::this_thread::sleep_for(response.delay);
        out.status = response.status;
        for (auto it = response.headers.begin(); it != response.headers.end(); ++it)
            out.set_header(it.key().toStdString(), it.value().toStdString());
        out.set_content(response.body.toStdString(), response.contentType.toStdString());
    };
    const std::string any = ".*";
    state_->server.Get(any, handle);
    state_->server.Post(any, handle);
    state_->server.Put(any, handle);
    state_->server.Patch(any, handle);
    state_->server.Delete(any, handle);
    state_->server.Options(any, handle);
    port_ = state_->server.bind_to_any_port("127.0.0.1");
    state_->thread = std::thread([state = state_.get()] { state->server.listen_after_bind(); });
    while (!state_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    state_->server.stop();
    if (state_->thread.joinable()) state_->thread.join();
}

QString LoopbackHttpServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

void LoopbackHttpServer::on(const QString& method, const QString& path, Response response) {
    std::lock_guard lock(state_->mutex);
    state_->standing.insert(method + u' ' + path, std::move(response));
}

void LoopbackHttpServer::onNext(const QString& method, const QString& path, Response response) {
    std::lock_guard lock(state_->mutex);
    state_->queued[method + u' ' + path].push_back(std::move(response));
}

void LoopbackHttpServer::setFallback(Handler handler) {
    std::lock_guard lock(state_->mutex);
    state_->fallback = std::move(handler);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

int LoopbackHttpServer::requestCount() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(state_->requests.size());
}

LoopbackHttpServer::Request LoopbackHttpServer::lastRequest() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests.empty() ? Request{} : state_->requests.back();
}

void LoopbackHttpServer::clearRequests() {
    std::lock_guard lock(state_->mutex);
    state_->requests.clear();
}

bool LoopbackHttpServer::waitForRequests(int count, std::chrono::milliseconds timeout) const {
    return test_support::waitUntil([this, count] { return requestCount() >= count; }, timeout);
}
