#pragma once

#include <QSize>
#include <QSizeF>

class QWidget;

// The design size the application root chose at start: the tablet's or the desktop's. The root
// provides it on its scope; screens below read it through ScreenScale.
struct ScreenDesign {
    static constexpr QSize kTablet{820, 1180};
    static constexpr QSize kDesktop{3024, 1964};

    QSize size = kDesktop;
    static ScreenDesign forTablet(bool tablet) { return {tablet ? kTablet : kDesktop}; }
};

// Lengths scaled from the design size to the window: widths by the width factor, heights by the
// height factor, design lengths by the smaller of the two, and font sizes from the width.
// Made from the window at the time of asking, so it follows every resize.
struct ScreenScale {
    QSizeF design = QSizeF(ScreenDesign::kDesktop);
    QSizeF window = QSizeF(ScreenDesign::kDesktop);

    // The design size on the scope above the widget (the desktop's without one), over its window.
    static ScreenScale of(const QWidget* widget);

    double scaleWidth() const;
    double scaleHeight() const;
    double w(double width) const { return width * scaleWidth(); }
    double h(double height) const { return height * scaleHeight(); }
    double r(double length) const;
    // A font size resolved from the width.
    double sp(double fontSize) const { return fontSize * scaleWidth(); }
    // Shares of the window's width and height.
    double sw(double share) const { return window.width() * share; }
    double sh(double share) const { return window.height() * share; }
};
