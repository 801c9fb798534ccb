#pragma once

#include <QString>
#include <array>
#include <optional>
#include <stdexcept>

class QWidget;

// Device tiers, in ascending order; the order drives the fallback of valueFor.
enum class DeviceClass { handheld, mobile, tablet, desktop, largeDesktop };

QString deviceClassName(DeviceClass deviceClass);

// From a width: below 600 mobile, below 1024 tablet, below 1600 desktop, else largeDesktop
// (also infinity and NaN). handheld is never derived from a width.
DeviceClass deviceClassOf(double width);
// The device class of the window that holds the widget.
DeviceClass deviceClassWith(const QWidget* widget);

// handheld and mobile.
bool isCompactSize(DeviceClass deviceClass);

// One optional value per tier.
template <class T>
struct PerDeviceClass {
    std::optional<T> handheld = std::nullopt;
    std::optional<T> mobile = std::nullopt;
    std::optional<T> tablet = std::nullopt;
    std::optional<T> desktop = std::nullopt;
    std::optional<T> largeDesktop = std::nullopt;
};

// The value of the tier itself, else of the nearest lower tier that has one, else of the
// nearest higher one; throws std::invalid_argument when no tier has a value.
template <class T>
T valueFor(DeviceClass deviceClass, const PerDeviceClass<T>& values) {
    const std::array<const std::optional<T>*, 5> tiers{&values.handheld, &values.mobile, &values.tablet,
                                                       &values.desktop, &values.largeDesktop};
    const int own = static_cast<int>(deviceClass);
    for (int i = own; i >= 0; --i)
        if (tiers[i]->has_value()) return **tiers[i];
    for (int i = own + 1; i < 5; ++i)
        if (tiers[i]->has_value()) return **tiers[i];
    throw std::invalid_argument("DeviceClass.value: at least one tier must be provided");
}
