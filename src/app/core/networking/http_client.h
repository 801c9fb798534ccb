#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <memory>
#include <vector>

#include "core/helpers/clock.h"
#include "core/networking/http_breadcrumb.h"
#include "core/networking/http_interceptor.h"
#include "core/networking/http_types.h"

// The HTTP client over QNetworkAccessManager. It accepts every status (interceptors decide),
// follows up to five redirects itself (never carrying Authorization to another origin, never
// from https to http), keeps no cookies, aborts a transfer that stays silent for the transfer
// time-out or outlasts the request deadline (redirects included), and refuses an answer larger
// than the answer limit. Failures are thrown as HttpClientError.
class HttpClient : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTransferTimeout{30000};
    static constexpr std::chrono::milliseconds kRequestDeadline{120000};
    static constexpr qint64 kMaxAnswerBytes = 64LL * 1024 * 1024;
    // What Qt's network thread holds of an answer not yet read: it stops reading the socket beyond
    // it, so an answer that never ends cannot grow the process while it is refused.
    static constexpr qint64 kReadBufferBytes = 1024 * 1024;
    static constexpr int kMaxRedirects = 5;

    HttpClient(QNetworkAccessManager& network, Clock& clock, QObject* parent = nullptr);

    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
    void setTransferTimeout(std::chrono::milliseconds timeout) { transferTimeout_ = timeout; }
    void setRequestDeadline(std::chrono::milliseconds deadline) { requestDeadline_ = deadline; }
    void setMaxAnswerBytes(qint64 bytes) { maxAnswerBytes_ = bytes; }

    QCoro::Task<HttpResponse> fetch(HttpRequest request);

    // The request hooks alone (what fetch does before sending).
    void runRequestInterceptors(HttpRequest& request) const;

Q_SIGNALS:
    // Once per fetch, when it ended with an answer or a failure.
    void exchanged(const HttpBreadcrumb& breadcrumb);

private:
    QCoro::Task<HttpResponse> transfer(HttpRequest request);

    QPointer<QNetworkAccessManager> network_;
    Clock& clock_;
    std::vector<std::shared_ptr<HttpInterceptor>> interceptors_;
    std::chrono::milliseconds transferTimeout_ = kTransferTimeout;
    std::chrono::milliseconds requestDeadline_ = kRequestDeadline;
    qint64 maxAnswerBytes_ = kMaxAnswerBytes;
};

// Same scheme, host and port (default ports filled in).
bool sameOrigin(const QUrl& a, const QUrl& b);
