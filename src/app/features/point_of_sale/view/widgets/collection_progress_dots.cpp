/*
 * Paints a row of numbered step dots and blends between two states of it. setSteps keeps the old
 * current step in previous_ and runs blend_ from 0 to 1; paintEvent works out each dot and line
 * for both steps and mixes the colours by blend_. sizeHint and paintEvent share the same spacing,
 * so a change to one must be made in the other.
 */
#include "features/point_of_sale/view/widgets/collection_progress_dots.h"

#include <QPainter>
#include <QVariantAnimation>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

// The drawn length of a line; 4 pixels of space at each end make the distance between dot centres
// 28 + 28 + 8 = 64.
constexpr int kLine = 28;
const QColor kDone(0xFF10B981);
const QColor kLater(0xFF9CA3AF);

enum class DotLook { done, current, later };

// A current equal to the number of steps makes all dots done, and a negative one makes them all
// later.
DotLook lookOf(int index, int current) {
    if (index < current) return DotLook::done;
    return index == current ? DotLook::current : DotLook::later;
}

}  // namespace

// previous_ starts equal to current_ and blend_ at 1, so the first paint shows the settled state
// without an animation.
CollectionProgressDots::CollectionProgressDots(int steps, int current, QWidget* parent)
    : QWidget(parent), steps_(steps), current_(current), previous_(current), animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("collectionProgressDots"));
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        blend_ = v.toDouble();
        update();
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CollectionProgressDots::setSteps(int steps, int current) {
    if (steps == steps_ && current == current_) return;
    // The blend starts from the full look of the step being left, even if an earlier blend was
    // still running.
    previous_ = current_;
    steps_ = steps;
    current_ = current;
    const auto duration = AppMotion::fromContext(this, AppMotion::medium);
    animation_->stop();
    // With no duration the animation is not started, so blend_ is set to its end value here.
    if (duration.count() == 0) {
        blend_ = 1;
    } else {
        blend_ = 0;
        animation_->setDuration(int(duration.count()));
        animation_->start();
    }
    updateGeometry();
    update();
}

QSize CollectionProgressDots::sizeHint() const {
    const int n = std::max(steps_, 0);
    // Three steps give 3 * 28 + 2 * 36 + 8 = 164 by 36. The last 8 leaves 4 pixels on each side
    // for the glow. A negative count is treated as zero.
    return {n * kDot + std::max(n - 1, 0) * (kLine + 8) + 8, kDot + 8};
}

void CollectionProgressDots::paintEvent(QPaintEvent*) {
    const ColorScheme& scheme = ctx::colorScheme(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double totalWidth = sizeHint().width() - 8;
    const double left = (width() - totalWidth) / 2;
    const double cy = height() / 2.0;
    auto centreOf = [&](int i) {
        // Dot 1 has its centre at 64 + 14 = 78 from the start edge; right-to-left counts the same
        // offset from the other end.
        const double offset = i * (kDot + kLine + 8) + kDot / 2.0;
        return rtl ? left + totalWidth - offset : left + offset;
    };
    auto dotFill = [&](DotLook look) {
        switch (look) {
        case DotLook::done: return kDone;
        case DotLook::current: return scheme.primary;
        case DotLook::later: break;
        }
        return scheme.surfaceContainerHigh.isValid() ? scheme.surfaceContainerHigh : QColor(0xFFE5E7EB);
    };
    for (int i = 0; i + 1 < steps_; ++i) {
        const QColor from = i < previous_ ? kDone : withAlpha(scheme.outlineVariant, 0.8);
        const QColor to = i < current_ ? kDone : withAlpha(scheme.outlineVariant, 0.8);
        p.setPen(QPen(lerpColor(from, to, blend_), 2, Qt::SolidLine, Qt::RoundCap));
        const double a = centreOf(i), b = centreOf(i + 1);
        // Half a dot plus 4 pixels keeps the line clear of both dots. The sign follows the drawing
        // direction, as b lies left of a in right-to-left.
        const double gap = kDot / 2.0 + 4;
        p.drawLine(QPointF(a + (b > a ? gap : -gap), cy), QPointF(b + (b > a ? -gap : gap), cy));
    }
    for (int i = 0; i < steps_; ++i) {
        // The outline, check mark and number switch to the new look at once; the fill and the
        // glow's strength follow blend_.
        const DotLook look = lookOf(i, current_);
        const QColor fill = lerpColor(dotFill(lookOf(i, previous_)), dotFill(look), blend_);
        const QRectF dot(centreOf(i) - kDot / 2.0, cy - kDot / 2.0, kDot, kDot);
        if (look == DotLook::current) {
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(scheme.primary, 0.25 * blend_));
            p.drawEllipse(dot.adjusted(-4, -4, 4, 4));
        }
        p.setPen(look == DotLook::later ? QPen(scheme.outlineVariant, 1) : Qt::NoPen);
        p.setBrush(fill);
        // The inset of half a pixel keeps the 1 pixel outline inside the dot's own square.
        p.drawEllipse(look == DotLook::later ? dot.adjusted(0.5, 0.5, -0.5, -0.5) : dot);
        if (look == DotLook::done) {
            KitIcons::paint(p, dot.adjusted(7, 7, -7, -7), QStringLiteral("check"), Qt::white, 2.5);
        } else {
            p.setPen(look == DotLook::current ? QColor(Qt::white) : kLater);
            p.setFont(ctx::font(this, TextRole::labelMedium, 700));
            p.drawText(dot, Qt::AlignCenter, QString::number(i + 1));
        }
    }
}
