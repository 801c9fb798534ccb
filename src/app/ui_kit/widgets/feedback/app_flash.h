#pragma once

#include <QWidget>
#include <chrono>
#include <vector>

#include "ui_kit/widgets/feedback/app_flash_item.h"
#include "ui_kit/widgets/feedback/app_flash_status.h"
#include "ui_kit/widgets/feedback/flash_stack.h"

class Clock;

// The transient result message of a user action. Each window keeps its own cards (from its
// first flash until it closes), shown on the overlay host of the latest flash's context.
class AppFlash {
public:
    static constexpr std::chrono::milliseconds kDisplayTime{4000};
    static constexpr std::chrono::milliseconds kAnimation{300};

    // Shows a card in the context's window and returns at once; without `stack` the cards on
    // screen there go away at once.
    static void show(QWidget* context, AppFlashStatus status, const QString& title, const QString& message = {},
                     bool stack = false);
    // The cards on screen in the context's window, oldest first.
    static std::vector<AppFlashItem> items(const QWidget* context);
    static FlashStack* overlay(const QWidget* context);
    // The clock of the display timers: the one the widget's window or the application provides.
    static Clock& clock(const QObject* context);
    // Removes every card of the context's window at once.
    static void clear(const QWidget* context);
};
