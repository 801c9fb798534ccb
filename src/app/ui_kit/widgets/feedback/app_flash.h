#pragma once

#include <QWidget>
#include <chrono>
#include <vector>

#include "ui_kit/widgets/feedback/app_flash_item.h"
#include "ui_kit/widgets/feedback/app_flash_status.h"
#include "ui_kit/widgets/feedback/flash_stack.h"

class Clock;

// The transient result message of a user action.
class AppFlash {
public:
    static constexpr std::chrono::milliseconds kDisplayTime{4000};
    static constexpr std::chrono::milliseconds kAnimation{300};

    // Shows a card and returns at once; without `stack` the cards on screen go away at once.
    static void show(QWidget* context, AppFlashStatus status, const QString& title, const QString& message = {},
                     bool stack = false);
    static const std::vector<AppFlashItem>& items();
    static FlashStack* overlay();
    // The clock of the display timers: the one a test sets, else the one the widget's window or
    // the application provides.
    static void setClock(Clock* clock);
    static Clock& clock(const QObject* context);
    // Removes every card at once (tests, sign-out).
    static void clear();

private:
    friend class FlashStack;
    static void onDismissed(int id);
};
