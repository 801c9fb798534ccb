/*
 * Draws fading rings behind a centred child widget. One looping animation supplies a value from 0
 * to 1, and paintEvent derives radius and opacity of each ring from it. The animation runs while
 * there are rings, the widget has been shown and motion is allowed.
 */
#include "ui_kit/widgets/buttons/ripple_animation.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

#include "ui_kit/layout/app_motion.h"

RippleAnimation::RippleAnimation(QWidget* child, QColor color, int period, QWidget* parent)
    : QWidget(parent), child_(child), color_(color), animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("rippleAnimation"));
    // Reparenting makes this widget the child's owner.
    child_->setParent(this);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(period);
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void RippleAnimation::setRings(int rings, double minRadius, double maxRadius) {
    rings_ = std::max(0, rings);
    minRadius_ = minRadius;
    maxRadius_ = maxRadius;
    // With motion reduced the animation is not started, but the rings are still painted, standing
    // still.
    if (rings_ == 0) animation_->stop();
    else if (isVisible() && AppMotion::fromContext(this, std::chrono::milliseconds(animation_->duration())).count() > 0)
        animation_->start();
    updateGeometry();
    update();
}

bool RippleAnimation::isPulsing() const { return animation_->state() == QAbstractAnimation::Running; }

QSize RippleAnimation::sizeHint() const {
    // The floor of 140 keeps the size the same for rings up to 70 and for none, so switching them
    // does not shift the layout.
    const int side = std::max(child_->sizeHint().width(), int(std::ceil(2 * std::max(maxRadius_, 70.0))));
    return QSize(side, side);
}

void RippleAnimation::showEvent(QShowEvent* event) {
    // Rings set before the widget was visible could not start the animation, so the stored values
    // are applied again.
    setRings(rings_, minRadius_, maxRadius_);
    QWidget::showEvent(event);
}

void RippleAnimation::resizeEvent(QResizeEvent*) {
    const QSize c = child_->sizeHint();
    child_->setGeometry((width() - c.width()) / 2, (height() - c.height()) / 2, c.width(), c.height());
}

void RippleAnimation::paintEvent(QPaintEvent*) {
    if (rings_ == 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double t = animation_->currentValue().toDouble();
    const QPointF c(width() / 2.0, height() / 2.0);
    for (int i = 0; i < rings_; ++i) {
        // Rings are spread evenly over the cycle: with five and t = 0.9, ring 1 is at 0.9 + 0.2 =
        // 1.1, wrapped to 0.1.
        const double phase = std::fmod(t + double(i) / rings_, 1.0);
        const double r = minRadius_ + (maxRadius_ - minRadius_) * phase;
        QColor ring = color_;
        // Opacity reaches zero at the outer edge, which hides the jump back to the inner radius.
        ring.setAlphaF(0.35 * (1 - phase));
        p.setBrush(ring);
        // The radii are halved here: limits of 50 and 70 draw circles from 25 to 35.
        p.drawEllipse(c, r * 0.5, r * 0.5);
    }
}
