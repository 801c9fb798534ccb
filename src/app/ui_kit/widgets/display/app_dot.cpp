/*
 * Paints a dot whose pulse is driven by a looping animation. The animation holds only a raw level,
 * and each new value requests a repaint; paintEvent then derives opacity and diameter from
 * level(). Showing the widget starts the animation and hiding it stops it, so a hidden dot costs
 * no timer work. Without a running animation the same formulas use the still level.
 */
#include "ui_kit/widgets/display/app_dot.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

#include "ui_kit/layout/app_motion.h"

namespace {

AppDot::Options still(double diameter, AppDot::ColorFn color) {
    AppDot::Options options;
    options.diameter = diameter;
    options.color = std::move(color);
    return options;
}

}  // namespace

AppDot::AppDot(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("appDot"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    // The box ignores halo and scale: a halo of 16 round a dot of 8 needs a box of at least 16,
    // since painting is clipped to the widget. A diameter of 7.5 gives a side of 8.
    const int side = options_.box > 0 ? options_.box : int(std::ceil(options_.diameter));
    setFixedSize(side, side);
    // A zero half period would give an animation without length, so none is made and level()
    // reports the still level.
    if (!options_.pulse || options_.pulse->halfPeriod.count() <= 0) return;
    animation_ = new QVariantAnimation(this);
    animation_->setObjectName(QStringLiteral("pulse"));
    animation_->setStartValue(0.0);
    // Up to the middle and back down, so the loop restarts at the value it ended on and does not
    // jump. With a half period of 600 ms, one round lasts 1200 ms.
    animation_->setKeyValueAt(0.5, 1.0);
    animation_->setEndValue(0.0);
    animation_->setDuration(int(2 * options_.pulse->halfPeriod.count()));
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

AppDot::AppDot(double diameter, ColorFn color, QWidget* parent) : AppDot(still(diameter, std::move(color)), parent) {}

AppDot::AppDot(double diameter, const QColor& color, QWidget* parent)
    : AppDot(diameter, [color](const QWidget*) { return color; }, parent) {}

void AppDot::setColor(ColorFn color) {
    options_.color = std::move(color);
    update();
}

QColor AppDot::color() const { return options_.color ? options_.color(this) : palette().color(QPalette::Highlight); }

bool AppDot::isPulsing() const { return animation_ && animation_->state() == QAbstractAnimation::Running; }

double AppDot::level() const {
    if (!options_.pulse) return 1;
    if (!animation_ || animation_->state() == QAbstractAnimation::Stopped) return options_.pulse->stillLevel;
    // The animation itself runs linearly and the easing is applied here, so the way back retraces
    // the way up.
    return QEasingCurve(options_.pulse->easing).valueForProgress(animation_->currentValue().toDouble());
}

double AppDot::discOpacity() const {
    if (!options_.pulse) return 1;
    const Pulse& p = *options_.pulse;
    // Linear between the ends: from 0.4 to 1 at level 0.5 gives 0.7.
    return p.opacityFrom + (p.opacityTo - p.opacityFrom) * level();
}

double AppDot::discDiameter() const {
    if (!options_.pulse) return options_.diameter;
    const Pulse& p = *options_.pulse;
    // The scale applies to the halo when there is one, otherwise to the dot.
    const double base = p.haloDiameter > 0 ? p.haloDiameter : options_.diameter;
    return base * (p.scaleFrom + (p.scaleTo - p.scaleFrom) * level());
}

void AppDot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!animation_ || isPulsing()) return;
    // A duration of zero from AppMotion means no motion, so the animation stays stopped. This is
    // asked again at each show.
    if (AppMotion::fromContext(this, options_.pulse->halfPeriod).count() > 0) animation_->start();
}

void AppDot::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (animation_) animation_->stop();
}

void AppDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const QColor fill = color();
    const bool halo = options_.pulse && options_.pulse->haloDiameter > 0;
    if (halo) {
        QColor c = fill;
        // Multiplies the colour's own alpha, so a translucent colour stays proportionally fainter:
        // 0.5 at disc opacity 0.4 gives 0.2.
        c.setAlphaF(c.alphaF() * discOpacity());
        const double d = discDiameter();
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(centre, d / 2, d / 2);
    }
    // With a halo the pulse is already spent on it, so the dot in front keeps its full size and
    // opacity.
    const double d = halo ? options_.diameter : discDiameter();
    p.setOpacity(halo ? 1.0 : discOpacity());
    p.setPen(options_.ring && options_.ring->color ? QPen(options_.ring->color(this), options_.ring->width) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawEllipse(centre, d / 2, d / 2);
}
