/*
 * Rebuilds its content when a resize moves the width into another layout class, and otherwise just
 * stretches the existing content. The builder is therefore called for the first resize and after
 * class changes, not for each pixel.
 */
#include "ui_kit/layout/responsive_builder.h"

#include <QResizeEvent>

ResponsiveClasses ResponsiveClasses::forWidth(double width) {
    return ResponsiveClasses{windowSizeOf(width), deviceClassOf(width), ResponsiveInfo::fromWidth(width)};
}

bool ResponsiveClasses::sameLayout(const ResponsiveClasses& other) const {
    return windowSize == other.windowSize && deviceClass == other.deviceClass &&
           info.isWide() == other.info.isWide() && info.isPhone() == other.info.isPhone();
}

ResponsiveBuilder::ResponsiveBuilder(Builder builder, QWidget* parent)
    : QWidget(parent), builder_(std::move(builder)) {}

QSize ResponsiveBuilder::sizeHint() const { return content_ ? content_->sizeHint() : QWidget::sizeHint(); }

QSize ResponsiveBuilder::minimumSizeHint() const {
    return content_ ? content_->minimumSizeHint() : QWidget::minimumSizeHint();
}

void ResponsiveBuilder::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const ResponsiveClasses next = ResponsiveClasses::forWidth(event->size().width());
    // built_ forces the first build, when classes_ holds no measured width yet.
    if (!built_ || !next.sameLayout(classes_)) rebuild(next);
    classes_ = next;
    if (content_) content_->setGeometry(rect());
}

void ResponsiveBuilder::rebuild(const ResponsiveClasses& classes) {
    if (content_) {
        content_->hide();
        // Deletion is deferred so that old content whose code is still running can finish; hiding
        // and detaching remove it from view at once.
        content_->deleteLater();
        content_->setParent(nullptr);
    }
    built_ = true;
    ++buildCount_;
    classes_ = classes;
    content_ = builder_ ? builder_(this, classes.windowSize, classes.deviceClass, classes.info) : nullptr;
    if (content_) {
        content_->setParent(this);
        content_->setGeometry(rect());
        // A child added to a visible parent stays hidden until shown.
        content_->show();
    }
    // The size hints come from the content, so parent layouts must ask again.
    updateGeometry();
    Q_EMIT rebuilt();
}
