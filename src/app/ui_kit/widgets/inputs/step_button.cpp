/*
 * Draws a rounded icon button and runs its callback when the mouse is released over it. Size,
 * colours and the disabled state come from one options value, which setOptions replaces as a whole
 * before repainting. The callback is fixed at construction.
 */
#include "ui_kit/widgets/inputs/step_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/theme/color_blend.h"

StepButton::StepButton(Options options, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("stepButton"));
    // Goes through the setter so that the first options also set the size and the cursor.
    setOptions(options_);
}

void StepButton::setOptions(Options options) {
    options_ = std::move(options);
    // Rounded up, so a size of 32.5 takes 33 pixels.
    setFixedSize(int(std::ceil(options_.size)), int(std::ceil(options_.size)));
    setCursor(options_.disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

QColor StepButton::currentFill() const {
    return options_.disabled ? withAlpha(ctx::colorScheme(this).surfaceContainerHighest, 0.5) : options_.fillColor;
}

QColor StepButton::currentIconColor() const {
    return options_.disabled ? withAlpha(ctx::colorScheme(this).onSurface, 0.3) : options_.iconColor;
}

void StepButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(currentFill());
    p.drawRoundedRect(QRectF(rect()), options_.radius, options_.radius);
    const double g = options_.iconSize;
    KitIcons::paint(p, QRectF((width() - g) / 2, (height() - g) / 2, g, g), options_.icon, currentIconColor());
}

void StepButton::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the button before releasing cancels the tap. An unused release goes to the base
    // class, which lets it pass on to the parent.
    if (options_.disabled || !onTap_ || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const std::function<void()> tap = onTap_;  // the owner may delete this button from it
    tap();
}
