/*
 * Decides on dark mode at the first query and caches the answer, which setPrefersDark can replace
 * at any time.
 */
#include "ui_kit/layout/platform_appearance.h"

#include <QGuiApplication>
#include <QPalette>
#include <optional>

namespace {
std::optional<bool>& darkSetting() {
    static std::optional<bool> setting;
    return setting;
}
}  // namespace

bool PlatformAppearance::prefersDark() {
    std::optional<bool>& setting = darkSetting();
    if (!setting) {
        // A set variable outranks the palette, so 0 means light. With neither variable nor
        // application the cached answer is false.
        if (qEnvironmentVariableIsSet("VANTO_DARK_MODE")) setting = qEnvironmentVariableIntValue("VANTO_DARK_MODE") == 1;
        else setting = qGuiApp && QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    }
    return *setting;
}

void PlatformAppearance::setPrefersDark(bool dark) { darkSetting() = dark; }
