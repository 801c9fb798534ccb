/*
 * Answers the kit's questions about theme, direction, fonts and colours, and draws its SVG icons
 * and pictures. Drawing goes from paintResource or pixmap to rendered, which keeps finished
 * images, and from there to renderer, which keeps parsed files. Both caches are plain statics
 * without a lock, so drawing belongs on one thread.
 */
#include "ui_kit/widgets/display/kit_style.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>
#include <cmath>

#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/layout/window_size.h"
#include "ui_kit/widgets/context_extension.h"

namespace {
// Returned by reference so that setThemeOverride can assign to the one shared slot.
std::shared_ptr<const AppThemeData>& themeOverride() {
    static std::shared_ptr<const AppThemeData> theme;
    return theme;
}

// One SVG renderer per file, with the stroke width patched in.
QSvgRenderer* renderer(const QString& resource, double strokeWidth) {
    static QHash<QString, QSvgRenderer*> cache;
    // The width is part of the key because it is written into the SVG text before parsing, so each
    // width needs its own renderer.
    const QString key = resource + QLatin1Char('@') + QString::number(strokeWidth);
    auto it = cache.find(key);
    if (it != cache.end()) return it.value();
    QFile file(resource);
    QSvgRenderer* result = nullptr;
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray svg = file.readAll();
        // Only the exact text stroke-width="2" is replaced; other widths in the file stay. A width
        // of 0 leaves the drawing as it is.
        if (strokeWidth > 0)
            svg.replace("stroke-width=\"2\"", "stroke-width=\"" + QByteArray::number(strokeWidth) + "\"");
        svg.replace("currentColor", "#000000");
        result = new QSvgRenderer(svg);
        if (!result->isValid()) {
            delete result;
            result = nullptr;
        }
    }
    // Failures are stored as null too, so a missing or broken file isn't opened again on every
    // paint. The cached renderers are never deleted.
    cache.insert(key, result);
    return result;
}

QImage rendered(const QString& resource, QSize pixels, const QColor& tint, double strokeWidth) {
    static QHash<QString, QImage> cache;
    // Validity has its own field because an invalid tint and a fully transparent black both give 0
    // as their colour number, yet only the second one recolours.
    const QString key = QStringLiteral("%1|%2x%3|%4|%5|%6")
                            .arg(resource)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(tint.isValid() ? tint.rgba() : 0u)
                            .arg(tint.isValid())
                            .arg(strokeWidth);
    auto it = cache.find(key);
    if (it != cache.end()) return it.value();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (QSvgRenderer* r = renderer(resource, strokeWidth)) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        r->render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
        if (tint.isValid()) {
            // SourceIn keeps the alpha already drawn and replaces the colour, so the tint fills
            // just the strokes and their soft edges. It must come after the render.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(image.rect(), tint);
        }
    }
    // Bounds the memory used when many sizes and tints occur. Images handed out earlier stay
    // valid, as QImage shares its data by reference count.
    if (cache.size() > 2000) cache.clear();
    cache.insert(key, image);
    return image;
}

void paintResource(QPainter& painter, const QRectF& rect, const QString& resource, const QColor& tint,
                   double strokeWidth) {
    if (rect.isEmpty()) return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Rendered in device pixels to stay sharp: a 16 wide box at a ratio of 1.5 gives 24 pixels.
    const QSize pixels(std::max(1, int(std::ceil(rect.width() * dpr))), std::max(1, int(std::ceil(rect.height() * dpr))));
    QImage image = rendered(resource, pixels, tint, strokeWidth);
    // Works on a copy, which detaches here, so the cached image keeps its own ratio.
    image.setDevicePixelRatio(dpr);
    painter.drawImage(rect, image);
}
}  // namespace

// The override serves only widgets without a KitThemeHolder; a holder wins over it. Don't keep the
// reference across setThemeOverride, which may free the theme behind it.
const AppThemeData& KitStyle::theme(const QWidget* widget) {
    if (const auto& theme = themeOverride(); theme && !KitThemeHolder::maybeOf(widget)) return *theme;
    return ctx::theme(widget);
}

