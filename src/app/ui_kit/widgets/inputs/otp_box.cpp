/*
 * Draws one code digit box and the fading bar that marks it while it is active and empty. A box
 * takes its digit and active state at construction and creates the bar then, if needed, so a new
 * state needs a new box. The bar starts its animation when shown and stops it when hidden.
 */
#include "ui_kit/widgets/inputs/otp_box.h"

#include <QPainter>
#include <QVariantAnimation>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"

OtpCursor::OtpCursor(QColor color, QWidget* parent) : QWidget(parent), color_(color), blink_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("otpCursor"));
    setFixedSize(2, 26);
    // Fades in and out for as long as it is shown: one endless loop, not a chain of restarts.
    blink_->setStartValue(0.0);
    // Full opacity halfway through the 1200 ms loop gives 600 ms in and 600 ms out, and the equal
    // end values make the repeat seamless.
    blink_->setKeyValueAt(0.5, 1.0);
    blink_->setEndValue(0.0);
    blink_->setDuration(1200);
    blink_->setLoopCount(-1);
    blink_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(blink_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        opacity_ = v.toDouble();
        update();
    });
}

bool OtpCursor::isBlinking() const { return blink_->state() == QAbstractAnimation::Running; }

void OtpCursor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Scales the colour's own alpha: 0.8 at opacity 0.5 paints at 0.4.
    p.setBrush(withAlpha(color_, color_.alphaF() * opacity_));
    p.drawRoundedRect(QRectF(rect()), 1, 1);
}

void OtpCursor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    blink_->start();
}

void OtpCursor::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    blink_->stop();
}

OtpBox::OtpBox(const QString& digit, bool isActive, QColor accentColor, QWidget* parent)
    : QWidget(parent), digit_(digit.left(1)), active_(isActive), accent_(accentColor) {
    setObjectName(QStringLiteral("otpBox"));
    setFixedHeight(64);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (showsCaret()) cursor_ = new OtpCursor(accent_, this);
}

bool OtpBox::showsCaret() const { return digit_.isEmpty() && active_; }

// No layout places the bar, so it is centred again on each resize: in a 56 x 64 box it goes to
// (27, 19).
void OtpBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (cursor_) cursor_->move((width() - cursor_->width()) / 2, (height() - cursor_->height()) / 2);
}

void OtpBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    const double bw = active_ ? 1.5 : 1;
    p.setPen(QPen(active_ ? accent_ : withAlpha(s.outline, 0.2), bw));
    p.setBrush(ctx::isDark(this) ? withAlpha(Qt::white, 0.02) : QColor(Qt::white));
    // The inset of half the pen width, 0.75 when active, keeps the whole stroke inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), 8, 8);
    if (!digit_.isEmpty()) {
        p.setFont(ctx::font(this, TextRole::labelLarge, 600));
        p.setPen(s.onSurface);
        p.drawText(rect(), Qt::AlignCenter, digit_);
    }
}
