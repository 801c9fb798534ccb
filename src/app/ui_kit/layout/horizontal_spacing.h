#pragma once

#include <QMarginsF>

#include "ui_kit/layout/device_class.h"

class QWidget;

// Page side padding (left and right) with a vertical padding (top and bottom).
struct HorizontalSpacing {
    // 20 for handheld and mobile, 29 for tablet, 35 for desktop and largeDesktop.
    static QMarginsF forDevice(DeviceClass deviceClass, double vertical = 0);
};

// The older form: the side padding follows the window's band (compact 20, medium 29, else 35).
class HorizontalPadding {
public:
    explicit HorizontalPadding(const QWidget* widget) : widget_(widget) {}
    QMarginsF getHorizontalPadding(double vertical = 0) const;
    static QMarginsF forWidth(double width, double vertical = 0);

private:
    const QWidget* widget_;
};
