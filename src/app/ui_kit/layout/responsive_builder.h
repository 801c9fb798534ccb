#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui_kit/layout/device_class.h"
#include "ui_kit/layout/responsive_info.h"
#include "ui_kit/layout/window_size.h"

// The classes of one width, as a ResponsiveBuilder hands them to its builder.
struct ResponsiveClasses {
    WindowSize windowSize = WindowSize::compact;
    DeviceClass deviceClass = DeviceClass::mobile;
    ResponsiveInfo info;

    // From a width (infinity for unbounded space: extraLarge, largeDesktop).
    static ResponsiveClasses forWidth(double width);
    // Equal when the same layout applies: same band, tier, wide and phone tests.
    bool sameLayout(const ResponsiveClasses& other) const;
};

// Shows what its builder makes for its own width, and builds it afresh whenever that width
// crosses a breakpoint (a band, a tier, the wide or the phone width).
class ResponsiveBuilder : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(QWidget* parent, WindowSize, DeviceClass, ResponsiveInfo)>;

    explicit ResponsiveBuilder(Builder builder, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    const ResponsiveClasses& classes() const { return classes_; }
    int buildCount() const { return buildCount_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void rebuilt();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild(const ResponsiveClasses& classes);

    Builder builder_;
    QPointer<QWidget> content_;
    ResponsiveClasses classes_;
    bool built_ = false;
    int buildCount_ = 0;
};
