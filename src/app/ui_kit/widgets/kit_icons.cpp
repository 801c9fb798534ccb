/*
 * Draws icons and SVG pictures by turning a name into a resource path, finding the store to use
 * and painting the image it returns. The painter overloads look the store up through KitCaches,
 * while the others take it from the caller; both end in one shared drawing helper. Without a store
 * the image is rendered for that call alone. Mirroring is a separate step: callers pass a name
 * through forDirection before painting.
 */
#include "ui_kit/widgets/kit_icons.h"

#include <QFile>
#include <QPainter>
#include <QWidget>
#include <cmath>

#include "ui_kit/widgets/kit_caches.h"
#include "ui_kit/widgets/kit_icon_store.h"

namespace {
QString iconResource(const QString& name) { return QStringLiteral(":/icons/tabler/%1.svg").arg(name); }

QImage imageOf(KitIconStore* store, const QString& resource, QSize pixels, const QColor& tint, double strokeWidth) {
    return store ? store->image(resource, pixels, tint, strokeWidth)
                 : KitIconStore::render(resource, pixels, tint, strokeWidth);
}

void paintFile(KitIconStore* store, QPainter& painter, const QRectF& rect, const QString& resource, const QColor& tint,
               double strokeWidth) {
    if (rect.isEmpty()) return;
    // The image is made in device pixels and rounded up: a 20 by 20 rect at a ratio of 1.5 asks
    // for 30 by 30. The lower bound of 1 keeps a tiny rect from asking for an empty image.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(std::max(1, int(std::ceil(rect.width() * dpr))), std::max(1, int(std::ceil(rect.height() * dpr))));
    QImage image = imageOf(store, resource, pixels, tint, strokeWidth);
    image.setDevicePixelRatio(dpr);
    painter.drawImage(rect, image);
}

KitIconStore* storeOf(KitCaches* caches) { return caches ? &caches->icons() : nullptr; }
}  // namespace

void KitIcons::paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color,
                     double strokeWidth) {
    KitCaches* caches = KitCaches::maybeOf(painter);
    // Runs before the drawing and receives the name as passed in, even for an empty rect that
    // paintFile then skips. The overload that takes a store does not report to the watcher.
    if (caches && caches->paintWatcher()) caches->paintWatcher()(painter, rect, name);
    paintFile(storeOf(caches), painter, rect, iconResource(name), color, strokeWidth);
}

void KitIcons::paint(KitIconStore& store, QPainter& painter, const QRectF& rect, const QString& name,
                     const QColor& color, double strokeWidth) {
    paintFile(&store, painter, rect, iconResource(name), color, strokeWidth);
}

QPixmap KitIcons::pixmap(const QWidget* where, const QString& name, double size, const QColor& color,
                         qreal devicePixelRatio) {
    // Rounds up to whole device pixels, so size 24 at ratio 1.25 gives 30. The stroke is fixed at
    // 1.5 here, unlike in paint.
    const QSize pixels(int(std::ceil(size * devicePixelRatio)), int(std::ceil(size * devicePixelRatio)));
    QPixmap pm = QPixmap::fromImage(imageOf(storeOf(KitCaches::maybeOf(where)), iconResource(name), pixels, color, 1.5));
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

void KitIcons::paintPicture(QPainter& painter, const QRectF& rect, const QString& resource, const QColor& tint) {
    // A stroke width of 0 switches the patching off, so a picture keeps the widths written in its
    // file.
    paintFile(storeOf(KitCaches::maybeOf(painter)), painter, rect, resource, tint, 0);
}

void KitIcons::paintPicture(KitIconStore& store, QPainter& painter, const QRectF& rect, const QString& resource,
                            const QColor& tint) {
    paintFile(&store, painter, rect, resource, tint, 0);
}

QImage KitIcons::renderPicture(const QString& resource, QSize pixels, const QColor& tint) {
    return KitIconStore::render(resource, pixels, tint, 0);
}

QImage KitIcons::renderSvg(const QByteArray& svg, QSize pixels, const QColor& tint) {
    return KitIconStore::renderSvg(svg, pixels, tint);
}

bool KitIcons::has(const QString& name) { return QFile::exists(iconResource(name)); }

QString KitIcons::forDirection(const QString& name, Qt::LayoutDirection direction) {
    const bool end = name.endsWith(QLatin1String("-end"));
    if (!end && !name.endsWith(QLatin1String("-start"))) return name;
    // Cuts off "-end" (4 characters) or "-start" (6). Only the three stems below are mirrored, so
    // another name with such an ending is returned whole.
    const QStringView stem = QStringView(name).chopped(end ? 4 : 6);
    if (stem != u"chevron" && stem != u"chevrons" && stem != u"arrow") return name;
    // Right when both sides agree: an "-end" from left to right, or a "-start" from right to left.
    // So "arrow-start" becomes "arrow-right" under a right-to-left layout.
    const bool right = end == (direction == Qt::LeftToRight);
    return stem.toString() + (right ? QStringLiteral("-right") : QStringLiteral("-left"));
}
