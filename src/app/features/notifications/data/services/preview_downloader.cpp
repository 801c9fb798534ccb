/*
 * Downloads a file over HTTP into a temporary folder and reads it back for display. The address is
 * checked and a local name derived before the request is sent; the answer is then saved, and
 * preview passes the saved path to readFilePreview. Failures travel as text in std::expected.
 */
#include "features/notifications/data/services/preview_downloader.h"

#include <QSaveFile>

#include "core/networking/http_client.h"
#include "core/networking/http_client_error.h"
#include "features/notifications/domain/entities/upload_files_notification_entity.h"

namespace {

// The size refusal is recognised by its kind and the start of its message, so rewording that
// message in the client would let the raw text through.
QString failureText(const HttpClientError& error) {
    if (error.kind() == HttpClientError::Kind::receiveTimeout) return QStringLiteral("the download did not finish in time");
    // The client's refusal of an answer over its limit.
    if (error.kind() == HttpClientError::Kind::unknown && error.message().startsWith(QStringLiteral("the answer is larger")))
        return QStringLiteral("the file is larger than 64 MiB");
    return error.message();
}

}  // namespace

// The client is built on *network_, so network_ must be declared before client_: it is then
// created first and destroyed last. QTemporaryDir replaces the XXXXXX with random characters.
PreviewDownloader::PreviewDownloader(Clock& clock, std::unique_ptr<QNetworkAccessManager> network)
    : network_(network ? std::move(network) : std::make_unique<QNetworkAccessManager>()),
      client_(std::make_unique<HttpClient>(*network_, clock)),
      folder_(QDir::tempPath() + QStringLiteral("/vanto-previews-XXXXXX")) {
    client_->setMaxAnswerBytes(kLimit);
}

// Defined here, where HttpClient is complete; the header has just a forward declaration, which
// unique_ptr cannot delete through.
PreviewDownloader::~PreviewDownloader() = default;

QString PreviewDownloader::localNameOf(const QUrl& url) {
    // Takes what follows the last slash: "/files/report.pdf" gives "report.pdf", and "/files/"
    // gives an empty segment, which download refuses.
    const QString segment = url.path().section(u'/', -1);
    if (segment.isEmpty() || segment == u"." || segment == u"..") return {};
    const QString clean = cleanFileName(segment);
    // A leading dot would make a hidden name on Unix, so ".png" becomes "file.png".
    return clean.startsWith(u'.') ? QStringLiteral("file") + clean : clean;
}

QCoro::Task<std::expected<QString, QString>> PreviewDownloader::download(QUrl url) {
    // QUrl stores schemes in lowercase, so "HTTPS" in an address passes this comparison.
    if (url.scheme() != u"http" && url.scheme() != u"https") co_return std::unexpected(QStringLiteral("only http and https addresses are opened"));
    const QString name = localNameOf(url);
    if (name.isEmpty()) co_return std::unexpected(QStringLiteral("the address names no file"));
    if (!folder_.isValid()) co_return std::unexpected(QStringLiteral("no temporary folder"));
    const QString path = folder_.filePath(name);
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.keepBytes = true;
    HttpResponse response;
    try {
        response = co_await client_->fetch(std::move(request));
    } catch (const HttpClientError& error) {
        co_return std::unexpected(failureText(error));
    }
    // Other success codes, such as 204 or 206, are refused as well.
    if (response.statusCode != 200)
        co_return std::unexpected(QStringLiteral("Failed to fetch file. HTTP status: %1").arg(response.statusCode));
    QSaveFile file(path);
    // The order matters: commit runs after a complete write and puts the file in place under its
    // final name. Until then nothing partial appears at path, and an earlier file of that name
    // stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(response.bytes) != response.bytes.size() || !file.commit())
        co_return std::unexpected(QStringLiteral("the file could not be written"));
    co_return path;
}

// An error here means the download failed; a saved file that cannot be shown is a successful
// result whose kind says why.
QCoro::Task<std::expected<FilePreview, QString>> PreviewDownloader::preview(QUrl url) {
    const std::expected<QString, QString> path = co_await download(std::move(url));
    if (!path) co_return std::unexpected(path.error());
    co_return readFilePreview(*path);
}
