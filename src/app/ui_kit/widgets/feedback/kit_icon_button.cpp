/*
 * Draws an icon button by hand over QAbstractButton, which supplies the clicks and the pressed
 * state; enter and leave only flip a hover flag and ask for a repaint.
 */
#include "ui_kit/widgets/feedback/kit_icon_button.h"

#include <QPainter>
#include <cmath>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/theme/color_blend.h"

KitIconButton::KitIconButton(const QString& icon, double iconSize, double side, ThemeColor color, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), iconSize_(iconSize), side_(side), color_(std::move(color)) {
    setCursor(Qt::PointingHandCursor);
    // Fractions round up, so a side of 35.2 gives 36 pixels.
    setFixedSize(int(std::ceil(side)), int(std::ceil(side)));
    setFocusPolicy(Qt::TabFocus);
}

QSize KitIconButton::sizeHint() const { return QSize(int(std::ceil(side_)), int(std::ceil(side_))); }

void KitIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // An empty colour function falls back to on-surface-variant. The same colour tints the
    // highlight, at 0.16 while pressed and 0.08 on hover.
    const QColor c = color_ ? color_(this) : ctx::colorScheme(this).onSurfaceVariant;
    if (hovered_ || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(c, isDown() ? 0.16 : 0.08));
        p.drawEllipse(rect());
    }
    // The glyph is resolved at paint time, so it follows the current layout direction.
    KitIcons::paint(p, QRectF((width() - iconSize_) / 2, (height() - iconSize_) / 2, iconSize_, iconSize_), KitIcons::forDirection(icon_, layoutDirection()), c);
}

void KitIconButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void KitIconButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
