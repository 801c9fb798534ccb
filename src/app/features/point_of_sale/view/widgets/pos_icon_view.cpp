/*
 * Two small painted widgets: a themed icon and a pill-shaped button. Both look up their colours
 * while painting, so a repaint is enough to follow a theme change.
 */
#include "features/point_of_sale/view/widgets/pos_icon_view.h"

#include <QPainter>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

#include <QMouseEvent>

PosIconView::PosIconView(QString icon, double size, ThemeColor color, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), size_(size), color_(std::move(color)) {
    setFixedSize(int(size), int(size));
    // Clicks pass through to the widget beneath, so an icon placed inside a button does not
    // swallow its taps.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PosIconView::setIcon(const QString& icon) {
    if (icon == icon_) return;
    icon_ = icon;
    update();
}

void PosIconView::setColor(ThemeColor color) {
    color_ = std::move(color);
    update();
}

void PosIconView::paintEvent(QPaintEvent*) {
    if (icon_.isEmpty() || !color_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    KitIcons::paint(p, QRectF(rect()), icon_, color_(this));
}

PosPillButton::PosPillButton(std::function<void()> onTap, double borderAlpha, double restingFill, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)), borderAlpha_(borderAlpha), restingFill_(restingFill) {
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(38);
}

void PosPillButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    p.setPen(QPen(withAlpha(s.primary, borderAlpha_), 1));
    // Hovering replaces the resting fill rather than adding to it.
    p.setBrush(withAlpha(s.primary, underMouse() ? 0.08 : restingFill_));
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the height as radius makes the ends full semicircles: 18.5 for the 37 high box.
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

void PosPillButton::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the pill before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

// paintEvent reads underMouse(), so entering and leaving must each ask for a repaint.
void PosPillButton::enterEvent(QEnterEvent*) { update(); }
void PosPillButton::leaveEvent(QEvent*) { update(); }
