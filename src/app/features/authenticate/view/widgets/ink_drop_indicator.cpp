/*
 * Draws a looping animation from a single number, the phase, which a QVariantAnimation runs from 0
 * to 1. A new value is stored and a repaint requested; paintEvent then gets the arcs from strokeAt
 * and the disc from dropAt, which depend on nothing but their arguments. The loop is started by
 * showEvent, after it has asked AppMotion whether motion is allowed, and not by the constructor.
 */
#include "features/authenticate/view/widgets/ink_drop_indicator.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"

namespace {
double eased(double t) { return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(std::clamp(t, 0.0, 1.0)); }
}  // namespace

InkDropIndicator::InkDropIndicator(int size, QWidget* parent) : QWidget(parent), cycle_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("inkDropIndicator"));
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    cycle_->setStartValue(0.0);
    cycle_->setEndValue(1.0);
    cycle_->setDuration(kCycleMs);
    cycle_->setLoopCount(-1);
    connect(cycle_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        phase_ = v.toDouble();
        update();
    });
}

// Stroke 1 starts at 90 degrees. At t = 0.25 its sweep is 45 and at t = 0.5 the full 90; at t =
// 0.75 the start has moved to 135 with 45 left, so the end stays at 180 while the tail catches up.
InkDropIndicator::Stroke InkDropIndicator::strokeAt(int index, double t) {
    const double base = 90.0 * index;
    if (t < 0.5) return Stroke{base, 90.0 * eased(t / 0.5)};  // the ring spreads from four points
    const double p = eased((t - 0.5) / 0.5);                  // then each stroke winds up its quarter
    return Stroke{base + 90.0 * p, 90.0 * (1.0 - p)};
}

// The share goes from 0.55 at t = 0 down to 0.1 at t = 0.5 and back to 0.55 at t = 1, so the loop
// restarts without a jump.
double InkDropIndicator::dropAt(double t) {
    // The drop falls in, and shrinks as the ring takes its ink.
    return t < 0.5 ? 0.1 + 0.45 * (1.0 - eased(t / 0.5)) : 0.1 + 0.45 * eased((t - 0.5) / 0.5);
}

void InkDropIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (AppMotion::fromContext(this, std::chrono::milliseconds(kCycleMs)).count() == 0) {
        phase_ = 0.5;  // the whole ring
        return;
    }
    if (cycle_->state() != QAbstractAnimation::Running) cycle_->start();
}

void InkDropIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = ctx::colorScheme(this).primary;
    const double side = std::min(width(), height());
    const double stroke = side * 0.09;
    // A full stroke width is kept free because the pen paints half its width outside the ring. At
    // 70 px the stroke is 6.3 and the radius 28.7, so the ink ends at 31.85 of the 35 available.
    const double radius = side / 2.0 - stroke;
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QRectF ring(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    p.setPen(QPen(ink, stroke, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        const Stroke s = strokeAt(i, phase_);
        // Round caps would show an almost empty stroke as a dot, so sweeps up to half a degree are
        // not drawn.
        if (s.sweep <= 0.5) continue;
        // Qt counts angles anticlockwise from three o'clock, in sixteenths of a degree.
        p.drawArc(ring, qRound((90.0 - s.start) * 16), qRound(-s.sweep * 16));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const double drop = radius * dropAt(phase_);
    p.drawEllipse(centre, drop, drop);
}
