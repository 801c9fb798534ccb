#pragma once

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QUrl>
#include <expected>
#include <memory>

#include "core/helpers/clock.h"
#include "features/notifications/data/services/file_preview.h"

class HttpClient;

// The one plain request of the feature: the preview of an uploaded file, fetched by its http(s)
// address without any token, at most 64 MiB, into a private temporary folder removed at exit.
// It goes through a bare HTTP client, with the REST client's limits: the transfer time-out and
// the whole deadline on the clock, a bounded read buffer, and the size cap on every read.
class PreviewDownloader {
public:
    static constexpr qint64 kLimit = 64ll << 20;

    // A transport for tests; none: a manager of its own.
    explicit PreviewDownloader(Clock& clock, std::unique_ptr<QNetworkAccessManager> network = nullptr);
    ~PreviewDownloader();

    // The written file's path, or why it failed (in English; the screen puts it after its own text).
    QCoro::Task<std::expected<QString, QString>> download(QUrl url);
    // The file downloaded and read for its preview, or why the download failed.
    QCoro::Task<std::expected<FilePreview, QString>> preview(QUrl url);
    // The file name a URL is saved as: its last path segment as a plain name.
    static QString localNameOf(const QUrl& url);

private:
    std::unique_ptr<QNetworkAccessManager> network_;
    std::unique_ptr<HttpClient> client_;
    QTemporaryDir folder_;
};
