#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>

#include "core/helpers/result.h"
#include "core/services/logging/dev_log.h"

class QNetworkAccessManager;

// The bytes of a fetched document (a result value of its own: an expected over a bare QByteArray
// trips GCC 12 inside coroutines).
struct OrderDocumentBytes {
    QByteArray bytes;
};

// Fetches an order's invoice or waybill from its signed link: https only, a plain GET without
// the application's token or headers, no downgrade on redirects, at most 64 MiB, and only a
// 200 answer counts. Logs name the scheme, host and path, never the query (signed links carry
// their credentials there).
class OrderDocumentFetcher {
public:
    static constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;

    explicit OrderDocumentFetcher(std::shared_ptr<QNetworkAccessManager> network);
    virtual ~OrderDocumentFetcher() = default;

    virtual QCoro::Task<Result<OrderDocumentBytes>> fetch(QString link);

    // "https://host/path" of a link, without query or fragment.
    static QString loggable(const QUrl& url);

private:
    std::shared_ptr<QNetworkAccessManager> network_;
    DevChannelLog log_ = DevLog::channel(QStringLiteral("orders-documents"));
};
