/*
 * Turns a hover flag into an animated number that the owning widget reads while painting. Each
 * change of the flag retargets the animation, or sets the end value at once when motion is off.
 */
#include "ui_kit/widgets/app_bar/hover_fade.h"

#include <QVariantAnimation>
#include <QWidget>

#include "ui_kit/layout/app_motion.h"

HoverFade::HoverFade(QWidget* widget, std::chrono::milliseconds duration)
    : QObject(widget), widget_(widget), duration_(duration), animation_(new QVariantAnimation(this)) {
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        value_ = v.toDouble();
        widget_->update();
    });
}

void HoverFade::setHovered(bool hovered) {
    if (hovered == hovered_) return;
    hovered_ = hovered;
    animation_->stop();
    const auto d = AppMotion::fromContext(widget_, duration_);
    if (d.count() <= 0) {
        value_ = hovered ? 1 : 0;
        widget_->update();
        return;
    }
    // Starting from the current value avoids a jump: leaving at 0.4 fades from 0.4 to 0, over the
    // full duration.
    animation_->setStartValue(value_);
    animation_->setEndValue(hovered ? 1.0 : 0.0);
    animation_->setDuration(int(d.count()));
    animation_->start();
}
