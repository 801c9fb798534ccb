/*
 * Runs the fetch as a detached coroutine that reports to a callback.
 */
#include "ui_kit/widgets/display/cached_picture.h"

#include <QPointer>

#include "core/cache/image_cache/image_file_cache.h"
#include "core/helpers/detached.h"

namespace {
// Takes its arguments by value because it outlives the call; the cache must outlive the fetch. A
// file that doesn't decode counts as no picture.
QCoro::Task<> fetch(QPointer<QWidget> receiver, ImageFileCache* cache, QString url, QString key,
                    std::function<void(std::optional<QImage>)> done) {
    const std::optional<QString> file = co_await cache->getFile(url, key);
    // The receiver may have been destroyed during the wait, and `done` may capture it.
    if (!receiver) co_return;
    std::optional<QImage> image;
    if (file) {
        QImage loaded(*file);
        if (!loaded.isNull()) image = loaded;
    }
    done(image);
}
}  // namespace

void loadCachedPicture(QWidget* receiver, ImageFileCache& cache, const QString& url, const QString& key,
                       std::function<void(std::optional<QImage>)> done) {
    detached(fetch(QPointer<QWidget>(receiver), &cache, url, key, std::move(done)));
}
