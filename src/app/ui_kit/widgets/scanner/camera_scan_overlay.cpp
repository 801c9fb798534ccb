/*
 * Draws a dimming veil with a square hole, four corner marks and a laser line over what lies
 * beneath. A looping animation passes fractions to setLaser, which stores them and requests a
 * repaint; paintEvent turns the fraction into a height. Showing the overlay starts the animation
 * and hiding it stops it.
 */
#include "ui_kit/widgets/scanner/camera_scan_overlay.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"

QRectF cameraScanWindow(const QSizeF& area) {
    const double side = CameraScanOverlay::kCutout;
    return QRectF((area.width() - side) / 2.0, (area.height() - side) / 2.0, side, side);
}

CameraScanOverlay::CameraScanOverlay(std::chrono::milliseconds period, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("scanOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(0.0);
    // The middle key makes one loop a whole trip down and back, hence the doubled duration, and
    // the equal end values let loops join without a jump.
    animation_->setKeyValueAt(0.5, 1.0);
    animation_->setEndValue(0.0);
    animation_->setDuration(int(2 * period.count()));
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setLaser(v.toDouble()); });
}

void CameraScanOverlay::setLaser(double fraction) {
    laser_ = fraction;
    update();
}

bool CameraScanOverlay::isAnimating() const { return animation_->state() == QAbstractAnimation::Running; }

void CameraScanOverlay::showEvent(QShowEvent*) {
    // Half the duration is the one-way period again. The answer only decides whether to start; the
    // animation's own duration stays as set.
    if (AppMotion::fromContext(this, std::chrono::milliseconds(animation_->duration() / 2)).count() > 0) animation_->start();
}

void CameraScanOverlay::hideEvent(QHideEvent*) { animation_->stop(); }

void CameraScanOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cut = window();
    QPainterPath veil;
    veil.addRect(QRectF(rect()));
    QPainterPath hole;
    hole.addRoundedRect(cut, 4, 4);
    p.fillPath(veil.subtracted(hole), QColor(0, 0, 0, int(0.55 * 255)));
    const QColor primary = ctx::colorScheme(this).primary;
    QPen pen(primary, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double c = 28, r = 6;
    // dx and dy point from the corner into the window. Each mark starts 28 along the vertical
    // side, bends between 6 and 6, and ends 28 along the horizontal one.
    auto corner = [&](QPointF origin, double dx, double dy) {
        QPainterPath path;
        path.moveTo(origin + QPointF(0, dy * c));
        path.lineTo(origin + QPointF(0, dy * r));
        path.quadTo(origin, origin + QPointF(dx * r, 0));
        path.lineTo(origin + QPointF(dx * c, 0));
        p.drawPath(path);
    };
    corner(cut.topLeft(), 1, 1);
    corner(cut.topRight(), -1, 1);
    corner(cut.bottomLeft(), 1, -1);
    corner(cut.bottomRight(), -1, -1);
    // 238 is the window's 240 less the line's height of 2, so at fraction 1 the line rests on the
    // bottom edge.
    const double y = cut.top() + laser_ * 238;
    QLinearGradient gradient(cut.left() + 24, 0, cut.right() - 24, 0);
    QColor clear = primary;
    clear.setAlpha(0);
    gradient.setColorAt(0, clear);
    gradient.setColorAt(0.5, primary);
    gradient.setColorAt(1, clear);
    QColor glow = primary;
    glow.setAlpha(70);
    // The glow reaches 3 above and 3 below the line.
    p.fillRect(QRectF(cut.left() + 24, y - 3, cut.width() - 48, 8), glow);
    p.fillRect(QRectF(cut.left() + 24, y, cut.width() - 48, 2), gradient);
}
