/*
 * Asks a tenant's server to authorise one channel. authUrl builds the address or refuses it, and
 * authorize posts the body made by formBody and sorts the answer: 200 without a network error is
 * authorized, 401 is unauthorized, the rest is failed. The time-out and the size limit both abort
 * the reply, which ends the same single await. Client and reply may be gone by then, so both are
 * tracked by QPointer.
 */
#include "core/services/realtime/broadcast_auth_client.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

#include "core/helpers/clock.h"
#include "core/networking/http_client.h"
#include "core/networking/tenant_host.h"

namespace {
// Deletes the reply later unless its manager already took it down.
struct ReplyGuard {
    QPointer<QNetworkReply> reply;
    ~ReplyGuard() {
        // Deferred, since the coroutine may have been resumed from one of the reply's own signals.
        if (reply) reply->deleteLater();
    }
};
}  // namespace

BroadcastAuthClient::BroadcastAuthClient(Clock& clock, std::chrono::milliseconds timeout, QObject* parent,
                                         std::unique_ptr<QNetworkAccessManager> network)
    : QObject(parent), clock_(clock), timeout_(timeout), network_(network ? network.release() : new QNetworkAccessManager) {
    // The parent now owns the manager, including one handed in and released above.
    network_->setParent(this);
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

BroadcastAuthClient::~BroadcastAuthClient() = default;

std::optional<QUrl> BroadcastAuthClient::authUrl(const QString& appUrlPattern, const QString& tenantId) {
    const std::optional<QString> label = tenantHostLabel(tenantId);
    if (!label) return std::nullopt;
    QString text = appUrlPattern;
    // Replaces each "tenant" in the pattern, in the path as well as the host. Strict mode makes
    // malformed text invalid instead of repairing it.
    QUrl url(text.replace(QStringLiteral("tenant"), *label), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return std::nullopt;
    // The host as sent must be the one built: the token goes there.
    const QString host = QUrl(appUrlPattern, QUrl::StrictMode).host(QUrl::FullyEncoded).replace(QStringLiteral("tenant"), *label);
    // The expected host is filled from the pattern's host alone, so it does not depend on how the
    // complete text was parsed.
    if (!hostIsExactly(url, host)) return std::nullopt;
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    // With the trailing slashes gone, "/app/" becomes "/app/api/broadcasting/auth" without a
    // double slash.
    url.setPath(path + QStringLiteral("/api/broadcasting/auth"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QByteArray BroadcastAuthClient::formBody(const QString& socketId, const QString& channelName) {
    // Encoding keeps separators inside a value from splitting the form: "a&b" is sent as "a%26b".
    return "socket_id=" + QUrl::toPercentEncoding(socketId) + "&channel_name=" + QUrl::toPercentEncoding(channelName);
}

QCoro::Task<BroadcastAuthResult> BroadcastAuthClient::authorize(QUrl url, QString channelName, QString socketId,
                                                                QString token) {
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("X-Requested-With", "XMLHttpRequest");
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QPointer<BroadcastAuthClient> self(this);
    const ReplyGuard guard{network_->post(request, formBody(socketId, channelName))};
    QPointer<QNetworkReply> reply = guard.reply;
    reply->setReadBufferSize(HttpClient::kReadBufferBytes);
    // Aborting finishes the reply, so a time-out resumes the await below.
    const auto timer = clock_.singleShot(timeout_, [reply] {
        if (reply) reply->abort();
    });
    auto tooLarge = std::make_shared<bool>(false);
    // Nothing is read before the end, so bytesAvailable counts the unread body so far: 65536 bytes
    // pass, 65537 do not.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, tooLarge] {
        if (*tooLarge || !reply || reply->bytesAvailable() <= kMaxAnswerBytes) return;
        *tooLarge = true;
        // Queued so that the reply is not aborted inside its own readyRead; the flag set before
        // lets this happen once.
        QMetaObject::invokeMethod(reply, [reply] { if (reply) reply->abort(); }, Qt::QueuedConnection);
    });
    co_await reply.data();
    if (!self || !reply || *tooLarge) co_return BroadcastAuthResult{};

    BroadcastAuthResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Both are checked because an answer cut off after its headers still carries status 200.
    if (result.status == 200 && reply->error() == QNetworkReply::NoError) {
        const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
        result.kind = BroadcastAuthResult::Kind::authorized;
        result.body = document.isObject() ? document.object() : QJsonObject();
    } else if (result.status == 401) {
        result.kind = BroadcastAuthResult::Kind::unauthorized;
    }
    co_return result;
}
