/*
 * Draws a small icon button whose colours fade on hover. Enter and leave tell the HoverFade which
 * way to go, and paintEvent() reads its value and mixes the resting and hovered colours by it.
 * Clicks run the callback given at construction. event() takes over tooltip requests to show them
 * after a delay.
 */
#include "ui_kit/widgets/footers/footer_btn.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/app_bar/hover_fade.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/scopes/widget_clock.h"

using namespace std::chrono_literals;

namespace {
// Blends each channel, alpha included: t = 0 gives a, t = 1 gives b, and halfway between alphas 1
// and 0.82 lies 0.91.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
}  // namespace

FooterBtn::FooterBtn(const QString& icon, bool active, const QString& tooltip, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), active_(active), hover_(new HoverFade(this, std::chrono::milliseconds(120))) {
    setObjectName(QStringLiteral("footerBtn"));
    setFixedSize(32, 32);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tooltip);
    setToolTipDuration(-1);
    setAccessibleName(tooltip);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
}

QColor FooterBtn::borderColor() const {
    // The filled kind keeps an outline pen but a transparent one, so both kinds are drawn with the
    // same shape.
    return active_ ? QColor(Qt::transparent) : withAlpha(ctx::colorScheme(this).outlineVariant, 0.55);
}

void FooterBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    const double t = hover_->value();
    QColor fill, glyph;
    if (active_) {
        fill = mix(s.primary, withAlpha(s.primary, 0.82), t);
        glyph = s.onPrimary;
    } else {
        // When the scheme has no high container, the fill stays at surface and only the glyph
        // shows the hover.
        const QColor high = s.surfaceContainerHigh.isValid() ? s.surfaceContainerHigh : s.surface;
        fill = mix(s.surface, high, t);
        glyph = mix(QColor(0xFF818B9A), s.primary, t);
    }
    p.setPen(QPen(borderColor(), 0.8));
    p.setBrush(fill);
    // The inset is half the 0.8 pen, so the outline runs from 0.4 to 31.6 and stays inside the 32
    // square.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), 8, 8);
    KitIcons::paint(p, QRectF(8, 8, 16, 16), icon_, glyph);
}

void FooterBtn::enterEvent(QEnterEvent* e) {
    hover_->setHovered(true);
    QAbstractButton::enterEvent(e);
}

void FooterBtn::leaveEvent(QEvent* e) {
    hover_->setHovered(false);
    QAbstractButton::leaveEvent(e);
}

bool FooterBtn::event(QEvent* e) {
    // The tooltip waits 600 ms of rest.
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        // Copied out now, because the event no longer exists when the delayed call runs.
        const QPoint pos = help->globalPos();
        // The button can be deleted during the wait, which turns this pointer null. If the mouse
        // has left by then, no tooltip appears.
        QPointer<FooterBtn> self(this);
        afterDelay(this, 600ms, [self, pos] {
            if (self && self->underMouse()) QToolTip::showText(pos, self->toolTip(), self);
        });
        // Marks the event as handled, so the base class does not show the tooltip at once.
        return true;
    }
    return QAbstractButton::event(e);
}
