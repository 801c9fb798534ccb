#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <memory>
#include <vector>

#include "core/helpers/clock.h"
#include "core/networking/http_interceptor.h"
#include "core/networking/http_types.h"

// The HTTP client over QNetworkAccessManager. It accepts every status (interceptors decide),
// follows up to five redirects itself (never carrying Authorization to another origin, never
// from https to http), keeps no cookies, and aborts a transfer that stays silent for the
// transfer time-out. Failures are thrown as HttpClientError.
class HttpClient : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTransferTimeout{30000};
    static constexpr int kMaxRedirects = 5;

    HttpClient(QNetworkAccessManager& network, Clock& clock, QObject* parent = nullptr);

    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
    void setTransferTimeout(std::chrono::milliseconds timeout) { transferTimeout_ = timeout; }

    QCoro::Task<HttpResponse> fetch(HttpRequest request);

    // The request hooks alone (what fetch does before sending).
    void runRequestInterceptors(HttpRequest& request) const;

private:
    QCoro::Task<HttpResponse> transfer(HttpRequest request);

    QPointer<QNetworkAccessManager> network_;
    Clock& clock_;
    std::vector<std::shared_ptr<HttpInterceptor>> interceptors_;
    std::chrono::milliseconds transferTimeout_ = kTransferTimeout;
};

// Same scheme, host and port (default ports filled in).
bool sameOrigin(const QUrl& a, const QUrl& b);
