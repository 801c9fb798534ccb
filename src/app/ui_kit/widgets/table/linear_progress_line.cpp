/*
 * Moves a coloured segment across a faint track while the widget is shown. The endless animation
 * writes phase_ from 0 to 1 and asks for repaints, and paintEvent turns phase_ into a position.
 * Hiding stops the animation, so it does not run unseen.
 */
#include "ui_kit/widgets/table/linear_progress_line.h"

#include <QPainter>
#include <QVariantAnimation>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"

LinearProgressLine::LinearProgressLine(QWidget* parent) : QWidget(parent), run_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("linearProgress"));
    setFixedHeight(2);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    run_->setStartValue(0.0);
    run_->setEndValue(1.0);
    run_->setDuration(1400);
    run_->setLoopCount(-1);
    connect(run_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        phase_ = v.toDouble();
        update();
    });
}

bool LinearProgressLine::isRunning() const { return run_->state() == QAbstractAnimation::Running; }

void LinearProgressLine::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // With reduced motion phase_ stays at its initial 0.3, which leaves the segment in view.
    if (!AppMotion::reduceMotion()) run_->start();
}

void LinearProgressLine::hideEvent(QHideEvent* event) {
    run_->stop();
    QWidget::hideEvent(event);
}

void LinearProgressLine::setColor(ColorRole color) {
    color_ = std::move(color);
    update();
}

QColor LinearProgressLine::segmentColor() const {
    return color_ ? color_(this) : ctx::colorScheme(this).primary;
}

void LinearProgressLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor color = segmentColor();
    p.fillRect(rect(), withAlpha(color, 0.15));
    const double w = width() * 0.35;
    // The segment starts just outside the left edge and ends just outside the right, so the jump
    // between loops is unseen. At 200 px wide, w is 70 and x runs from -70 to 200.
    const double x = -w + (width() + w) * phase_;
    p.fillRect(QRectF(x, 0, w, height()), color);
}
