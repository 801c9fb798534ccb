#pragma once

#include <QSizeF>

class QWindow;

// Whether the screen is tablet-sized, decided once at start-up from the application window. The
// composition root makes one and registers it; the root designs its screens from it.
class DeviceTypeDetector {
public:
    // Reads the application window (the focused one, else the first visible top-level one); with
    // none the flag keeps its value.
    void detectFormFactor();
    void detectFormFactor(const QWindow* window);
    bool isTablet() const { return tablet_; }

    // A logical size (device-independent pixels) whose shorter side is at least 600 and below 1024.
    static bool isTabletSize(QSizeF logicalSize);

private:
    bool tablet_ = false;
};
