/*
 * Judges tablet size by a window's shorter side, so swapping width and height does not change the
 * answer: 1280 by 800 counts, 900 by 500 does not. The flag holds until the next detection.
 */
#include "ui_kit/layout/device_type_detector.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>

namespace {

const QWindow* applicationWindow() {
    if (const QWindow* focused = QGuiApplication::focusWindow()) return focused;
    // Windows with a transient parent, such as dialogs, are passed over.
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && !window->transientParent()) return window;
    return nullptr;
}

}  // namespace

bool DeviceTypeDetector::isTabletSize(QSizeF logicalSize) {
    const qreal shorter = std::min(logicalSize.width(), logicalSize.height());
    return shorter >= 600 && shorter < 1024;
}

void DeviceTypeDetector::detectFormFactor() { detectFormFactor(applicationWindow()); }

void DeviceTypeDetector::detectFormFactor(const QWindow* window) {
    if (!window) return;
    // Qt's window size is already the physical size over the device pixel ratio.
    tablet_ = isTabletSize(QSizeF(window->size()));
}
