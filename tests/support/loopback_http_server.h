#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "support/answer_hold.h"
#include "support/test_certificate.h"

// A real HTTP server on 127.0.0.1 with a free port, for tests. It records every request
// (method, path, query, headers, body) and answers from scripted responses. Given a certificate,
// it speaks HTTPS (TLS 1.2 or 1.3, HTTP/1.1) with it; a client must trust that certificate.
class LoopbackHttpServer {
public:
    struct Request {
        QString method;
        QString path;
        QString query;                   // raw query text, without "?"
        QMap<QString, QString> headers;  // names in lower case
        QByteArray body;
        QString header(const QString& name) const { return headers.value(name.toLower()); }
    };

    // Sends bytes of a streamed body; false once the client is gone or the server stops.
    using Writer = std::function<bool(const QByteArray& bytes)>;

    struct Response {
        int status = 200;
        QByteArray body = "{}";
        QByteArray contentType = "application/json";
        QMap<QByteArray, QByteArray> headers;
        // When set, the body comes from this function (on the server's thread) instead of `body`,
        // without a Content-Length unless the headers give one; the link closes after it.
        std::function<void(const Writer& write)> stream = {};
        // When set, the answer waits for the test to release it; dropped with its link when the
        // client hangs up first.
        std::shared_ptr<test_support::AnswerHold> hold = {};

        // This answer, kept by the hold until the test releases it.
        Response heldBy(std::shared_ptr<test_support::AnswerHold> by) const {
            Response held = *this;
            held.hold = std::move(by);
            return held;
        }
    };

    using Handler = std::function<Response(const Request&)>;

    // On a free port, or on `port` when it is given (0 when that port is taken).
    explicit LoopbackHttpServer(int port = 0);
    LoopbackHttpServer(int port, TestCertificate identity);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    QString baseUrl() const;  // "http://127.0.0.1:<port>", or https
    // The certificate it answers TLS with; none for plain HTTP.
    const std::optional<TestCertificate>& identity() const { return identity_; }

    // Since the start, recording or not: connections accepted (each a TLS handshake over HTTPS),
    // requests answered and bytes of answers sent.
    struct Traffic {
        int connections = 0;
        int requests = 0;
        qint64 bytesSent = 0;
    };
    Traffic traffic() const;

    // Answers requests of this method and path (query ignored) with the response, every time.
    void on(const QString& method, const QString& path, Response response);
    // Answers the next matching request only; queued answers come before standing ones.
    void onNext(const QString& method, const QString& path, Response response);
    // Answers every request not matched above (default: 404 with {}).
    void setFallback(Handler handler);

    std::vector<Request> requests() const;
    int requestCount() const;
    Request lastRequest() const;
    void clearRequests();
    // Off: requests are answered but not kept (a long-running server).
    void setRecording(bool on);
    // Spins the Qt event loop until `count` requests arrived or the time-out passes.
    bool waitForRequests(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

private:
    struct State;
    void listen(int port);

    std::shared_ptr<State> state_;
    std::optional<TestCertificate> identity_;
    int port_ = 0;
};
