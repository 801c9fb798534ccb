/*
 * Downloads a document into memory after checking its link, and watches the size both while the
 * data arrives and when the body is read. Whatever goes wrong, the caller gets the same general
 * failure. The details of a refused link, a failed request or an oversized body go to the log,
 * with links shortened by loggable().
 */
#include "features/orders_management/data/services/order_document_fetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QCoroNetworkReply>

namespace {

Failure documentFailure() { return Failure::of(QStringLiteral("Something went wrong!"), QStringLiteral("حدث خطأ ما !")); }

}  // namespace

OrderDocumentFetcher::OrderDocumentFetcher(std::shared_ptr<QNetworkAccessManager> network) : network_(std::move(network)) {}

QString OrderDocumentFetcher::loggable(const QUrl& url) {
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

QCoro::Task<Result<OrderDocumentBytes>> OrderDocumentFetcher::fetch(QString link) {
    // Strict mode makes a malformed link invalid instead of repairing it; blanks around the link
    // are still forgiven.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty()) {
        log_(QStringLiteral("refused a document link that is not https: %1").arg(loggable(url)));
        co_return std::unexpected(documentFailure());
    }
    if (!network_) co_return std::unexpected(documentFailure());
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QPointer<QNetworkReply> reply = network_->get(request);
    // The total is -1 while the size is unknown, so the received count is checked as well; a known
    // total stops the download early. abort() ends the reply with an error, which leads to the
    // failure branch below.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxBytes || total > kMaxBytes) reply->abort();
    });
    if (!reply->isFinished()) co_await reply.data();
    // The reply is a child of the network manager and can be destroyed during the wait; the
    // QPointer is null then.
    if (!reply) co_return std::unexpected(documentFailure());
    // Deletion waits for the event loop, so the reply can still be read below, where nothing
    // suspends any more.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        // The error text can name the whole link: only its code is logged.
        log_(QStringLiteral("document %1 failed: status %2, error %3").arg(loggable(reply->url())).arg(status).arg(int(reply->error())));
        co_return std::unexpected(documentFailure());
    }
    // One byte above the limit is asked for to tell a full body from one too large: 67108864 bytes
    // pass, 67108865 are refused.
    const QByteArray body = reply->read(kMaxBytes + 1);
    if (body.size() > kMaxBytes) {
        log_(QStringLiteral("document %1 is larger than the limit").arg(loggable(reply->url())));
        co_return std::unexpected(documentFailure());
    }
    co_return OrderDocumentBytes{body};
}
