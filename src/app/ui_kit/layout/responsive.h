#pragma once

#include <optional>

#include "ui_kit/layout/device_class.h"

class QWidget;

// Per-tier values for the window's device class, with the fallback of valueFor.
struct Responsive {
    template <class T>
    static T when(const QWidget* widget, T mobile, T tablet, T desktop, std::optional<T> handheld = std::nullopt,
                  std::optional<T> largeDesktop = std::nullopt) {
        return valueFor(deviceClassWith(widget),
                        PerDeviceClass<T>{handheld, std::move(mobile), std::move(tablet), std::move(desktop),
                                          std::move(largeDesktop)});
    }
};
