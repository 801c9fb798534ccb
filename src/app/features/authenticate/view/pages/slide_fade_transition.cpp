/*
 * Swaps one child widget for another with a combined slide and fade. The leaving child survives
 * only as a picture, which paintEvent draws, while the arriving one is a live widget moved by
 * place. Both take their position from the same running animation value, so they stay in step.
 * Setting a new child in mid-switch stops the old run first.
 */
#include "features/authenticate/view/pages/slide_fade_transition.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"

SlideFade slideFadeAuthTransition(double animation, bool incoming, bool forward, Qt::LayoutDirection direction,
                                  double offset) {
    double sign = forward ? 1.0 : -1.0;
    if (!incoming) sign = -sign;
    // With offset 0.18, a child arriving on a backward move starts at -0.18, or +0.18 right to
    // left. At animation 0.5 the curve gives 0.875, leaving 0.18 x 0.125 = 0.0225 of the width to
    // travel, at opacity 0.5.
    double begin = sign * offset;
    if (direction == Qt::RightToLeft) begin = -begin;
    const double a = std::clamp(animation, 0.0, 1.0);
    const double slid = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(a);
    return SlideFade{begin * (1.0 - slid), a};
}

AuthSlideSwitcher::AuthSlideSwitcher(double offset, QWidget* parent)
    : QWidget(parent), offset_(offset), animation_(new QVariantAnimation(this)) {
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { place(v.toDouble()); });
    connect(animation_, &QVariantAnimation::finished, this, [this] { place(1.0); });
}

SlideFade AuthSlideSwitcher::incomingAt(double t) const {
    // The value is eased here and the shift is eased again in the transition, so the slide runs
    // ahead of the fade: at t = 0.5 the opacity is 0.875 while the shift is down to about 0.002 of
    // its start.
    const double a = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
    return slideFadeAuthTransition(a, true, forward_, ctx::direction(this), offset_);
}

SlideFade AuthSlideSwitcher::outgoingAt(double t) const {
    // At t = 0 this gives 1, the resting place at full opacity; at t = 1 it gives 0, fully shifted
    // and transparent.
    const double a = QEasingCurve(QEasingCurve::InCubic).valueForProgress(1.0 - t);  // run backwards
    return slideFadeAuthTransition(a, false, forward_, ctx::direction(this), offset_);
}

void AuthSlideSwitcher::setChild(QWidget* child, bool forward, bool animate) {
    animation_->stop();
    forward_ = forward;
    outgoing_ = QPixmap();
    if (current_) {
        // The picture must be taken before the child is hidden and replaced.
        if (animate && isVisible()) outgoing_ = current_->grab();
        current_->hide();
        // Deferred deletion lets a child whose own signal led to this call return from its handler
        // first.
        current_->deleteLater();
    }
    current_ = child;
    child->setParent(this);
    child->setGeometry(rect());
    child->show();
    const int duration = static_cast<int>(AppMotion::fromContext(this, std::chrono::milliseconds(kDurationMs)).count());
    // No picture means a first child, a hidden switcher or a caller that asked for no animation.
    if (outgoing_.isNull() || duration == 0) {
        outgoing_ = QPixmap();
        place(1.0);
        return;
    }
    animation_->setDuration(duration);
    place(0.0);
    animation_->start();
}

bool AuthSlideSwitcher::isSwitching() const { return animation_->state() == QAbstractAnimation::Running; }

void AuthSlideSwitcher::finish() {
    if (!isSwitching()) return;
    // Stopping in mid-run does not emit finished, so the end placement has to be made by hand.
    animation_->stop();
    place(1.0);
}

void AuthSlideSwitcher::place(double t) {
    if (t >= 1.0) outgoing_ = QPixmap();
    if (current_) {
        const SlideFade in = incomingAt(t);
        current_->setGeometry(rect().translated(qRound(in.dx * width()), 0));
        if (t >= 1.0) {
            // Clearing the effect also deletes it, and the resting child then paints directly.
            // During a run one effect is reused, as setting a new one would destroy the old.
            current_->setGraphicsEffect(nullptr);
        } else {
            auto* effect = qobject_cast<QGraphicsOpacityEffect*>(current_->graphicsEffect());
            if (!effect) {
                effect = new QGraphicsOpacityEffect(current_);
                current_->setGraphicsEffect(effect);
            }
            effect->setOpacity(in.opacity);
        }
    }
    update();
}

void AuthSlideSwitcher::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Fills the new size first; a running switch then shifts the child again by a fraction of the
    // new width.
    if (current_) current_->setGeometry(rect());
    if (isSwitching()) place(animation_->currentValue().toDouble());
}

void AuthSlideSwitcher::paintEvent(QPaintEvent*) {
    if (outgoing_.isNull() || !isSwitching()) return;
    const double t = animation_->currentValue().toDouble();
    const SlideFade out = outgoingAt(t);
    QPainter p(this);
    p.setOpacity(out.opacity);
    p.drawPixmap(qRound(out.dx * width()), 0, outgoing_);
}