void KitStyle::setThemeOverride(std::shared_ptr<const AppThemeData> theme) { themeOverride() = std::move(theme); }

bool KitStyle::isRtl(const QWidget* widget) {
    return widget ? widget->layoutDirection() == Qt::RightToLeft
                  : QGuiApplication::layoutDirection() == Qt::RightToLeft;
}

// Under a holder the language decides; without one, right-to-left layout stands in for Arabic.
bool KitStyle::isArabic(const QWidget* widget) {
    if (widget && KitThemeHolder::maybeOf(widget)) return ctx::isAr(widget);
    return isRtl(widget);
}

bool KitStyle::isWide(const QWidget* widget) { return windowWidthOf(widget) >= 920; }

// A weight or size of 0 or less keeps the value of the role's style.
QFont KitStyle::font(const QWidget* widget, TextRole role, int weight, double size) {
    TextStyle style = textStyle(widget, role);
    if (weight > 0) style.weight = weight;
    if (size > 0) style.size = size;
    return style.toFont();
}

// Replaces the colour's alpha rather than multiplying it.
QColor withAlpha(QColor c, double a) {
    c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return c;
}

// Gives the opaque colour seen when c lies on base: white at alpha 0.5 over black gives 0.5 in
// each channel. The base's own alpha is ignored.
QColor blendOver(const QColor& c, const QColor& base) {
    const double a = c.alphaF();
    auto mix = [a](double top, double bottom) { return top * a + bottom * (1 - a); };
    return QColor::fromRgbF(static_cast<float>(mix(c.redF(), base.redF())),
                            static_cast<float>(mix(c.greenF(), base.greenF())),
                            static_cast<float>(mix(c.blueF(), base.blueF())), 1.0f);
}

// Picks the nearest named weight, with halves going up: 649 is DemiBold and 650 is Bold.
QFont::Weight fontWeightOf(int cssWeight) {
    if (cssWeight >= 850) return QFont::Black;
    if (cssWeight >= 750) return QFont::ExtraBold;
    if (cssWeight >= 650) return QFont::Bold;
    if (cssWeight >= 550) return QFont::DemiBold;
    if (cssWeight >= 450) return QFont::Medium;
    if (cssWeight >= 350) return QFont::Normal;
    if (cssWeight >= 250) return QFont::Light;
    if (cssWeight >= 150) return QFont::ExtraLight;
    return QFont::Thin;
}

static QString iconResource(const QString& name) { return QStringLiteral(":/icons/tabler/%1.svg").arg(name); }

void KitIcons::paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color,
                     double strokeWidth) {
    paintResource(painter, rect, iconResource(name), color, strokeWidth);
}

QPixmap KitIcons::pixmap(const QString& name, double size, const QColor& color, qreal devicePixelRatio) {
    const QSize pixels(int(std::ceil(size * devicePixelRatio)), int(std::ceil(size * devicePixelRatio)));
    QPixmap pm = QPixmap::fromImage(rendered(iconResource(name), pixels, color, 1.5));
    // Makes the pixmap measure `size` again in logical units: 16 at a ratio of 2 holds 32 pixels.
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

// The 0 keeps the file's stroke widths, and an invalid tint keeps its colours, except that
// currentColor comes out black.
void KitIcons::paintPicture(QPainter& painter, const QRectF& rect, const QString& resource, const QColor& tint) {
    paintResource(painter, rect, resource, tint, 0);
}

bool KitIcons::has(const QString& name) { return QFile::exists(iconResource(name)); }

// The owner must not have a layout yet, as Qt refuses a second one. Margins are rounded to whole
// pixels, and a null child leaves the layout empty.
QVBoxLayout* holderLayout(QWidget* owner, QWidget* child, QMarginsF margins) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins.toMargins());
    layout->setSpacing(0);
    if (child) layout->addWidget(child);
    return layout;
}
