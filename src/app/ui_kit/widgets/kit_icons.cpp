#include "ui_kit/widgets/kit_icons.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <QThread>
#include <cmath>
#include <memory>

#include "ui_kit/widgets/kit_icon_paint_watcher.h"

namespace {
QString iconResource(const QString& name) { return QStringLiteral(":/icons/tabler/%1.svg").arg(name); }

QImage draw(QSvgRenderer& renderer, QSize pixels, const QColor& tint) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    if (tint.isValid()) {
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), tint);
    }
    return image;
}

// One SVG renderer per file, with the stroke width patched in.
QSvgRenderer* fileRenderer(const QString& resource, double strokeWidth) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    const QString key = resource + QLatin1Char('@') + QString::number(strokeWidth);
    if (auto it = cache.constFind(key); it != cache.constEnd()) return it->get();
    QFile file(resource);
    std::shared_ptr<QSvgRenderer> result;
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray svg = file.readAll();
        if (strokeWidth > 0)
            svg.replace("stroke-width=\"2\"", "stroke-width=\"" + QByteArray::number(strokeWidth) + "\"");
        svg.replace("currentColor", "#000000");
        result = std::make_shared<QSvgRenderer>(svg);
        if (!result->isValid()) result.reset();
        else if (QCoreApplication::instance()) result->moveToThread(QCoreApplication::instance()->thread());
    }
    cache.insert(key, result);
    return result.get();
}

// Icons may be painted on worker threads (into images): the caches are shared behind one lock.
QImage renderedFile(const QString& resource, QSize pixels, const QColor& tint, double strokeWidth) {
    static QMutex lock;
    const QMutexLocker locked(&lock);
    static QHash<QString, QImage> cache;
    const QString key = QStringLiteral("%1|%2x%3|%4|%5|%6")
                            .arg(resource)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(tint.isValid() ? tint.rgba() : 0u)
                            .arg(tint.isValid())
                            .arg(strokeWidth);
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (QSvgRenderer* r = fileRenderer(resource, strokeWidth)) image = draw(*r, pixels, tint);
    if (cache.size() > 2000) cache.clear();
    cache.insert(key, image);
    return image;
}

void paintFile(QPainter& painter, const QRectF& rect, const QString& resource, const QColor& tint, double strokeWidth) {
    if (rect.isEmpty()) return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(std::max(1, int(std::ceil(rect.width() * dpr))), std::max(1, int(std::ceil(rect.height() * dpr))));
    QImage image = renderedFile(resource, pixels, tint, strokeWidth);
    image.setDevicePixelRatio(dpr);
    painter.drawImage(rect, image);
}

KitIconPaintWatcher& paintWatcher() {
    static KitIconPaintWatcher watcher;
    return watcher;
}

bool onUiThread() { return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread(); }
}  // namespace

void KitIcons::paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color,
                     double strokeWidth) {
    if (onUiThread() && paintWatcher()) paintWatcher()(painter, rect, name);
    paintFile(painter, rect, iconResource(name), color, strokeWidth);
}

void setKitIconPaintWatcher(KitIconPaintWatcher watcher) { paintWatcher() = std::move(watcher); }

QPixmap KitIcons::pixmap(const QString& name, double size, const QColor& color, qreal devicePixelRatio) {
    const QSize pixels(int(std::ceil(size * devicePixelRatio)), int(std::ceil(size * devicePixelRatio)));
    QPixmap pm = QPixmap::fromImage(renderedFile(iconResource(name), pixels, color, 1.5));
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

void KitIcons::paintPicture(QPainter& painter, const QRectF& rect, const QString& resource, const QColor& tint) {
    paintFile(painter, rect, resource, tint, 0);
}

QImage KitIcons::renderPicture(const QString& resource, QSize pixels, const QColor& tint) {
    return renderedFile(resource, pixels, tint, 0);
}

QImage KitIcons::renderSvg(const QByteArray& svg, QSize pixels, const QColor& tint) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return {};
    return draw(renderer, pixels, tint);
}

bool KitIcons::has(const QString& name) { return QFile::exists(iconResource(name)); }

QString KitIcons::forDirection(const QString& name, Qt::LayoutDirection direction) {
    const bool end = name.endsWith(QLatin1String("-end"));
    if (!end && !name.endsWith(QLatin1String("-start"))) return name;
    const QStringView stem = QStringView(name).chopped(end ? 4 : 6);
    if (stem != u"chevron" && stem != u"chevrons" && stem != u"arrow") return name;
    const bool right = end == (direction == Qt::LeftToRight);
    return stem.toString() + (right ? QStringLiteral("-right") : QStringLiteral("-left"));
}
