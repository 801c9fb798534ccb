#include "features/notifications/data/services/preview_downloader.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>

#include "features/notifications/domain/entities/upload_files_notification_entity.h"

PreviewDownloader::PreviewDownloader(std::unique_ptr<QNetworkAccessManager> network)
    : network_(network ? std::move(network) : std::make_unique<QNetworkAccessManager>()),
      folder_(QDir::tempPath() + QStringLiteral("/vanto-previews-XXXXXX")) {}

PreviewDownloader::~PreviewDownloader() = default;

QString PreviewDownloader::localNameOf(const QUrl& url) {
    const QString segment = url.path().section(u'/', -1);
    if (segment.isEmpty() || segment == u"." || segment == u"..") return {};
    const QString clean = cleanFileName(segment);
    return clean.startsWith(u'.') ? QStringLiteral("file") + clean : clean;
}

QCoro::Task<std::expected<QString, QString>> PreviewDownloader::download(QUrl url) {
    if (url.scheme() != u"http" && url.scheme() != u"https") co_return std::unexpected(QStringLiteral("only http and https addresses are opened"));
    const QString name = localNameOf(url);
    if (name.isEmpty()) co_return std::unexpected(QStringLiteral("the address names no file"));
    if (!folder_.isValid()) co_return std::unexpected(QStringLiteral("no temporary folder"));
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network_->get(request);
    QPointer<QNetworkReply> guard(reply);
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, &tooLarge](qint64 received, qint64 total) {
        if (received > kLimit || total > kLimit) {
            tooLarge = true;
            reply->abort();
        }
    });
    co_await qCoro(reply).waitForFinished();
    if (!guard) co_return std::unexpected(QStringLiteral("the download was cancelled"));
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(reply, [](QNetworkReply* r) { r->deleteLater(); });
    if (tooLarge) co_return std::unexpected(QStringLiteral("the file is larger than 64 MiB"));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && status == 0) co_return std::unexpected(reply->errorString());
    if (status != 200) co_return std::unexpected(QStringLiteral("Failed to fetch file. HTTP status: %1").arg(status));
    const QByteArray body = reply->readAll();
    if (body.size() > kLimit) co_return std::unexpected(QStringLiteral("the file is larger than 64 MiB"));
    QSaveFile file(folder_.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit())
        co_return std::unexpected(QStringLiteral("the file could not be written"));
    co_return folder_.filePath(name);
}
