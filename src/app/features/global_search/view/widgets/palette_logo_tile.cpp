/*
 * Paints the logo on a rounded tile of 32 by 32. Colours are read from the theme at each paint, so
 * the tile stores none.
 */
#include "features/global_search/view/widgets/palette_logo_tile.h"

#include <QPainter>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

PaletteLogoTile::PaletteLogoTile(bool outlined, QWidget* parent) : QWidget(parent), outlined_(outlined) {
    setObjectName(QStringLiteral("paletteLogoTile"));
    setFixedSize(32, 32);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PaletteLogoTile::paintEvent(QPaintEvent*) {
    const ColorScheme& s = ctx::colorScheme(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor outline = s.outlineVariant;
    outline.setAlphaF(0.6);
    p.setPen(outlined_ ? QPen(outline, 1) : Qt::NoPen);
    p.setBrush(s.surfaceContainerLow.isValid() ? s.surfaceContainerLow : s.surface);
    // The half-pixel inset lines the 1 wide outline up with whole pixels. It leaves 31 a side, and
    // the logo gets 21 after its margin of 5.
    const QRectF tile = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(tile, 8, 8);
    KitIcons::paintPicture(p, tile.adjusted(5, 5, -5, -5), QStringLiteral(":/widgets/images/vanto_logo.svg"));
}
