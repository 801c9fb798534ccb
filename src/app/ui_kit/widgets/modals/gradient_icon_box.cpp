/*
 * Paints a fixed-size icon box in layers: shadow, gradient, glyph. The colours are read from the
 * scheme on each paint, so none are stored.
 */
#include "ui_kit/widgets/modals/gradient_icon_box.h"

#include <QLinearGradient>
#include <QPainter>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/painters/box_shadow.h"

GradientIconBox::GradientIconBox(const QString& icon, QWidget* parent) : QWidget(parent), icon_(icon) {
    setObjectName(QStringLiteral("gradientIconBox"));
    setFixedSize(35, 35);
}

void GradientIconBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    // The box is 34 high in a widget of 35, which leaves a row below for the shadow's offset of 1.
    const QRectF box(0, 0, 35, 34);
    BoxShadow{withAlpha(s.primary, 0.2), QPointF(0, 1), 5}.paint(p, box, 12);
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, s.primary);
    g.setColorAt(1, s.inversePrimary);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(box, 12, 12);
    KitIcons::paint(p, QRectF(box.center().x() - 9, box.center().y() - 9, 18, 18), icon_, Qt::white);
}
