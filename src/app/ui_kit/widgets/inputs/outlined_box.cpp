/*
 * Paints a rounded box whose colours are functions called with the widget on every paint, so no
 * resolved colour is stored here.
 */
#include "ui_kit/widgets/inputs/outlined_box.h"

#include <QPainter>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

OutlinedBox::OutlinedBox(Look look, QWidget* parent) : QWidget(parent), look_(std::move(look)) {}

void OutlinedBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(look_.border ? QPen(look_.border(this), look_.borderWidth) : Qt::NoPen);
    p.setBrush(look_.fill ? QBrush(look_.fill(this)) : Qt::NoBrush);
    // The half-pixel inset keeps a border of width 1 inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), look_.radius, look_.radius);
    if (look_.chevron) {
        const double g = 16;
        // At width 200 the icon starts at 172 left to right, or at 12 right to left.
        const double x = layoutDirection() == Qt::RightToLeft ? 12 : width() - 12 - g;
        KitIcons::paint(p, QRectF(x, (height() - g) / 2, g, g), QStringLiteral("chevron-down"),
                        ctx::colorScheme(this).onSurfaceVariant);
    }
}
