/*
 * Draws a check or a cross icon for an active flag. The static function does the drawing for a
 * given cell, and the widget's paint event passes its own rectangle to it, so both give the same
 * mark.
 */
#include "features/inventory/view/widgets/inventory_active_check.h"

#include <QPainter>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

void InventoryActiveCheck::paint(QPainter& p, const QRectF& cell, bool active, const QWidget* context) {
    const ColorScheme& scheme = ctx::colorScheme(context);
    // Half the size is taken off the centre: in a 24 by 24 cell the box starts at 3, 3.
    const QRectF box(cell.center() - QPointF(kSize / 2, kSize / 2), QSizeF(kSize, kSize));
    KitIcons::paint(p, box, active ? QStringLiteral("circle-check") : QStringLiteral("circle-x"),
                    active ? scheme.primary : withAlpha(scheme.onSurfaceVariant, 0.5));
}

InventoryActiveCheckWidget::InventoryActiveCheckWidget(bool active, QWidget* parent) : QWidget(parent), active_(active) {
    setObjectName(QStringLiteral("inventoryActiveCheck"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
}

void InventoryActiveCheckWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    InventoryActiveCheck::paint(p, QRectF(rect()), active_, this);
}
