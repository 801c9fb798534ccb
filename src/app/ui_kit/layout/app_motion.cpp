/*
 * Decides whether an animation keeps its duration or drops to zero.
 */
#include "ui_kit/layout/app_motion.h"

#include <QtGlobal>
#include <optional>

#include "ui_kit/theme/kit_theme_holder.h"

namespace {
// Empty means not decided yet, which differs from a stored false.
std::optional<bool>& reduceMotionSetting() {
    static std::optional<bool> setting;
    return setting;
}
}  // namespace

bool AppMotion::reduceMotion() {
    std::optional<bool>& setting = reduceMotionSetting();
    // The environment is read only while nothing is stored, so an earlier setReduceMotion() wins.
    // An unset or non-numeric variable reads as 0, so motion stays on.
    if (!setting) setting = qEnvironmentVariableIntValue("VANTO_REDUCE_MOTION") == 1;
    return *setting;
}

void AppMotion::setReduceMotion(bool reduce) { reduceMotionSetting() = reduce; }

std::chrono::milliseconds AppMotion::fromContext(const QWidget* widget, std::chrono::milliseconds duration) {
    const KitThemeHolder* holder = widget ? KitThemeHolder::maybeOf(widget) : nullptr;
    const bool reduce = holder ? holder->reduceMotion() : reduceMotion();
    return reduce ? std::chrono::milliseconds{0} : duration;
}
