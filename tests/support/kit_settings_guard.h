#pragma once

#include <QApplication>
#include <QFont>
#include <QPalette>

#include "core/helpers/clock.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/layout/platform_appearance.h"
#include "core/state/scope.h"
#include "ui_kit/widgets/scopes/widget_clock.h"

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

// The application's clock is the given one until the guard ends: the flash messages' and snack
// bars' timers (and every kit timer whose window provides no clock) run on it; then the one
// before is back.
class FlashClockGuard {
public:
    explicit FlashClockGuard(Clock& clock) : previous_(Scope::maybeOf<Clock>(QCoreApplication::instance())) {
        provideApplicationClock(std::shared_ptr<Clock>(&clock, [](Clock*) {}));
    }
    ~FlashClockGuard() {
        if (previous_) provideApplicationClock(std::shared_ptr<Clock>(previous_, [](Clock*) {}));
    }
    FlashClockGuard(const FlashClockGuard&) = delete;
    FlashClockGuard& operator=(const FlashClockGuard&) = delete;

private:
    Clock* previous_;  // the test main's, which outlives every test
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
