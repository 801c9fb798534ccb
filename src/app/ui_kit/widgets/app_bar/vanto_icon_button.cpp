/*
 * Draws a square button whose fill, border and glyph colours all follow one hover value. The enter
 * and leave events set the target on the HoverFade, and paintEvent() reads its current value and
 * blends the colours. The frame is drawn first and paintContent() then fills it, so a subclass can
 * change the content and keep the frame and hover behaviour.
 */
#include "ui_kit/widgets/app_bar/vanto_icon_button.h"

#include <QPainter>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/app_bar/hover_fade.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {
// Blends each channel linearly, alpha included: from alpha 1 to alpha 0.6 at t 0.5 the result has
// alpha 0.8.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
}  // namespace

VantoIconButton::VantoIconButton(const QString& icon, std::function<void()> onTap, const QString& tooltip, bool isCompact,
                                 QWidget* parent)
    : QAbstractButton(parent), hover_(new HoverFade(this, std::chrono::milliseconds(120))), icon_(icon), compact_(isCompact) {
    setObjectName(QStringLiteral("vantoIconButton"));
    setFixedSize(side(), side());
    setCursor(Qt::PointingHandCursor);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
}

bool VantoIconButton::isHovered() const { return hover_->hovered(); }

void VantoIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    const double t = hover_->value();
    // A scheme may leave the container colour unset; primary then stands in for it.
    const QColor container = s.primaryContainer.isValid() ? s.primaryContainer : s.primary;
    const QColor fill = mix(s.surface, withAlpha(container, 0.6), t);
    const QColor border = mix(s.outlineVariant, withAlpha(s.primary, 0.4), t);
    const QColor iconColor = mix(s.outline, s.primary, t);
    const double r = compact_ ? 8 : 10;
    p.setPen(QPen(border, 1.5));
    p.setBrush(fill);
    // Inset by half of the 1.5 pen, since a stroke is centred on its path and its outer half would
    // otherwise be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), r, r);
    paintContent(p, iconColor);
}

void VantoIconButton::paintContent(QPainter& p, const QColor& iconColor) {
    const double g = compact_ ? 15 : 17;
    KitIcons::paint(p, QRectF((width() - g) / 2, (height() - g) / 2, g, g), icon_, iconColor);
}

void VantoIconButton::enterEvent(QEnterEvent* event) {
    hover_->setHovered(true);
    QAbstractButton::enterEvent(event);
}

void VantoIconButton::leaveEvent(QEvent* event) {
    hover_->setHovered(false);
    QAbstractButton::leaveEvent(event);
}
