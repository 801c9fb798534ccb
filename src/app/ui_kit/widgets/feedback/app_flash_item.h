/*
 * Holds the values a FlashCard is built from; its id comes back in the card's closing callback.
 */
#pragma once

#include <QString>
#include <chrono>

#include "ui_kit/widgets/feedback/app_flash_status.h"

// One live flash notice.
struct AppFlashItem {
    int id = 0;
    AppFlashStatus status = AppFlashStatus::info;
    QString title;
    QString message;
    AppFlashLayout layout = AppFlashLayout::inlined;
    std::chrono::milliseconds duration{4000};
};
