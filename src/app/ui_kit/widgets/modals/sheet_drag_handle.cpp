/*
 * Paints a small rounded bar, centred across a widget of fixed height, at the vertical offset kept
 * by the constructor.
 */
#include "ui_kit/widgets/modals/sheet_drag_handle.h"

#include <QPainter>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"

SheetDragHandle::SheetDragHandle(int height, int top, QWidget* parent) : QWidget(parent), top_(top) {
    setObjectName(QStringLiteral("sheetDragHandle"));
    setFixedHeight(height);
}

void SheetDragHandle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(ctx::colorScheme(this).onSurfaceVariant, 0.4));
    // Half the bar's 32 is taken off the middle: at a width of 400 it starts at 184.
    p.drawRoundedRect(QRectF(width() / 2.0 - 16, top_, 32, 4), 2, 2);
}
