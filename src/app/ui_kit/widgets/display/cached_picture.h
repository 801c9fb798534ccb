#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class ImageFileCache;

// Fetches a picture through an image cache and hands it to `done` on the UI thread, unless the
// receiver has gone by then. `done` gets nothing when the picture cannot be had.
void loadCachedPicture(QWidget* receiver, ImageFileCache& cache, const QString& url, const QString& key,
                       std::function<void(std::optional<QImage>)> done);
