/*
 * Paints a status dot with a breathing halo. One looping animation supplies a linear value,
 * pulse() eases it, and painting derives both the halo's size and its opacity from the result. The
 * loop runs only between show and hide, so a hidden dot causes no repaints.
 */
#include "ui_kit/widgets/app_bar/live_status_dot.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"

namespace {
const QColor kGreen(0x4C, 0xAF, 0x50);
}

LiveStatusDot::LiveStatusDot(QWidget* parent) : QWidget(parent), pulse_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("liveStatusDot"));
    setFixedSize(14, 14);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    pulse_->setStartValue(0.0);
    // The peak at the halfway key puts both directions in one loop: 1600 ms up, 1600 ms down,
    // ending where the next loop begins.
    pulse_->setKeyValueAt(0.5, 1.0);
    pulse_->setEndValue(0.0);
    pulse_->setDuration(3200);
    pulse_->setLoopCount(-1);
    connect(pulse_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

double LiveStatusDot::pulse() const {
    return QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(pulse_->currentValue().toDouble());
}

bool LiveStatusDot::isPulsing() const { return pulse_->state() == QAbstractAnimation::Running; }

void LiveStatusDot::showEvent(QShowEvent* event) {
    // With motion turned off the timer isn't started and the dot is drawn still.
    if (AppMotion::fromContext(this, std::chrono::milliseconds(1600)).count() > 0 && !isPulsing()) pulse_->start();
    QWidget::showEvent(event);
}

void LiveStatusDot::hideEvent(QHideEvent* event) {
    pulse_->stop();
    QWidget::hideEvent(event);
}

void LiveStatusDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = pulse();
    const QPointF c(7, 7);
    QColor halo = kGreen;
    halo.setAlphaF(0.18 * (1 - t));
    // At t = 0 the halo is 8 across at opacity 0.18; at t = 1 it is 12 across and fully
    // transparent.
    const double d = 8 + 4 * t;
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, d / 2, d / 2);
    p.setPen(QPen(ctx::colorScheme(this).surface, 1.5));
    p.setBrush(kGreen);
    // The 1.5 pen straddles the outline, so the outer radius is 3.75 + 0.75 = 4.5, which makes the
    // dot 9 across with its ring.
    p.drawEllipse(c, 3.75, 3.75);
}
