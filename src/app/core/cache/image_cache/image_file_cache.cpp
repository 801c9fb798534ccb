/*
 * Keeps downloaded images as files and an in-memory index of their download times. A lookup hashes
 * the key to a file name, checks its age in the index and then that the file exists. Downloads
 * awaited by a caller and the background queue use separate network managers but write through the
 * same lane, and both add to the index only after the write succeeded. fetchedAt_ and byAge_ hold
 * the same entries and must change together; the index is filled from the folder on first use.
 */
#include "core/cache/image_cache/image_file_cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <deque>

#include <QCoroFuture>
#include <qcoro/qcoronetworkreply.h>

#include "core/helpers/clock.h"
#include "core/services/logging/dev_log.h"

namespace {

// Qt counts this from the last bytes transferred, so a slow download that keeps moving is not cut
// off.
constexpr int kTransferTimeoutMs = 30'000;
constexpr int kMaxRedirects = 5;

const DevChannelLog& trace() {
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("image-cache"));
    return channel;
}

// Matches what fileNameFor() produces: 32 hash bytes as 64 lower-case hex digits. Files with other
// names are neither counted nor deleted by the limit.
bool isEntryFileName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{64}$"));
    return pattern.match(name).hasMatch();
}

// Releases the reply on every way out of the coroutine. It uses deleteLater() because the
// coroutine may be resumed from the reply's own signal.
struct ReplyGuard {
    QPointer<QNetworkReply> reply;
    ~ReplyGuard() {
        if (reply) reply->deleteLater();
    }
};

}  // namespace

// Downloads its jobs' entries one at a time with a transport of its own; each file is written on
// the cache's file lane and indexed when written.
class ImageBackgroundFetcher : public QObject {
public:
    struct Job {
        std::vector<ImageFileCache::Entry> entries;
        // Advanced before each fetch, so step() carries on with the following entry whether the
        // last one succeeded or not.
        std::size_t next = 0;
        QDateTime at;  // the batch's download time, on the cache's clock
        std::shared_ptr<QPromise<void>> done;
    };

    explicit ImageBackgroundFetcher(ImageFileCache* cache) : QObject(cache), cache_(cache) {}

    void add(Job job) {
        if (stopped_) {
            job.done->finish();
            return;
        }
        jobs_.push_back(std::move(job));
        if (!busy_) step();
    }

    // Ends the download in flight and every job; the transport goes with it.
    void stop() {
        stopped_ = true;
        if (reply_) {
            // abort() emits finished at once; without the disconnect its handler would run here
            // and go on with the queue.
            reply_->disconnect(this);
            reply_->abort();
            delete reply_.data();
        }
        for (Job& job : jobs_) job.done->finish();
        jobs_.clear();
        network_.reset();
    }

private:
    // Runs the queue up to the next entry that needs a download, then returns; the fetch calls it
    // again when it ends. Jobs whose entries are all skipped finish within the same call.
    void step() {
        busy_ = false;
        while (!stopped_ && !jobs_.empty()) {
            Job& job = jobs_.front();
            while (job.next < job.entries.size()) {
                const ImageFileCache::Entry& entry = job.entries[job.next++];
                const QString fileName = ImageFileCache::fileNameFor(entry.key);
                // Checked when the entry's turn comes, not when it was queued. A key listed twice
                // in a batch is fetched once: the first file is indexed at job.at, so the second
                // check sees an age of 0. A file stored after the batch was queued gives a
                // negative age and counts as fresh too.
                if (cache_->isFresh(fileName, job.at.toMSecsSinceEpoch())) continue;
                const QUrl url(entry.url, QUrl::StrictMode);
                if (!ImageFileCache::isFetchable(url)) continue;
                fetch(url, fileName, job.at);
                return;
            }
            job.done->finish();
            jobs_.pop_front();
        }
    }

