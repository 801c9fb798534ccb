#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/state/scope.h"

class ImageFileCache;

// Fetches a picture through an image cache and hands it to `done` on the UI thread, unless the
// receiver has gone by then. `done` gets nothing when the picture cannot be had.
void loadCachedPicture(QWidget* receiver, ImageFileCache& cache, const QString& url, const QString& key,
                       std::function<void(std::optional<QImage>)> done);

// The same through the cache manager an ancestor of the receiver provides (Scope); false, and
// nothing started, while no ancestor provides one.
template <class CacheManager>
bool loadProvidedPicture(QWidget* receiver, const QString& url, const QString& key,
                         std::function<void(std::optional<QImage>)> done) {
    CacheManager* manager = Scope::maybeOf<CacheManager>(receiver);
    if (!manager) return false;
    loadCachedPicture(receiver, manager->cache(), url, key, std::move(done));
    return true;
}
