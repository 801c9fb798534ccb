#pragma once

#include <QString>
#include <optional>

// How the device is used; stored by name in "session.device_mode".
enum class DeviceMode { unClaimed, personal, locationPersonal, store };

namespace device_mode {
// The value whose name equals the text exactly (case counts); none otherwise.
std::optional<DeviceMode> fromName(const QString& name);
QString name(DeviceMode mode);
// "DeviceMode." followed by the name.
QString describe(DeviceMode mode);
// True for the modes bound to a store location.
inline bool isBound(DeviceMode mode) { return mode == DeviceMode::locationPersonal || mode == DeviceMode::store; }
}  // namespace device_mode
