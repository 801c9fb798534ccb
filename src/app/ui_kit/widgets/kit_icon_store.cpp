/*
 * Turns SVG files into tinted images and keeps the results. A request falls from the image lookup
 * to the patched file text and from there to the SVG renderer, with both stages filling their own
 * hash on a miss. The static render takes the same path without the hashes or the lock, so it
 * touches no shared state.
 */
#include "ui_kit/widgets/kit_icon_store.h"

#include <QFile>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>

namespace {
constexpr qsizetype kMaxImages = 2000;

QByteArray drawnFile(const QString& resource, double strokeWidth) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray svg = file.readAll();
    // Matches the attribute text exactly: 1.5 turns stroke-width="2" into stroke-width="1.5",
    // while other widths in the file stay as they are.
    if (strokeWidth > 0)
        svg.replace("stroke-width=\"2\"", "stroke-width=\"" + QByteArray::number(strokeWidth) + "\"");
    svg.replace("currentColor", "#000000");
    return svg;
}

QImage drawn(const QByteArray& svg, QSize pixels, const QColor& tint) {
    QImage image = svg.isEmpty() ? QImage() : KitIconStore::renderSvg(svg, pixels, tint);
    if (image.isNull()) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    return image;
}

QString fileKey(const QString& resource, double strokeWidth) {
    return resource + QLatin1Char('@') + QString::number(strokeWidth);
}
}  // namespace

QImage KitIconStore::image(const QString& resource, QSize pixels, const QColor& tint, double strokeWidth) {
    // The validity flag keeps an invalid tint apart from a valid, fully transparent black, since
    // both give 0 as the colour.
    const QString key = QStringLiteral("%1|%2x%3|%4|%5|%6")
                            .arg(resource)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(tint.isValid() ? tint.rgba() : 0u)
                            .arg(tint.isValid())
                            .arg(strokeWidth);
    // Held through reading and rendering too, so a second thread asking for the same icon waits
    // and then finds it kept.
    const QMutexLocker locked(&lock_);
    if (const auto it = images_.constFind(key); it != images_.constEnd()) return *it;
    const QString file = fileKey(resource, strokeWidth);
    auto svg = files_.constFind(file);
    if (svg == files_.constEnd()) svg = files_.insert(file, drawnFile(resource, strokeWidth));
    const QImage made = drawn(*svg, pixels, tint);
    // Drops the whole hash rather than single entries. The test runs before the insert, so at most
    // 2001 images are held.
    if (images_.size() > kMaxImages) images_.clear();
    images_.insert(key, made);
    return made;
}

QImage KitIconStore::renderSvg(const QByteArray& svg, QSize pixels, const QColor& tint) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    // Source-in keeps the alpha already drawn and takes the colour from the tint, so antialiased
    // edges survive.
    if (tint.isValid()) {
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), tint);
    }
    return image;
}

QImage KitIconStore::render(const QString& resource, QSize pixels, const QColor& tint, double strokeWidth) {
    return drawn(drawnFile(resource, strokeWidth), pixels, tint);
}
