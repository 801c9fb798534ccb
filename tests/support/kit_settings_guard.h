#pragma once

#include <QApplication>
#include <QFont>
#include <QPalette>

#include "core/helpers/clock.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/layout/platform_appearance.h"
#include "ui_kit/widgets/feedback/app_flash.h"

// A process-wide kit setting a test changes, put back when the guard ends, so a failed
// assertion that returns early leaves the next test the setting it expects.
template <auto get, auto set>
class SettingGuard {
public:
    explicit SettingGuard(bool value) : previous_(get()) { set(value); }
    ~SettingGuard() { set(previous_); }
    SettingGuard(const SettingGuard&) = delete;
    SettingGuard& operator=(const SettingGuard&) = delete;

private:
    bool previous_;
};

using ReduceMotionGuard = SettingGuard<&AppMotion::reduceMotion, &AppMotion::setReduceMotion>;
using PrefersDarkGuard = SettingGuard<&PlatformAppearance::prefersDark, &PlatformAppearance::setPrefersDark>;

// The flash messages' timers run on the given clock until the guard ends; then every card is
// removed and the system clock is back.
class FlashClockGuard {
public:
    explicit FlashClockGuard(Clock& clock) { AppFlash::setClock(&clock); }
    ~FlashClockGuard() {
        AppFlash::clear();
        AppFlash::setClock(nullptr);
    }
    FlashClockGuard(const FlashClockGuard&) = delete;
    FlashClockGuard& operator=(const FlashClockGuard&) = delete;
};

// The application's direction, palette and font, which a window's settings scope applies to the
// whole program, put back when the guard ends.
class ApplicationLookGuard {
public:
    ApplicationLookGuard()
        : direction_(QGuiApplication::layoutDirection()), palette_(QApplication::palette()), font_(QApplication::font()) {}
    ~ApplicationLookGuard() {
        QGuiApplication::setLayoutDirection(direction_);
        QApplication::setPalette(palette_);
        QApplication::setFont(font_);
    }
    ApplicationLookGuard(const ApplicationLookGuard&) = delete;
    ApplicationLookGuard& operator=(const ApplicationLookGuard&) = delete;

private:
    Qt::LayoutDirection direction_;
    QPalette palette_;
    QFont font_;
};
