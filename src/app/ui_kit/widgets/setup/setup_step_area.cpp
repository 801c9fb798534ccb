/*
 * Holds one content widget at a time and moves between two of them with a combined slide and fade.
 * show makes the new widget current at once, ends any slide still running, and then either drops
 * the old widget directly or animates both and drops it at the end. The pointers to contents and
 * animation clear themselves when their objects are destroyed, and the resize handling relies on
 * that to tell whether a slide is running.
 */
#include "ui_kit/widgets/setup/setup_step_area.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"

SetupStepArea::SetupStepArea(QWidget* parent, bool sizedByContent, bool mirroredInArabic)
    : QWidget(parent), sizedByContent_(sizedByContent), mirroredInArabic_(mirroredInArabic) {
    setObjectName(QStringLiteral("setupStepArea"));
}

// `next` must not be the current content, because the old one is dropped at the end.
void SetupStepArea::show(QWidget* next, bool forward, bool animated) {
    QPointer<QWidget> old = current_;
    current_ = next;
    next->setParent(this);
    next->setGeometry(rect());
    next->show();
    // A slide still running ends here: what it was taking away goes now.
    if (animation_) animation_->stop();
    // stop() does not emit finished, so the handler that would have dropped this widget will not
    // run.
    if (leaving_) drop(leaving_);
    // The size hints come from current_, which has just changed, so the parent layout has to ask
    // again.
    if (sizedByContent_) updateGeometry();
    const auto duration = AppMotion::fromContext(this, AppMotion::medium);
    // With nothing to leave, no time to run or an area not on screen, the swap is immediate.
    if (!old || !animated || duration.count() == 0 || !isVisible()) {
        if (old) drop(old);
        return;
    }
    leaving_ = old;
    old->raise();
    next->raise();
    // With a width of 500 and a sign of 1, the new content moves from x = 90 to 0 while the old
    // one moves from 0 to 90.
    double sign = forward ? 1.0 : -1.0;
    if (mirroredInArabic_ && ctx::isAr(this)) sign = -sign;
    auto* inFade = new QGraphicsOpacityEffect(next);
    next->setGraphicsEffect(inFade);
    auto* outFade = new QGraphicsOpacityEffect(old);
    old->setGraphicsEffect(outFade);
    animation_ = new QVariantAnimation(this);
    animation_->setObjectName(QStringLiteral("stepSlide"));
    animation_->setDuration(int(duration.count()));
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    // Either widget may be destroyed during the slide. Each owns its effect, so the raw effect
    // pointers are used only after the widget's own pointer is checked.
    QPointer<QWidget> incoming = next;
    QObject::connect(animation_, &QVariantAnimation::valueChanged, this, [this, incoming, old, inFade, outFade, sign](const QVariant& v) {
        const double t = v.toDouble();
        const double in = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
        const double out = QEasingCurve(QEasingCurve::InCubic).valueForProgress(t);
        if (incoming) {
            incoming->move(int(sign * 0.18 * width() * (1 - in)), 0);
            inFade->setOpacity(in);
        }
        if (old) {
            old->move(int(sign * 0.18 * width() * out), 0);
            outFade->setOpacity(1 - out);
        }
    });
    QObject::connect(animation_, &QVariantAnimation::finished, this, [incoming, old] {
        if (old) drop(old);
        if (incoming) {
            // Removing the effect also deletes it, and the content paints directly again.
            incoming->setGraphicsEffect(nullptr);
            incoming->move(0, 0);
        }
    });
    // Deletion on stop is what resets animation_ to null.
    animation_->start(QAbstractAnimation::DeleteWhenStopped);
}

void SetupStepArea::drop(QWidget* gone) {
    gone->hide();
    gone->deleteLater();
}

QSize SetupStepArea::sizeHint() const {
    return sizedByContent_ && current_ ? current_->sizeHint() : QWidget::sizeHint();
}

QSize SetupStepArea::minimumSizeHint() const {
    return sizedByContent_ && current_ ? current_->minimumSizeHint() : QWidget::minimumSizeHint();
}

void SetupStepArea::resizeEvent(QResizeEvent*) {
    // The direct children include content that is sliding out, so both keep filling the area.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) child->resize(size());
    // During a slide the position belongs to the animation.
    if (current_ && !animation_) current_->move(0, 0);
}
