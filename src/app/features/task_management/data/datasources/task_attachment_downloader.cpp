/*
 * Fetches an attachment into a temporary file and later reads that file as a picture or a PDF. A
 * download checks the address, fetches, checks the status and writes the bytes; a failure at one
 * of these steps gives the same user-facing Failure, and the fetch and status steps also log the
 * cause. The returned AttachmentFile shares ownership of the temporary file, which is deleted when
 * its last holder goes.
 */
#include "features/task_management/data/datasources/task_attachment_downloader.h"

#include <QDir>
#include <QImageReader>
#include <QPdfDocument>
#include <QPointer>

#include "core/networking/http_client.h"
#include "core/networking/http_client_error.h"
#include "core/services/logging/logger_logging.h"

namespace {

Failure loadFailure() {
    Failure failure = Failure::of(QStringLiteral("The file could not be loaded."), QStringLiteral("تعذّر تحميل الملف."));
    failure.icon = FailureIcons::error;
    return failure;
}

}  // namespace

// The client keeps using the manager it is given by reference, so network_ has to be initialised
// first and destroyed last; the declaration order of the two members ensures both.
TaskAttachmentDownloader::TaskAttachmentDownloader(Clock& clock, std::unique_ptr<QNetworkAccessManager> network)
    : network_(network ? std::move(network) : std::make_unique<QNetworkAccessManager>()),
      client_(std::make_unique<HttpClient>(*network_, clock)) {}

// Defined here because destroying the unique_ptr needs the complete HttpClient type, which the
// header only forward-declares.
TaskAttachmentDownloader::~TaskAttachmentDownloader() = default;

QString TaskAttachmentDownloader::loggable(const QUrl& url) {
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

QCoro::Task<Result<AttachmentFile>> TaskAttachmentDownloader::download(QUrl url) {
    const QString scheme = url.scheme().toLower();
    // Schemes other than http and https, such as file, are refused before a request is made, as is
    // an address without a host.
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        co_return std::unexpected(loadFailure());
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.keepBytes = true;
    HttpResponse response;
    try {
        response = co_await client_->fetch(std::move(request));
    } catch (const HttpClientError& error) {
        LoggerLogging::root().warning(QStringLiteral("Attachment download of %1 failed: %2")
                                   .arg(loggable(url), QString::number(int(error.kind()))));
        co_return std::unexpected(loadFailure());
    }
    // Accepts 200 to 299 only: 204 passes, while 304 and 404 end in the load failure.
    if (response.statusCode < 200 || response.statusCode >= 300) {
        LoggerLogging::root().warning(QStringLiteral("Attachment download of %1 answered %2")
                                   .arg(loggable(url), QString::number(response.statusCode)));
        co_return std::unexpected(loadFailure());
    }
    // Qt replaces the XXXXXX with a unique part. The .pdf ending is given to pictures too, so the
    // name says nothing about the content.
    auto file = std::make_shared<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/task-attachment-XXXXXX.pdf"));
    // A short write or failed flush, for instance on a full disk, counts as failure, so no
    // truncated file is handed out.
    if (!file->open() || file->write(response.bytes) != response.bytes.size() || !file->flush())
        co_return std::unexpected(loadFailure());
    // Closing releases the handle but keeps the file on disk, so the readers below can open it by
    // name.
    file->close();
    co_return AttachmentFile{file};
}

QImage TaskAttachmentDownloader::picture(const AttachmentFile& file) const {
    if (!file.file) return {};
    QImageReader reader(file.file->fileName());
    // Without this the reader would go by the .pdf ending; it has to look at the bytes instead. An
    // unreadable file gives a null image.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

bool TaskAttachmentDownloader::openDocument(QPdfDocument& document, const AttachmentFile& file) const {
    if (!file.file) return false;
    document.load(file.file->fileName());
    return document.status() != QPdfDocument::Status::Error;
}
