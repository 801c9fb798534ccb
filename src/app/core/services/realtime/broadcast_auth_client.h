#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

#include <QCoroTask>

class Clock;
class QNetworkAccessManager;

// The answer to one channel authorisation.
struct BroadcastAuthResult {
    enum class Kind { authorized, unauthorized, failed };
    Kind kind = Kind::failed;
    int status = 0;     // the HTTP status; 0 without an answer (network error, time-out)
    QJsonObject body;   // "auth" and, for presence channels, "channel_data"; never logged
};

// Authorises channels with the tenant's realtime application: a form-encoded POST of
// "socket_id" and "channel_name" with a bearer token. Uses its own network access manager
// (Qt's, or the program's transport when one is given), not the REST client. Redirects are not
// followed, so the token never leaves the origin.
class BroadcastAuthClient : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{20000};
    // An authorisation is a few hundred bytes; a larger answer is aborted and counts as failed.
    static constexpr qint64 kMaxAnswerBytes = 64 * 1024;

    explicit BroadcastAuthClient(Clock& clock, std::chrono::milliseconds timeout = kDefaultTimeout,
                                 QObject* parent = nullptr, std::unique_ptr<QNetworkAccessManager> network = nullptr);
    ~BroadcastAuthClient() override;

    // The authorisation URL below an application URL pattern whose "tenant" placeholders
    // become the tenant id (in lower case); none when the tenant id is not a host label, the
    // host would be sent in another form, or the URL is not an absolute http(s) URL.
    static std::optional<QUrl> authUrl(const QString& appUrlPattern, const QString& tenantId);
    // "socket_id=…&channel_name=…", every value percent-encoded.
    static QByteArray formBody(const QString& socketId, const QString& channelName);

    QCoro::Task<BroadcastAuthResult> authorize(QUrl url, QString channelName, QString socketId, QString token);

private:
    Clock& clock_;
    std::chrono::milliseconds timeout_;
    QNetworkAccessManager* network_;
};
