#pragma once

#include <QSizeF>

class QWindow;

// Whether the screen is tablet-sized, decided once at start-up from the application window.
class DeviceTypeDetector {
public:
    // Reads the application window (the focused one, else the first visible top-level one); with
    // none the flag keeps its value.
    static void detectFormFactor();
    static void detectFormFactor(const QWindow* window);
    static bool isTablet() { return tablet_; }

    // A logical size (device-independent pixels) whose shorter side is at least 600 and below 1024.
    static bool isTabletSize(QSizeF logicalSize);

private:
    static inline bool tablet_ = false;
};
