#pragma once

#include <QSize>

// Whether the program runs on a tablet-sized view, recorded once at start.
class DeviceTypeDetector {
public:
    // A tablet: the shorter side from 600 up to, not including, 1024 logical pixels.
    static bool isTabletSize(QSize logical) {
        const int shorter = std::min(logical.width(), logical.height());
        return shorter >= 600 && shorter < 1024;
    }
    // Reads the main window's logical size (the screen's when there is no window yet).
    static void detectFormFactor();
    static bool isTablet() { return tablet_; }

private:
    static inline bool tablet_ = false;
};
