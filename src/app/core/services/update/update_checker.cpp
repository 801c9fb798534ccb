/*
 * Reads the update feed over HTTP and decides whether its newest release is ahead of the running
 * version. A check fetches, parses, compares, then stores the result and signals it; a failure at
 * any of the first steps throws with a trace of how far it got. Timed checks take the same path,
 * but turn that exception into a signal. The feed URL has to be set before the first check.
 */
#include "core/services/update/update_checker.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "core/helpers/detached.h"

namespace {
constexpr int feedTimeoutMs = 30000;
constexpr qint64 maxFeedBytes = 4 * 1024 * 1024;
}  // namespace

UpdateChecker::UpdateChecker(QString currentVersion, Clock& clock, NetworkFactory network, QObject* parent)
    : QObject(parent), currentVersion_(std::move(currentVersion)), clock_(clock), makeNetwork_(std::move(network)) {}

UpdateChecker::~UpdateChecker() = default;

QCoro::Task<> UpdateChecker::setFeedUrl(QUrl url) {
    feedUrl_ = std::move(url);
    co_return;
}

QCoro::Task<UpdateCheckResult> UpdateChecker::checkForUpdates() {
    const QUrl url = feedUrl_;
    QString trace = QStringLiteral("checkForUpdates > fetch %1").arg(url.toString());
    if (!url.isValid() || url.isEmpty()) throw UpdateCheckError(QStringLiteral("No update feed is set"), trace);

    // Made at the first check and kept for later ones. A missing factory, or one that returns
    // null, falls back to a plain manager.
    if (!network_) network_ = makeNetwork_ ? makeNetwork_() : nullptr;
    if (!network_) network_ = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(url);
    request.setTransferTimeout(feedTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("Accept", "application/rss+xml, application/xml, text/xml");

    // The checker may be destroyed during the wait, taking the manager and its replies with it, so
    // both guards are tested before any member is touched again.
    QPointer<UpdateChecker> self(this);
    QPointer<QNetworkReply> reply = network_->get(request);
    co_await qCoro(reply.data()).waitForFinished();
    if (!self || !reply) throw UpdateCheckError(QStringLiteral("The update check was cancelled"), trace);
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without an HTTP answer the status attribute is unset and reads as 0, so a trace ending in
    // "HTTP 0" means no response arrived, while "HTTP 404" came from the server.
    if (reply->error() != QNetworkReply::NoError) {
        throw UpdateCheckError(QStringLiteral("Could not fetch the update feed: %1").arg(reply->errorString()),
                               trace + QStringLiteral(" > HTTP %1").arg(status));
    }
    // At most 4194304 bytes reach the parser; the rest of a longer body is left unread.
    const QByteArray body = reply->read(maxFeedBytes);
    trace += QStringLiteral(" > HTTP %1 > parse").arg(status);
    const auto appcast = Appcast::parse(body);
    if (!appcast) throw UpdateCheckError(QStringLiteral("The update feed is malformed: %1").arg(appcast.error()), trace);

    UpdateCheckResult result{currentVersion_, appcast->newest(), false};
    if (result.newest) {
        const auto order = compareVersions(result.newest->displayVersion(), currentVersion_);
        // If the two versions yield no order, no update is announced, though newest stays filled
        // in.
        result.updateAvailable = order.has_value() && *order > 0;
    }
    // Stored before the signal, so a slot that calls lastResult() sees this check. A failed check
    // never gets here and leaves the previous result in place.
    lastResult_ = result;
    Q_EMIT checked(result);
    co_return result;
}

QCoro::Task<> UpdateChecker::setScheduledCheckInterval(std::chrono::seconds interval) {
    interval_ = interval;
    // The old timer goes first, so two schedules never run together; a zero or negative interval
    // leaves none.
    schedule_.reset();
    if (interval.count() > 0) {
        QPointer<UpdateChecker> self(this);
        schedule_ = clock_.every(interval, [self] {
            if (self) detached(self->runScheduledCheck());
        });
    }
    co_return;
}

QCoro::Task<> UpdateChecker::runScheduledCheck() {
    QPointer<UpdateChecker> self(this);
    try {
        co_await checkForUpdates();
    } catch (const UpdateCheckError& e) {
        // A checker destroyed in mid-check also ends up here, through the cancelled error, and
        // then there is no object left to signal from.
        if (self) Q_EMIT scheduledCheckFailed(e.message(), e.trace());
    }
}
