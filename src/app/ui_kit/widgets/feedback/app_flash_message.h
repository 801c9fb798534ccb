/*
 * Declares the card content whose colours and icon name are derived on each call from a status
 * fixed at construction, so no derived value can go stale.
 */
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

#include "ui_kit/widgets/feedback/app_flash_status.h"

class KitText;

// One flash card's content: accent bar, status icon, heading, optional message, close button.
class AppFlashMessage : public QWidget {
public:
    AppFlashMessage(AppFlashStatus status, const QString& title, const QString& message, std::function<void()> onClose,
                    AppFlashLayout layout = AppFlashLayout::inlined, QWidget* parent = nullptr);

    QColor accent() const;
    QString iconName() const;
    QColor background() const;
    KitText* titleText() const { return title_; }
    KitText* messageText() const { return message_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppFlashStatus status_;
    KitText* title_;
    // Stays null for an empty message, so check messageText() before using it.
    KitText* message_ = nullptr;
};
