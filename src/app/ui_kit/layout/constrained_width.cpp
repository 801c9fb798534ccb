/*
 * Keeps a child widget centred and no wider than a cap. The size hints and heightForWidth() apply
 * the cap to what they report, and resizeEvent() applies it to the real geometry.
 */
#include "ui_kit/layout/constrained_width.h"

#include <algorithm>
#include <cmath>

#include "ui_kit/layout/window_size.h"

ConstrainedWidth::ConstrainedWidth(QWidget* child, std::optional<double> maxWidth, QWidget* parent)
    : QWidget(parent), child_(child), maxWidth_(maxWidth) {
    // Reparenting hands ownership to this widget; a null child is allowed and checked for in each
    // method.
    if (child_) child_->setParent(this);
}

double ConstrainedWidth::capFor(double availableWidth, std::optional<double> maxWidth) {
    if (maxWidth) return *maxWidth;
    return windowSizeOf(availableWidth) == WindowSize::medium ? 1280 : 1920;
}

QSize ConstrainedWidth::sizeHint() const {
    if (!child_) return {};
    QSize hint = child_->sizeHint();
    hint.setWidth(std::min<int>(hint.width(), static_cast<int>(capFor(hint.width(), maxWidth_))));
    return hint;
}

QSize ConstrainedWidth::minimumSizeHint() const {
    if (!child_) return {};
    QSize hint = child_->minimumSizeHint();
    // Only an explicit maximum narrows the minimum; the caps by band are not applied here.
    if (maxWidth_) hint.setWidth(std::min<int>(hint.width(), static_cast<int>(*maxWidth_)));
    return hint;
}

bool ConstrainedWidth::hasHeightForWidth() const { return child_ && child_->hasHeightForWidth(); }

int ConstrainedWidth::heightForWidth(int width) const {
    if (!child_) return 0;
    // Asks for the height at the capped width, the one resizeEvent() will give, so wrapped content
    // gets the height it needs.
    return child_->heightForWidth(std::min<int>(width, static_cast<int>(capFor(width, maxWidth_))));
}

void ConstrainedWidth::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!child_) return;
    const int available = width();
    const int cap = static_cast<int>(std::floor(capFor(available, maxWidth_)));
    const int w = std::min(available, cap);
    // With a maximum of 600 in a width of 1000, the child starts at x = 200.
    child_->setGeometry((available - w) / 2, 0, w, height());
}
