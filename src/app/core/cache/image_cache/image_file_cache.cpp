#include "core/cache/image_cache/image_file_cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>
#include <qcoro/qcoronetworkreply.h>

#include "core/helpers/clock.h"
#include "core/services/logging/dev_log.h"

namespace {

constexpr int kTransferTimeoutMs = 30'000;
constexpr int kMaxRedirects = 5;

const DevChannelLog& trace() {
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("image-cache"));
    return channel;
}

bool isEntryFileName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{64}$"));
    return pattern.match(name).hasMatch();
}

struct ReplyGuard {
    QPointer<QNetworkReply> reply;
    ~ReplyGuard() {
        if (reply) reply->deleteLater();
    }
};

}  // namespace

ImageFileCache::ImageFileCache(ImageCacheConfig config, Clock& clock, QObject* parent)
    : ImageFileCache(std::move(config), clock, std::unique_ptr<QNetworkAccessManager>()) {
    setParent(parent);
}

ImageFileCache::ImageFileCache(ImageCacheConfig config, Clock& clock, std::unique_ptr<QNetworkAccessManager> network)
    : config_(std::move(config)), clock_(clock), network_(network ? network.release() : new QNetworkAccessManager) {
    network_->setParent(this);
    files_.setMaxThreadCount(1);
    QString root = config_.rootDirectory;
    if (root.isEmpty())
        root = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/image_cache");
    directory_ = QDir(root).filePath(config_.storeName);
    network_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

ImageFileCache::~ImageFileCache() = default;

QString ImageFileCache::fileNameFor(const QString& key) {
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool ImageFileCache::isFetchable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

void ImageFileCache::loadIndex() {
    if (indexed_) return;
    indexed_ = true;
    const QDir dir(directory_);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files) {
        if (!isEntryFileName(file.fileName())) continue;
        const qint64 at = file.lastModified().toMSecsSinceEpoch();
        fetchedAt_.insert(file.fileName(), at);
        byAge_.insert({at, file.fileName()});
    }
    enforceLimit();
}

int ImageFileCache::entryCount() {
    loadIndex();
    return static_cast<int>(fetchedAt_.size());
}

std::optional<QString> ImageFileCache::cachedFile(const QString& key) {
    loadIndex();
    const QString name = fileNameFor(key);
    const auto found = fetchedAt_.constFind(name);
    if (found == fetchedAt_.constEnd()) return std::nullopt;
    const qint64 ageMs = clock_.nowMs() - found.value();
    if (ageMs >= std::chrono::duration_cast<std::chrono::milliseconds>(config_.stalePeriod).count()) return std::nullopt;
    const QString path = QDir(directory_).filePath(name);
    if (!QFileInfo::exists(path)) {
        forget(name);
        return std::nullopt;
    }
    return path;
}

QCoro::Task<std::optional<QString>> ImageFileCache::getFile(QString url, QString key) {
    if (key.isEmpty()) key = url;
    if (auto cached = cachedFile(key)) co_return cached;
    QPointer<ImageFileCache> self(this);
    const bool downloaded = co_await download(url, key);
    if (!self || !downloaded) co_return std::nullopt;
    co_return cachedFile(key);
}

QCoro::Task<bool> ImageFileCache::download(QString urlText, QString key) {
    if (key.isEmpty()) key = urlText;
    const QUrl url(urlText, QUrl::StrictMode);
    if (!isFetchable(url)) {
        trace()(QStringLiteral("refused a URL that is not http(s)"));
        co_return false;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    QPointer<ImageFileCache> self(this);
    const ReplyGuard guard{network_->get(request)};
    QPointer<QNetworkReply> reply = guard.reply;
    const qint64 cap = config_.maxFileBytes;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, cap](qint64 received, qint64 total) {
        if (reply && (received > cap || total > cap)) reply->abort();
    });
    co_await reply.data();
    if (!self || !reply) co_return false;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        trace()(QStringLiteral("download failed, status %1").arg(status));
        co_return false;
    }
    const QByteArray bytes = reply->readAll();
    if (bytes.isEmpty() || bytes.size() > cap) co_return false;
    co_return co_await store(fileNameFor(key), bytes);
}

QCoro::Task<bool> ImageFileCache::store(QString fileName, QByteArray bytes) {
    loadIndex();
    const QString directory = directory_;
    const QDateTime now = clock_.now();
    QPointer<ImageFileCache> self(this);
    QFuture<bool> writing = QtConcurrent::run(&files_, [directory, fileName, bytes, now] {
        if (!QDir().mkpath(directory)) return false;
        const QString path = QDir(directory).filePath(fileName);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) return false;
        QFile stamped(path);
        if (stamped.open(QIODevice::Append)) stamped.setFileTime(now, QFileDevice::FileModificationTime);
        return true;
    });
    const bool written = co_await writing;
    if (!self || !written) co_return false;
    forget(fileName);
    fetchedAt_.insert(fileName, now.toMSecsSinceEpoch());
    byAge_.insert({now.toMSecsSinceEpoch(), fileName});
    enforceLimit();
    co_return true;
}

void ImageFileCache::remove(const QString& key) {
    loadIndex();
    const QString name = fileNameFor(key);
    QFile::remove(QDir(directory_).filePath(name));
    forget(name);
}

void ImageFileCache::forget(const QString& fileName) {
    const auto found = fetchedAt_.constFind(fileName);
    if (found == fetchedAt_.constEnd()) return;
    byAge_.erase({found.value(), fileName});
    fetchedAt_.erase(found);
}

void ImageFileCache::enforceLimit() {
    while (static_cast<int>(fetchedAt_.size()) > std::max(0, config_.maxEntries)) {
        const QString oldest = byAge_.begin()->second;
        QFile::remove(QDir(directory_).filePath(oldest));
        forget(oldest);
    }
}