    void fetch(const QUrl& url, const QString& fileName, const QDateTime& at) {
        busy_ = true;
        if (!network_) {
            network_ = cache_->makeNetwork_ ? cache_->makeNetwork_() : nullptr;
            if (!network_) network_ = std::make_unique<QNetworkAccessManager>();
            network_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        }
        QNetworkRequest request(url);
        request.setTransferTimeout(kTransferTimeoutMs);
        request.setMaximumRedirectsAllowed(kMaxRedirects);
        reply_ = network_->get(request);
        const qint64 cap = cache_->config_.maxFileBytes;
        QNetworkReply* reply = reply_;
        // The total is -1 when the server gives no length, so the received count is checked as
        // well. Aborting ends in the finished handler with an error, which moves on to the next
        // entry.
        connect(reply, &QNetworkReply::downloadProgress, this, [reply, cap](qint64 received, qint64 total) {
            if (received > cap || total > cap) reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply, fileName, at] {
            // From here the reply is this handler's to release, and stop() must not delete it.
            reply_ = nullptr;
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QByteArray bytes =
                reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299 ? reply->readAll() : QByteArray();
            if (bytes.isEmpty() || bytes.size() > cache_->config_.maxFileBytes) {
                step();
                return;
            }
            // Written off the UI thread, in order with the cache's other files; indexed here once
            // written. A fetcher stopped meanwhile hears nothing more.
            const QString directory = cache_->directory_;
            cache_->files_
                .start([directory, fileName, bytes, at] { return ImageFileCache::writeFile(directory, fileName, bytes, at); })
                .then(this, [this, fileName, at](bool written) {
                    if (stopped_) return;
                    if (written) cache_->index(fileName, at.toMSecsSinceEpoch());
                    step();
                });
        });
    }

    ImageFileCache* cache_;
    std::unique_ptr<QNetworkAccessManager> network_;
    QPointer<QNetworkReply> reply_;
    std::deque<Job> jobs_;
    bool busy_ = false;  // a download or its file write is under way
    bool stopped_ = false;
};

ImageFileCache::ImageFileCache(ImageCacheConfig config, Clock& clock, QObject* parent)
    : ImageFileCache(std::move(config), clock, NetworkFactory()) {
    setParent(parent);
}

ImageFileCache::ImageFileCache(ImageCacheConfig config, Clock& clock, NetworkFactory network)
    : config_(std::move(config)), clock_(clock), makeNetwork_(std::move(network)) {
    std::unique_ptr<QNetworkAccessManager> own = makeNetwork_ ? makeNetwork_() : nullptr;
    // Handed to the cache as a child object, so it is deleted with the cache.
    network_ = own ? own.release() : new QNetworkAccessManager;
    network_->setParent(this);
    QString root = config_.rootDirectory;
    if (root.isEmpty())
        root = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/image_cache");
    directory_ = QDir(root).filePath(config_.storeName);
    network_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

ImageFileCache::~ImageFileCache() {
    // The fetcher is a child, deleted by QObject's destructor only after the index and the lane
    // are gone. Stopping it first keeps it from using them and from queueing another write before
    // the lane is waited for.
    if (fetcher_) fetcher_->stop();
    files_.waitForDone();
}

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
    // The folder is scanned once; later changes reach the index only through index() and forget().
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

bool ImageFileCache::isFresh(const QString& fileName, qint64 nowMs) {
    loadIndex();
    const auto found = fetchedAt_.constFind(fileName);
    // An entry exactly as old as the stale period is already stale. Staleness alone deletes
    // nothing: the file stays until it is replaced, removed or pushed out by the limit.
    return found != fetchedAt_.constEnd() &&
           nowMs - found.value() < std::chrono::duration_cast<std::chrono::milliseconds>(config_.stalePeriod).count();
}

std::optional<QString> ImageFileCache::cachedFile(const QString& key) {
    const QString name = fileNameFor(key);
    if (!isFresh(name, clock_.nowMs())) return std::nullopt;
    const QString path = QDir(directory_).filePath(name);
    // The file can vanish behind the index, for example when the system clears its cache folder.
    // Dropping the entry lets the next request download it again.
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
    // Looked up again instead of assumed, since the limit may have dropped the new entry at once,
    // as it does when maxEntries is 0.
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
    // The wait may outlast the cache or the reply, so both are checked before either is used.
    if (!self || !reply) co_return false;
    // Without an HTTP answer the attribute is empty and reads as 0, which the range check refuses.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        trace()(QStringLiteral("download failed, status %1").arg(status));
        co_return false;
    }
    const QByteArray bytes = reply->readAll();
    // Measures the bytes in hand, because the progress check acts only when a progress signal
    // arrives. An empty body, such as that of a 204, is not stored.
    if (bytes.isEmpty() || bytes.size() > cap) co_return false;
    co_return co_await store(fileNameFor(key), bytes);
}

