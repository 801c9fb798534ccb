#include "features/attendance/view/widgets/pulsing_dot.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

#include "ui_kit/layout/app_motion.h"

PulsingDot::PulsingDot(double diameter, std::function<QColor(const QWidget*)> color, QWidget* parent)
    : QWidget(parent), diameter_(diameter), color_(std::move(color)) {
    const int side = int(std::ceil(diameter_));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

PulsingDot::~PulsingDot() = default;

double PulsingDot::opacity() const { return animation_ ? animation_->currentValue().toDouble() : 1.0; }

bool PulsingDot::isAnimating() const { return animation_ && animation_->state() == QAbstractAnimation::Running; }

QSize PulsingDot::sizeHint() const { return size(); }

void PulsingDot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (animation_ || AppMotion::fromContext(this, std::chrono::milliseconds(kHalfPeriodMs)).count() == 0) return;
    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(0.0);
    animation_->setKeyValueAt(0.5, 1.0);
    animation_->setEndValue(0.0);
    animation_->setDuration(2 * kHalfPeriodMs);
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    animation_->start();
}

void PulsingDot::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    delete animation_;
    animation_ = nullptr;
}

void PulsingDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_ ? color_(this) : palette().color(QPalette::Highlight));
    const double x = (width() - diameter_) / 2;
    const double y = (height() - diameter_) / 2;
    painter.drawEllipse(QRectF(x, y, diameter_, diameter_));
}
