#pragma once

#include <QSize>

class QWidget;

// The design size the screen's lengths are scaled against: the tablet baseline when the
// window's shorter side is from 600 up to (not including) 1024, else the desktop baseline.
struct ScreenAdaptation {
    static constexpr QSize kTabletDesign{820, 1180};
    static constexpr QSize kDesktopDesign{3024, 1964};

    QSize window;
    bool tablet = false;

    static bool isTabletSize(QSize logical);
    static ScreenAdaptation of(const QWidget* widget);
    QSize designSize() const { return tablet ? kTabletDesign : kDesktopDesign; }
    QString baselineName() const;
    // Shares of the window's width and height.
    double sw(double share) const { return window.width() * share; }
    double sh(double share) const { return window.height() * share; }
    // A length in design units, scaled by the smaller of the width and height factors.
    double r(double units) const;
};
