#include "ui_kit/widgets/icon_helper.h"

#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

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

QPixmap tintedSvg(const QString& path, int size, const std::optional<QColor>& color) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, size, size));
    if (color) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), *color);
    }
    return pixmap;
}

// A rounded grey box that stands in for a picture being fetched.
QWidget* placeholder(int size, const std::optional<QColor>& color, QWidget* parent) {
    auto* box = new QLabel(parent);
    box->setObjectName(QStringLiteral("iconPlaceholder"));
    box->setFixedSize(size, size);
    box->setStyleSheet(QStringLiteral("background: %1; border-radius: 15px;")
                           .arg(color.value_or(QColor(0x9E, 0x9E, 0x9E)).name()));
    return box;
}
}  // namespace

IconKind IconHelper::kindOf(const IconSource& icon) {
    if (std::holds_alternative<QIcon>(icon)) return IconKind::iconData;
    if (const auto* glyph = std::get_if<IconGlyph>(&icon)) return glyph->isEmpty() ? IconKind::fallback : IconKind::glyph;
    const QString text = std::get<QString>(icon).trimmed();
    const QString path = pathPart(text).toLower();
    const bool network = isNetwork(text);
    if (path.endsWith(QLatin1String(".json"))) return network ? IconKind::networkLottie : IconKind::lottie;
    if (path.endsWith(QLatin1String(".svg"))) return network ? IconKind::networkSvg : IconKind::svg;
    return IconKind::fallback;
}

QWidget* IconHelper::getIconWidget(const IconSource& icon, double size, std::optional<QColor> color,
                                   std::optional<ColorLottieDelegates> delegates, QWidget* parent) {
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
        QWidget* label = pixmapLabel(tintedSvg(std::get<QString>(icon).trimmed(), px, color), px, parent);
        label->setObjectName(QStringLiteral("iconSvg"));
        return label;
    }
    case IconKind::networkLottie:
    case IconKind::networkSvg:
        // Network pictures are fetched through the image cache; until then a placeholder shows.
        return placeholder(px, color, parent);
    case IconKind::fallback: break;
    }
    QWidget* label = pixmapLabel(IconGlyph::missingImage().render(size, glyphColor), px, parent);
    label->setObjectName(QStringLiteral("iconFallback"));
    return label;
}
