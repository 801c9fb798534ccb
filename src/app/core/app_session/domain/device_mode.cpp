/*
 * Converts device modes to and from their names through one shared table, so both directions and
 * describe() use the same spelling.
 */
#include "core/app_session/domain/device_mode.h"

#include <array>
#include <utility>

namespace {
// A new mode needs a row here and a larger count; without the row, name() returns empty text for
// it.
constexpr std::array<std::pair<DeviceMode, const char*>, 4> kNames{{
    {DeviceMode::unClaimed, "unClaimed"},
    {DeviceMode::personal, "personal"},
    {DeviceMode::locationPersonal, "locationPersonal"},
    {DeviceMode::store, "store"},
}};
}  // namespace

namespace device_mode {

std::optional<DeviceMode> fromName(const QString& name) {
    for (const auto& [mode, text] : kNames) {
        if (name == QLatin1String(text)) return mode;
    }
    return std::nullopt;
}

QString name(DeviceMode mode) {
    for (const auto& [value, text] : kNames) {
        if (value == mode) return QString::fromLatin1(text);
    }
    return {};
}

QString describe(DeviceMode mode) { return QStringLiteral("DeviceMode.") + name(mode); }

}  // namespace device_mode
