#pragma once

// The platform's dark-mode wish: Qt 6.4 has no signal for it on Linux, so it is read once at
// start (environment VANTO_DARK_MODE=1, else a dark platform palette) and tests may set it.
struct PlatformAppearance {
    static bool prefersDark();
    static void setPrefersDark(bool dark);
};
