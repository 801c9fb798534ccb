#pragma once

#include <QSize>

class QWidget;

// The design size the screen's lengths are scaled against, as the application root chose it
// from the start-up form-factor detection, over the window the widget stands in.
struct ScreenAdaptation {
    QSize window;
    bool tablet = false;

    static ScreenAdaptation of(const QWidget* widget);
    QSize designSize() const;
    QString baselineName() const;
    // Shares of the window's width and height.
    double sw(double share) const { return window.width() * share; }
    double sh(double share) const { return window.height() * share; }
    // A length in design units, scaled by the smaller of the width and height factors.
    double r(double units) const;
};
