/*
 * Picks a widget for an icon source: a label with a ready pixmap for icon data, glyphs and local
 * SVG pictures, an animation view for local Lottie files, and a NetworkIcon for web addresses.
 * kindOf() makes the choice and getIconWidget() acts on it, so each std::get there matches the
 * alternative that the kind implies. A source that fits no other kind ends in the missing-image
 * glyph.
 */
#include "ui_kit/widgets/icon_helper.h"

#include <QLabel>
#include <cmath>

#include "ui_kit/widgets/kit_caches.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/network_icon.h"

namespace {
bool isNetwork(const QString& text) {
    return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"));
}

QString pathPart(const QString& text) { return text.section(QLatin1Char('?'), 0, 0); }

QLabel* pixmapLabel(const QPixmap& pixmap, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(size, size);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(pixmap);
    return label;
}

// A missing colour is handed on as an invalid QColor.
QPixmap tintedSvg(const QString& path, int size, const std::optional<QColor>& color) {
    return QPixmap::fromImage(KitIcons::renderPicture(path, QSize(size, size), color.value_or(QColor())));
}
}  // namespace

IconKind IconHelper::kindOf(const IconSource& icon) {
    if (std::holds_alternative<QIcon>(icon)) return IconKind::iconData;
    // An empty glyph, such as one whose name is not embedded, would draw nothing, so it counts as
    // a fallback.
    if (const auto* glyph = std::get_if<IconGlyph>(&icon)) return glyph->isEmpty() ? IconKind::fallback : IconKind::glyph;
    const QString text = std::get<QString>(icon).trimmed();
    // The query is cut off and case ignored just for comparing the ending: "pics/a.SVG?v=2" counts
    // as svg.
    const QString path = pathPart(text).toLower();
    const bool network = isNetwork(text);
    if (path.endsWith(QLatin1String(".json"))) return network ? IconKind::networkLottie : IconKind::lottie;
    if (path.endsWith(QLatin1String(".svg"))) return network ? IconKind::networkSvg : IconKind::svg;
    return IconKind::fallback;
}

QWidget* IconHelper::getIconWidget(const IconSource& icon, double size, std::optional<QColor> color,
                                   std::optional<ColorLottieDelegates> delegates, QWidget* parent) {
    // Widgets get a whole-pixel side: 17.6 becomes 18. Glyphs are still rendered from the
    // unrounded size.
    const int px = static_cast<int>(std::lround(size));
    const QColor glyphColor = color.value_or(QColor(Qt::black));
    switch (kindOf(icon)) {
    case IconKind::iconData: {
        QWidget* label = pixmapLabel(std::get<QIcon>(icon).pixmap(px, px), px, parent);
        label->setObjectName(QStringLiteral("iconData"));
        return label;
    }
    case IconKind::glyph: {
        QWidget* label = pixmapLabel(std::get<IconGlyph>(icon).render(size, glyphColor), px, parent);
        label->setObjectName(QStringLiteral("iconGlyph"));
        return label;
    }
    case IconKind::lottie: {
        auto* view = new LottieView(std::get<QString>(icon).trimmed(), QSize(px, px), delegates, parent);
        view->setObjectName(QStringLiteral("iconLottie"));
        return view;
    }
    case IconKind::svg: {
        // Takes the optional colour itself, not glyphColor, so a picture without a given colour is
        // not asked for in black.
        QWidget* label = pixmapLabel(tintedSvg(std::get<QString>(icon).trimmed(), px, color), px, parent);
        label->setObjectName(QStringLiteral("iconSvg"));
        return label;
    }
    case IconKind::networkLottie:
    case IconKind::networkSvg:
        return new NetworkIcon(std::get<QString>(icon), kindOf(icon) == IconKind::networkSvg ? NetworkIcon::Kind::svg
                                                                                            : NetworkIcon::Kind::lottie,
                               px, color, delegates, parent);
    case IconKind::fallback: break;
    }
    // Reached by the fallback kind alone, as the other cases have returned.
    QWidget* label = pixmapLabel(KitCaches::glyphOf(parent, IconGlyph::missingImageName()).render(size, glyphColor), px, parent);
    label->setObjectName(QStringLiteral("iconFallback"));
    return label;
}
