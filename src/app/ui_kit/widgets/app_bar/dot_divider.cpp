/*
 * Paints a small dot, centred vertically, in a colour asked for at each paint, with gray when no
 * colour function was given.
 */
#include "ui_kit/widgets/app_bar/dot_divider.h"

#include <QPainter>

DotDivider::DotDivider(ThemeColor color, QWidget* parent) : QWidget(parent), color_(std::move(color)) {
    setObjectName(QStringLiteral("dotDivider"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DotDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color_ ? color_(this) : QColor(Qt::gray));
    // The widths add up to the size hint: 8 + 3 + 8 = 19.
    p.drawEllipse(QRectF(8, (height() - 3) / 2.0, 3, 3));
}