QFuture<void> ImageFileCache::fetchInBackground(std::vector<Entry> entries) {
    if (entries.empty()) return QtFuture::makeReadyFuture();
    if (!fetcher_) fetcher_ = new ImageBackgroundFetcher(this);
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    // Taken before the promise moves into the job; add() may finish the job before it returns.
    QFuture<void> future = done->future();
    ImageBackgroundFetcher::Job job{std::move(entries), 0, clock_.now(), std::move(done)};
    fetcher_->add(std::move(job));
    return future;
}

bool ImageFileCache::writeFile(const QString& directory, const QString& fileName, const QByteArray& bytes,
                               const QDateTime& at) {
    if (!QDir().mkpath(directory)) return false;
    const QString path = QDir(directory).filePath(fileName);
    // Writes to a temporary file and renames it on commit, so a failed write leaves any earlier
    // file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) return false;
    QFile stamped(path);
    // Setting the time needs an open file, and Append opens it without cutting its contents. A
    // failed stamp does not fail the write.
    if (stamped.open(QIODevice::Append)) stamped.setFileTime(at, QFileDevice::FileModificationTime);
    return true;
}

QCoro::Task<bool> ImageFileCache::store(QString fileName, QByteArray bytes) {
    const QString directory = directory_;
    // Taken once, so that the file's stamp and its index entry agree and the age stays the same
    // after a restart.
    const QDateTime now = clock_.now();
    QPointer<ImageFileCache> self(this);
    QFuture<bool> writing =
        files_.start([directory, fileName, bytes, now] { return writeFile(directory, fileName, bytes, now); });
    const bool written = co_await writing;
    if (!self || !written) co_return false;
    index(fileName, now.toMSecsSinceEpoch());
    co_return true;
}

void ImageFileCache::index(const QString& fileName, qint64 atMs) {
    loadIndex();
    // The old pair must leave byAge_ first, since a new time makes a different pair and the old
    // one would stay behind. The entry may exist even on the first call, as loadIndex() can have
    // just found the new file.
    forget(fileName);
    fetchedAt_.insert(fileName, atMs);
    byAge_.insert({atMs, fileName});
    enforceLimit();
}

void ImageFileCache::remove(const QString& key) {
    const QString name = fileNameFor(key);
    loadIndex();
    QFile::remove(QDir(directory_).filePath(name));
    forget(name);
}

void ImageFileCache::forget(const QString& fileName) {
    const auto found = fetchedAt_.constFind(fileName);
    if (found == fetchedAt_.constEnd()) return;
    // Needs the stored time to find the pair, so it comes before the erase from fetchedAt_.
    byAge_.erase({found.value(), fileName});
    fetchedAt_.erase(found);
}

void ImageFileCache::enforceLimit() {
    // With a limit of 50 and 52 entries the two oldest go; equal times are ordered by file name. A
    // negative limit counts as 0, and the loop stops at an empty index before begin() could be
    // invalid.
    while (static_cast<int>(fetchedAt_.size()) > std::max(0, config_.maxEntries)) {
        // A copy, because forget() erases the set element it comes from.
        const QString oldest = byAge_.begin()->second;
        QFile::remove(QDir(directory_).filePath(oldest));
        forget(oldest);
    }
}
