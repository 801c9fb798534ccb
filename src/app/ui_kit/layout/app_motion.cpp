#include "ui_kit/layout/app_motion.h"

#include <QtGlobal>
#include <optional>

namespace {
std::optional<bool>& reduceMotionSetting() {
    static std::optional<bool> setting;
    return setting;
}
}  // namespace

bool AppMotion::reduceMotion() {
    std::optional<bool>& setting = reduceMotionSetting();
    if (!setting) setting = qEnvironmentVariableIntValue("VANTO_REDUCE_MOTION") == 1;
    return *setting;
}

void AppMotion::setReduceMotion(bool reduce) { reduceMotionSetting() = reduce; }

std::chrono::milliseconds AppMotion::fromContext(const QWidget* /*widget*/, std::chrono::milliseconds duration) {
    return reduceMotion() ? std::chrono::milliseconds{0} : duration;
}
