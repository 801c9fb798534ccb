#pragma once

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include <QCoroTask>

#include "core/helpers/work_pool.h"

class Clock;
class QNetworkAccessManager;
class ImageBackgroundFetcher;

// The settings of one named store.
struct ImageCacheConfig {
    QString storeName;                    // the store's folder name (a fixed text of ours)
    int maxEntries = 100;                 // more entries: the oldest downloads are dropped
    std::chrono::seconds stalePeriod{30 * 24 * 3600};  // an older entry is fetched again
    qint64 maxFileBytes = 10 * 1024 * 1024;            // a larger download is refused
    QString rootDirectory;                // empty: the application's cache location
};

// Downloaded images kept on disk, one file per cache key. A file is named by the SHA-256 of
// its key, never by the URL or any server text; only http(s) URLs are fetched. A file's
// modification time is its download time (on the cache's clock). Files are written on the work
// pool, in order; an entry is indexed (on the UI thread, which alone reads the index) once its file
// is complete.
class ImageFileCache : public QObject {
    Q_OBJECT
public:
    using NetworkFactory = std::function<std::unique_ptr<QNetworkAccessManager>()>;
    struct Entry {
        QString key;
        QString url;
    };

    explicit ImageFileCache(ImageCacheConfig config, Clock& clock, QObject* parent = nullptr);
    // Downloads through transports made by `network` (the program's; Qt's own when none): one for
    // the screens' downloads, one for the background fetches.
    ImageFileCache(ImageCacheConfig config, Clock& clock, NetworkFactory network);
    ~ImageFileCache() override;

    const ImageCacheConfig& config() const { return config_; }
    QString directory() const { return directory_; }

    static QString fileNameFor(const QString& key);
    static bool isFetchable(const QUrl& url);

    // The file of a fresh entry; none when absent or stale.
    std::optional<QString> cachedFile(const QString& key);
    // The cached file, or the URL downloaded under the key (the URL itself when key is empty).
    QCoro::Task<std::optional<QString>> getFile(QString url, QString key = {});
    // Downloads the URL and stores it under the key; false when refused or failed.
    QCoro::Task<bool> download(QString url, QString key = {});
    // Downloads the entries one after the other, each one whose key holds no fresh file (an entry
    // that fails or is refused is skipped), through a transport of their own so the screens'
    // downloads never queue behind them. The future ends once all are done, or the cache is gone.
    QFuture<void> fetchInBackground(std::vector<Entry> entries);
    void remove(const QString& key);
    int entryCount();

private:
    friend class ImageBackgroundFetcher;
    void loadIndex();
    // Writes the file on the work pool (in order, off the UI thread), then indexes it.
    QCoro::Task<bool> store(QString fileName, QByteArray bytes);
    // Writes a file and its modification time where the caller runs.
    static bool writeFile(const QString& directory, const QString& fileName, const QByteArray& bytes, const QDateTime& at);
    // Whether the key holds an entry younger than the stale period at `nowMs` (the index only).
    bool isFresh(const QString& fileName, qint64 nowMs);
    void index(const QString& fileName, qint64 atMs);
    void forget(const QString& fileName);
    void enforceLimit();

    ImageCacheConfig config_;
    Clock& clock_;
    QString directory_;
    NetworkFactory makeNetwork_;
    QNetworkAccessManager* network_;
    work_pool::Lane files_;
    ImageBackgroundFetcher* fetcher_ = nullptr;  // a child, made at the first background fetch
    bool indexed_ = false;
    QHash<QString, qint64> fetchedAt_;            // file name -> download time (ms)
    std::set<std::pair<qint64, QString>> byAge_;  // the same, oldest first
};
