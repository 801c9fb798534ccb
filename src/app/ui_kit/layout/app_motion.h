#pragma once

#include <chrono>

class QWidget;

// Animation durations. fromContext gives zero while reduce motion is on: the theme holder's
// choice where the widget stands, else the process-wide setting read once at start (Qt has no
// signal for it on Linux).
struct AppMotion {
    static constexpr std::chrono::milliseconds fast{120};
    static constexpr std::chrono::milliseconds shortDuration{200};
    static constexpr std::chrono::milliseconds medium{300};
    static constexpr std::chrono::milliseconds longDuration{450};

    static std::chrono::milliseconds fromContext(const QWidget* widget, std::chrono::milliseconds duration);

    static bool reduceMotion();
    // Read once at start from the environment (VANTO_REDUCE_MOTION=1); tests set it.
    static void setReduceMotion(bool reduce);
};
