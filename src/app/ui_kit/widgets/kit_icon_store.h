#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>

// The icons' renderings, kept: each SVG file's text as it is drawn (the stroke width patched in,
// black for the current colour) and the images made from it per size, tint and stroke. Its owner
// may hand it to work on the pool: the stores are shared behind one lock.
class KitIconStore {
public:
    KitIconStore() = default;
    KitIconStore(const KitIconStore&) = delete;
    KitIconStore& operator=(const KitIconStore&) = delete;

    // The file's picture at `pixels`, tinted by source-in blending when the tint is valid; a
    // stroke width above zero replaces the set's width of 2. Transparent when the file is
    // missing or not SVG.
    QImage image(const QString& resource, QSize pixels, const QColor& tint, double strokeWidth);
    // The same, made afresh with nothing kept.
    static QImage render(const QString& resource, QSize pixels, const QColor& tint, double strokeWidth);
    // An SVG document rendered at `pixels`; a null image when the document is not SVG.
    static QImage renderSvg(const QByteArray& svg, QSize pixels, const QColor& tint);

private:
    QMutex lock_;
    QHash<QString, QByteArray> files_;  // by resource and stroke; empty when missing
    QHash<QString, QImage> images_;
};
