/*
 * Records whether the widest visible top-level window, or the primary screen without one, is
 * tablet sized; 800 by 1280 counts through its shorter side of 800.
 */
#include "features/point_of_sale/application/device_type_detector.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

void DeviceTypeDetector::detectFormFactor() {
    QSize size;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->size().width() > size.width()) size = window->size();
    if (size.isEmpty() && QGuiApplication::primaryScreen()) size = QGuiApplication::primaryScreen()->size();
    tablet_ = isTabletSize(size);
}
