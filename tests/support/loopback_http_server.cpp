/*
 * Accepts connections on one thread and gives each its own thread, which does the TLS handshake if
 * there is one and then loops: parse a request head, read its body, pick an answer, write it.
 * Scripts and recorded requests are shared between the test and those threads under one mutex,
 * open sockets and their threads under another, and the counters and the stop flag are atomic.
 * Shutdown order matters: raise the stop flag, join the accept thread, wake the connections by
 * shutting their sockets down, join them, and free the TLS context last.
 */
#include "support/loopback_http_server.h"

#include <QScopeGuard>
#include <QUrl>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <string>
#include <thread>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <signal.h>

#include "support/await.h"

// A small HTTP/1.1 server over plain sockets, or TLS over them (OpenSSL). It reads every request's
// body by its Content-Length (or chunked encoding), GET and DELETE included, and keeps connections
// alive.
namespace {

const char* reasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 304: return "Not Modified";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 422: return "Unprocessable Content";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

// One accepted connection: plain bytes on the socket, or TLS over it.
class Link {
public:
    // A null context means plain HTTP, and `ssl_` stays null. SSL_set_fd does not take over the
    // descriptor, so closing it remains the job of closeConnection.
    Link(int fd, SSL_CTX* tls) : fd_(fd), ssl_(tls ? SSL_new(tls) : nullptr) {
        if (ssl_) SSL_set_fd(ssl_, fd_);
    }
    // Runs after closeConnection has closed the socket; SSL_free sends nothing, so that order does
    // no harm.
    ~Link() {
        if (ssl_) SSL_free(ssl_);
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // The TLS handshake (nothing for plain HTTP); false when the client refused it.
    bool open() { return !ssl_ || SSL_accept(ssl_) == 1; }
    // Says goodbye in TLS before the socket closes, so the client sees a clean end.
    void finish() {
        // SSL_shutdown is an error while the handshake is unfinished, hence the check.
        if (ssl_ && SSL_is_init_finished(ssl_)) SSL_shutdown(ssl_);
    }

    bool send(const std::string& data) {
        size_t sent = 0;
        // One call may take only part of the data, so the loop goes on from `sent` until all of it
        // is written.
        while (sent < data.size()) {
            if (ssl_) {
                size_t n = 0;
                if (SSL_write_ex(ssl_, data.data() + sent, data.size() - sent, &n) != 1) return false;
                sent += n;
                continue;
            }
            // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a
            // SIGPIPE that would end the process.
            const ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // Reads more bytes into the buffer; false when the peer closed or the socket was shut down.
    bool readMore(std::string& buffer) {
        char chunk[16384];
        size_t n = 0;
        if (ssl_) {
            if (SSL_read_ex(ssl_, chunk, sizeof chunk, &n) != 1) return false;
        } else {
            const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
            if (got <= 0) return false;
            n = static_cast<size_t>(got);
        }
        // Appends, because the buffer may already hold the first part of a head or body.
        buffer.append(chunk, n);
        return true;
    }

private:
    int fd_;
    SSL* ssl_;
};

std::string lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative char values, which
    // bytes above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    // Text of blanks only has no first character to keep and gives an empty string. Otherwise " 12
    // " has first 1 and last 2, so two characters from index 1 remain.
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

// Outlives the threads that use it by raw pointer, because the server's destructor joins them
// before it lets go of this object.
struct LoopbackHttpServer::State {
    int listenFd = -1;
    SSL_CTX* tls = nullptr;
    std::atomic<int> connections{0};
    std::atomic<int> answered{0};
    std::atomic<qint64> bytesSent{0};
    std::thread acceptThread;
    std::atomic<bool> stopping{false};
    std::mutex connectionMutex;
    std::vector<int> connectionFds;
    // A finished thread stays here until the destructor joins it.
    std::vector<std::thread> connectionThreads;

    // Guards the members below it. Handlers run without it.
    mutable std::mutex mutex;
    bool recording = true;
    std::vector<Request> requests;
    QMap<QString, Response> standing;
    QMap<QString, std::deque<Response>> queued;
    Handler fallback;

    Response answer(const Request& request) {
        // Scripts are found by method and decoded path joined with a space, such as "GET /orders";
        // on() and onNext() must build the same key.
        const QString key = request.method + u' ' + request.path;
        Handler handler;
        {
            std::lock_guard lock(mutex);
            // Recorded before an answer is chosen, so a client that has its answer can rely on the
            // request being in the list.
            if (recording) requests.push_back(request);
            auto queue = queued.find(key);
            if (queue != queued.end() && !queue->empty()) {
                Response response = queue->front();
                // An emptied queue stays in the map and is passed over from then on. With one
                // queued and one standing answer, the first request gets the queued one and the
                // second the standing one.
                queue->pop_front();
                return response;
            }
            auto it = standing.find(key);
            if (it != standing.end()) return *it;
            // Copied so that it can be called after the lock is released. A handler may then call
            // on() or requests() on this server without deadlock.
            handler = fallback;
        }
        if (handler) return handler(request);
        return Response{404, "{}", "application/json", {}, {}};
    }

    void acceptLoop() {
        while (!stopping) {
            pollfd pfd{listenFd, POLLIN, 0};
            // The 20 ms limit lets the loop look at `stopping` again even when no client connects;
            // a plain accept would block the destructor's join.
            if (::poll(&pfd, 1, 20) <= 0) continue;
            const int fd = ::accept(listenFd, nullptr, nullptr);
            if (fd < 0) continue;
            // As servers do for kept-alive links: each write goes out at once. Without it, a TLS
            // answer written record by record (16 KB, below the loopback's segment size) waits for
            // the client's delayed acknowledgement (40 ms) before every record after the first.
            const int noDelay = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
            std::lock_guard lock(connectionMutex);
            if (stopping) {
                ::close(fd);
                break;
            }
            // Listed before its thread starts, so closeConnection in that thread finds the
            // descriptor to remove.
            connectionFds.push_back(fd);
            ++connections;
            test_support::wakeTheWait();
            connectionThreads.emplace_back([this, fd] {
                // A TLS write to a link the client closed raises SIGPIPE in this thread: blocked
                // here, the write fails instead.
                sigset_t pipe;
                sigemptyset(&pipe);
                sigaddset(&pipe, SIGPIPE);
                pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
                Link link(fd, tls);
                if (link.open()) serve(fd, link);
                else closeConnection(fd);
            });
        }
    }

    void closeConnection(int fd) {
        {
            // The descriptor leaves the list before it is closed. Otherwise the destructor could
            // shut down an unrelated socket that had been given the same number.
            std::lock_guard lock(connectionMutex);
            connectionFds.erase(std::remove(connectionFds.begin(), connectionFds.end(), fd), connectionFds.end());
        }
        ::close(fd);
        test_support::wakeTheWait();
    }

    // Reads the body after the head: by chunked encoding or Content-Length. False on a closed link.
    static bool readBody(Link& link, std::string& buffer, size_t start, const std::string& lengthText, bool chunked,
                         std::string& body, size_t& consumed) {
        if (chunked) {
            // Each round reads a size line in hex, then that many bytes and their CRLF. With start
            // 0, "4\r\nWiki\r\n0\r\n\r\n" puts the data at 3, the next size line at 9, and ends
            // with consumed 14.
            size_t pos = start;
            for (;;) {
                size_t lineEnd;
                while ((lineEnd = buffer.find("\r\n", pos)) == std::string::npos)
                    if (!link.readMore(buffer)) return false;
                // Parsing stops at the first character that is not a hex digit, so an extension
                // after ";" is ignored.
                const size_t size = std::stoul(buffer.substr(pos, lineEnd - pos), nullptr, 16);
                pos = lineEnd + 2;
                while (buffer.size() < pos + size + 2)
                    if (!link.readMore(buffer)) return false;
                body.append(buffer, pos, size);
                pos += size + 2;
                if (size == 0) break;
            }
            consumed = pos;
            return true;
        }
        // Without a Content-Length the body is empty and only the head is consumed. `consumed`
        // counts from the start of the buffer, head included.
        const size_t length = lengthText.empty() ? 0 : std::stoul(lengthText);
        while (buffer.size() < start + length)
            if (!link.readMore(buffer)) return false;
        body = buffer.substr(start, length);
        consumed = start + length;
        return true;
    }

    void serve(int fd, Link& link) {
        // Every way out of serve goes through here. While the server stops, the TLS goodbye is
        // skipped, since the destructor may already have shut the socket down.
        const auto close = [&] {
            if (!stopping) link.finish();
            closeConnection(fd);
        };
        std::string buffer;
        for (;;) {
            size_t headEnd;
            while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
                // Gives up once more than 1 MiB (1 << 20 bytes) has arrived without the blank line
                // that ends a head.
                if (buffer.size() > (1 << 20) || !link.readMore(buffer)) return close();
            }
            Request request;
            std::string lengthText;
            bool chunked = false;
            bool keepAlive = true;
            bool expectContinue = false;
            size_t lineStart = 0;
            bool first = true;
            while (lineStart < headEnd) {
                // `headEnd` is itself the position of a CRLF, so this search succeeds for the last
                // header line too, and the next `lineStart` then ends the loop.
                size_t lineEnd = buffer.find("\r\n", lineStart);
                const std::string line = buffer.substr(lineStart, lineEnd - lineStart);
                lineStart = lineEnd + 2;
                if (first) {
                    first = false;
                    const auto a = line.find(' ');
                    // Without a space, `a` is npos and `a + 1` wraps to 0; the check below then
                    // closes the link.
                    const auto b = line.find(' ', a + 1);
                    if (a == std::string::npos || b == std::string::npos) return close();
                    request.method = QString::fromStdString(line.substr(0, a));
                    // For "GET /orders?page=2 HTTP/1.1", a is 3 and b is 18, so the target is the
                    // 14 characters "/orders?page=2", split into path "/orders" and query
                    // "page=2".
                    const std::string target = line.substr(a + 1, b - a - 1);
                    const auto mark = target.find('?');
                    // Only the path is percent-decoded: a request for "/a%20b" is matched by a
                    // script for "/a b". Without "?", `mark` is npos and the whole target is the
                    // path.
                    request.path = QUrl::fromPercentEncoding(QByteArray::fromStdString(target.substr(0, mark)));
                    if (mark != std::string::npos) request.query = QString::fromStdString(target.substr(mark + 1));
                    continue;
                }
                const auto colon = line.find(':');
                if (colon == std::string::npos) continue;
                const std::string name = lower(trim(line.substr(0, colon)));
                const std::string value = trim(line.substr(colon + 1));
                // A repeated header keeps its last value, because insert replaces the earlier one.
                request.headers.insert(QString::fromStdString(name), QString::fromStdString(value));
                if (name == "content-length") lengthText = value;
                if (name == "transfer-encoding" && lower(value).find("chunked") != std::string::npos) chunked = true;
                if (name == "connection" && lower(value) == "close") keepAlive = false;
                if (name == "expect" && lower(value) == "100-continue") expectContinue = true;
            }
            // A client that sent this header may hold its body back until the interim answer
            // arrives, so it must go out before readBody.
            if (expectContinue && !link.send("HTTP/1.1 100 Continue\r\n\r\n")) return close();
            std::string body;
            size_t consumed = 0;
            if (!readBody(link, buffer, headEnd + 4, lengthText, chunked, body, consumed)) return close();
            // Bytes after this request already belong to the next one on the link and stay in the
            // buffer.
            buffer.erase(0, consumed);
            request.body = QByteArray::fromStdString(body);

            const Response response = answer(request);
            test_support::wakeTheWait();  // the request is recorded and its handler has run
            // When the wait fails, the link closes without an answer. The request stays recorded
            // but is not counted as answered.
            if (response.hold && !response.hold->await(fd)) return close();

            // A scripted Content-Length larger than the body sends a truncated answer and drops the link.
            const bool streamed = static_cast<bool>(response.stream);
            // A streamed answer has no known length, so this stays empty unless a scripted header
            // fills it.
            std::string declaredLength = streamed ? std::string() : std::to_string(response.body.size());
            for (auto it = response.headers.begin(); it != response.headers.end(); ++it)
                if (it.key().toLower() == "content-length") declaredLength = it.value().toStdString();
            // `streamed` is tested first, so stoul does not see the empty length. A scripted 10
            // with the 2-byte body "{}" makes 10 > 2, a truncated answer.
            const bool truncated =
                streamed || std::stoul(declaredLength) > static_cast<size_t>(response.body.size());

            std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonOf(response.status) + "\r\n";
            out += "Content-Type: " + response.contentType.toStdString() + "\r\n";
            if (!declaredLength.empty()) out += "Content-Length: " + declaredLength + "\r\n";
            for (auto it = response.headers.begin(); it != response.headers.end(); ++it) {
                if (it.key().toLower() == "content-length") continue;
                out += it.key().toStdString() + ": " + it.value().toStdString() + "\r\n";
            }
            out += keepAlive && !truncated ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
            // An answer to HEAD still declares the body's length but leaves the body out.
            if (request.method != u"HEAD" && !streamed) out += response.body.toStdString();
            // Counted before the write, so a client that has read the answer finds it in
            // traffic(). An answer whose write fails is counted as well.
            ++answered;
            bytesSent += static_cast<qint64>(out.size());
            const bool sent = link.send(out);
            test_support::wakeTheWait();
            if (!sent) return close();
            if (streamed) {
                // The writer refers to the local `link`, so a stream function must not keep it
                // after returning.
                response.stream([this, &link](const QByteArray& bytes) {
                    bytesSent += bytes.size();
                    const bool more = !stopping && link.send(bytes.toStdString());
                    test_support::wakeTheWait();
                    return more;
                });
            }
            // A truncated answer has to close the link, or the client would go on waiting for the
            // missing bytes.
            if (!keepAlive || truncated || stopping) return close();
        }
    }
};

LoopbackHttpServer::LoopbackHttpServer(int port) : state_(std::make_shared<State>()) { listen(port); }

LoopbackHttpServer::LoopbackHttpServer(int port, TestCertificate identity)
    : state_(std::make_shared<State>()), identity_(std::move(identity)) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    BIO* certificateText = BIO_new_mem_buf(identity_->certificatePem.constData(), int(identity_->certificatePem.size()));
    BIO* keyText = BIO_new_mem_buf(identity_->privateKeyPem.constData(), int(identity_->privateKeyPem.size()));
    X509* certificate = PEM_read_bio_X509(certificateText, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyText, nullptr, nullptr, nullptr);
    const bool ready = certificate && key && SSL_CTX_use_certificate(context, certificate) == 1 &&
                       SSL_CTX_use_PrivateKey(context, key) == 1 && SSL_CTX_check_private_key(context) == 1;
    // The context holds its own references to the certificate and key, so these can be freed
    // whether or not the setup worked.
    X509_free(certificate);
    EVP_PKEY_free(key);
    BIO_free(certificateText);
    BIO_free(keyText);
    if (!ready) {
        // A failed parse leaves entries in this thread's OpenSSL error queue, where they could
        // confuse a later call.
        ERR_clear_error();
        SSL_CTX_free(context);
        return;  // port 0: no server
    }
    // Must be set before listen(), which starts the accept thread; the connection threads read it
    // without a lock.
    state_->tls = context;
    listen(port);
}

void LoopbackHttpServer::listen(int port) {
    state_->listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(state_->listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    // On failure the socket stays open for the destructor to close, and no accept thread is
    // started.
    if (::bind(state_->listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        port_ = 0;
        return;
    }
    ::listen(state_->listenFd, 64);
    socklen_t length = sizeof address;
    ::getsockname(state_->listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    // With port 0 the kernel picks a free one, so the real number has to be read back from the
    // socket.
    port_ = ntohs(address.sin_port);
    state_->acceptThread = std::thread([state = state_.get()] { state->acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    state_->stopping = true;
    // Runs when the destructor returns on either path, after the joins below.
    const auto freeTls = qScopeGuard([state = state_.get()] {
        if (state->tls) SSL_CTX_free(state->tls);
    });
    if (port_ == 0) {
        if (state_->listenFd >= 0) ::close(state_->listenFd);
        return;
    }
    // Joined first, so that no connection can be added after the lists are handled below.
    if (state_->acceptThread.joinable()) state_->acceptThread.join();
    ::close(state_->listenFd);
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(state_->connectionMutex);
        // Wakes threads blocked in a read or write. Each thread still closes its own descriptor.
        for (int fd : state_->connectionFds) ::shutdown(fd, SHUT_RDWR);
        // The threads are moved out and joined without the lock, because closeConnection needs
        // that lock before a thread can end.
        threads.swap(state_->connectionThreads);
    }
    for (auto& thread : threads)
        if (thread.joinable()) thread.join();
}

QString LoopbackHttpServer::baseUrl() const {
    return (identity_ ? QStringLiteral("https://127.0.0.1:%1") : QStringLiteral("http://127.0.0.1:%1")).arg(port_);
}

LoopbackHttpServer::Traffic LoopbackHttpServer::traffic() const {
    // The counters are read one after another, so during traffic they may not belong to the same
    // instant.
    return Traffic{state_->connections.load(), state_->answered.load(), state_->bytesSent.load()};
}

void LoopbackHttpServer::on(const QString& method, const QString& path, Response response) {
    std::lock_guard lock(state_->mutex);
    // A second call for the same method and path replaces the first answer.
    state_->standing.insert(method + u' ' + path, std::move(response));
}

void LoopbackHttpServer::onNext(const QString& method, const QString& path, Response response) {
    std::lock_guard lock(state_->mutex);
    // Several answers for one key queue up and are used in the order of the calls.
    state_->queued[method + u' ' + path].push_back(std::move(response));
}

void LoopbackHttpServer::setFallback(Handler handler) {
    std::lock_guard lock(state_->mutex);
    state_->fallback = std::move(handler);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    std::lock_guard lock(state_->mutex);
    // Returns a copy made under the lock, so later requests do not change what the caller holds.
    return state_->requests;
}

int LoopbackHttpServer::requestCount() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(state_->requests.size());
}

LoopbackHttpServer::Request LoopbackHttpServer::lastRequest() const {
    std::lock_guard lock(state_->mutex);
    // With nothing recorded this gives an empty request, so check requestCount() where the
    // difference matters.
    return state_->requests.empty() ? Request{} : state_->requests.back();
}

void LoopbackHttpServer::setRecording(bool on) {
    std::lock_guard lock(state_->mutex);
    state_->recording = on;
    // Switching off also drops what was recorded so far.
    if (!on) state_->requests.clear();
}

void LoopbackHttpServer::clearRequests() {
    std::lock_guard lock(state_->mutex);
    state_->requests.clear();
}

bool LoopbackHttpServer::waitForRequests(int count, std::chrono::milliseconds timeout) const {
    // Counts only the requests now in the list: clearRequests() starts the count again, and with
    // recording off a positive count runs into the time-out.
    return test_support::waitUntil([this, count] { return requestCount() >= count; }, timeout);
}
