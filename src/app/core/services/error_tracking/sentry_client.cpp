/*
 * Completes events, passes them through the owner's hook and posts them as envelopes to the
 * address derived from the DSN. The message and exception captures only build an event and hand it
 * to captureEvent, which does the sending. Whether a DSN is held decides if the client is on, and
 * a generation number tells one owner's init from the next. The breadcrumb trail belongs to the
 * client, not to an init, so it survives both init and close.
 */
#include "core/services/error_tracking/sentry_client.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUuid>

#include "core/helpers/clock.h"
#include "core/helpers/secret_mask.h"

namespace {
constexpr int transferTimeoutMs = 15000;

QString newEventId() { return QUuid::createUuid().toString(QUuid::Id128); }

QByteArray compact(const QJsonObject& json) { return QJsonDocument(json).toJson(QJsonDocument::Compact); }
}  // namespace

SentryClient::SentryClient(Clock& clock, std::unique_ptr<QNetworkAccessManager> network, QObject* parent)
    : QObject(parent), clock_(clock), network_(network ? network.release() : new QNetworkAccessManager) {
    // The released pointer is owned by nobody until this call; as a child of the client, the
    // access is deleted with it.
    network_->setParent(this);
}

SentryClient::~SentryClient() = default;

// Returns whether the client is on and, if not, whether the DSN was blank or unreadable.
SentryInitResult SentryClient::init(SentryOptions options) {
    // Counted even when the DSN turns out unusable, because the previous owner's options are
    // replaced in that case too.
    ++generation_;
    const bool hasDsn = !options.dsn.trimmed().isEmpty();
    dsn_ = hasDsn ? SentryDsn::parse(options.dsn) : std::nullopt;
    wipeSecret(options.dsn);  // only the parsed form is kept
    options_ = std::move(options);
    if (dsn_) return SentryInitResult::enabled;
    // A disabled client has no use for the hook, and dropping it releases whatever the hook
    // captured.
    options_.beforeSend = nullptr;
    return hasDsn ? SentryInitResult::disabledMalformedDsn : SentryInitResult::disabledNoDsn;
}

void SentryClient::close() {
    // Moving on here as well makes a later close with the old number do nothing.
    ++generation_;
    dsn_.reset();
    options_ = SentryOptions{};
}

// Lets an owner shut down only its own init: if the first init gave 1 and another gave 2, close(1)
// leaves the newer one running.
void SentryClient::close(quint64 generation) {
    if (generation == generation_) close();
}

QCoro::Task<QString> SentryClient::captureMessage(QString message, SentryLevel level, SentryScope scope) {
    SentryEvent event;
    event.level = level;
    event.message = std::move(message);
    event.contexts = std::move(scope.contexts);
    return captureEvent(std::move(event));
}

QCoro::Task<QString> SentryClient::captureException(SentryException exception, SentryScope scope) {
    SentryEvent event;
    event.level = SentryLevel::error;
    event.exceptions.push_back(std::move(exception));
    event.contexts = std::move(scope.contexts);
    return captureEvent(std::move(event));
}

void SentryClient::addBreadcrumb(SentryBreadcrumb breadcrumb) {
    // Stamped on arrival, since the event that carries the breadcrumb may be captured much later.
    if (!breadcrumb.timestamp.isValid()) breadcrumb.timestamp = clock_.now();
    breadcrumbs_.push_back(std::move(breadcrumb));
    while (breadcrumbs_.size() > static_cast<size_t>(maxBreadcrumbs)) breadcrumbs_.pop_front();
}

// Fills only what the caller left empty, so an event that brings its own id, time, trail or
// release keeps it.
SentryEvent SentryClient::completed(SentryEvent event) const {
    if (event.eventId.isEmpty()) event.eventId = newEventId();
    if (event.breadcrumbs.empty()) event.breadcrumbs.assign(breadcrumbs_.begin(), breadcrumbs_.end());
    if (!event.timestamp.isValid()) event.timestamp = clock_.now();
    if (event.environment.isEmpty()) event.environment = options_.environment;
    if (event.release.isEmpty()) event.release = QStringLiteral("vanto_dudedev@" VANTO_VERSION);
    return event;
}

// An envelope is three newline-ended parts: header, item header and payload. Compact JSON escapes
// line breaks inside texts, so each part stays on one line.
QByteArray SentryClient::envelopeOf(const SentryEvent& event) const {
    const QByteArray payload = compact(event.toJson());
    const QJsonObject header{
        {QStringLiteral("event_id"), event.eventId},
        {QStringLiteral("sent_at"), event.timestamp.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("sdk"), QJsonObject{{QStringLiteral("name"), QStringLiteral("vanto.sentry")},
                                            {QStringLiteral("version"), QStringLiteral("1.0")}}},
    };
    // The length counts the payload's UTF-8 bytes, without the newline that follows it.
    const QJsonObject itemHeader{
        {QStringLiteral("type"), QStringLiteral("event")},
        {QStringLiteral("content_type"), QStringLiteral("application/json")},
        {QStringLiteral("length"), payload.size()},
    };
    return compact(header) + '\n' + compact(itemHeader) + '\n' + payload + '\n';
}

// Runs up to the post before the caller gets the task back, because QCoro tasks start at once. The
// hook and the envelope therefore see the options and trail of the moment of capture.
QCoro::Task<QString> SentryClient::captureEvent(SentryEvent event) {
    if (!dsn_) co_return QString();
    SentryEvent ready = completed(std::move(event));
    if (options_.beforeSend) {
        // The hook gets the completed event and may change it; what it returns is what gets sent.
        std::optional<SentryEvent> kept = options_.beforeSend(std::move(ready));
        if (!kept) co_return QString();
        ready = std::move(*kept);
    }

    QNetworkRequest request(dsn_->envelopeUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-sentry-envelope"));
    request.setRawHeader(QByteArrayLiteral("X-Sentry-Auth"), dsn_->authHeader(QString::fromLatin1(clientName)));
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(clientName));
    request.setTransferTimeout(transferTimeoutMs);

    // Read after the hook and copied into the coroutine, so the result names the event actually
    // posted.
    const QString eventId = ready.eventId;
    // The client can be destroyed while the reply is awaited, so both objects are held through
    // guarded pointers and checked before a member is touched again.
    QPointer<SentryClient> self(this);
    QPointer<QNetworkReply> reply(network_->post(request, envelopeOf(ready)));
    ++pending_;
    co_await reply.get();
    if (!self || !reply) co_return QString();
    --pending_;
    reply->deleteLater();
    // Without an HTTP answer the attribute is missing and reads as 0, which the range check
    // rejects.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool accepted = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    co_return accepted ? eventId : QString();
}
