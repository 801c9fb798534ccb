#pragma once

#include <QWidget>
#include <memory>

#include "features/notifications/domain/entities/selection_notification_entity.h"
#include "features/notifications/view/notification_screen_deps.h"

class KitGlyph;
class KitText;
class SheetTopBar;
class QPushButton;
class QToolButton;
class SelectionTable;

// The details sheet of a selection notification: a floating card centred in the window.
class SelectionNotificationModal {
public:
    static void show(QWidget* context, NotificationRef notification, NotificationScreenDeps deps);
};

// The sheet's one page: the top bar with the close button, the content and, while the
// notification was unread when it opened, the action bar.
class NotificationDetailsPage : public QWidget {
public:
    NotificationDetailsPage(std::shared_ptr<DynamicSelectionNotificationEntity> notification, NotificationScreenDeps deps,
                            QWidget* parent = nullptr);
    SelectionTable* table() const { return table_; }
    QPushButton* confirmButton() const { return confirm_; }
    QWidget* sendingBox() const { return sending_; }
    KitText* messageArea() const { return answer_; }

private:
    void retranslate();
    void render();

    std::shared_ptr<DynamicSelectionNotificationEntity> notification_;
    NotificationScreenDeps deps_;
    SheetTopBar* top_ = nullptr;
    KitText* title_ = nullptr;
    KitText* message_ = nullptr;
    QWidget* band_ = nullptr;
    KitText* bandText_ = nullptr;
    SelectionTable* table_ = nullptr;
    QWidget* actionBar_ = nullptr;
    KitGlyph* answerIcon_ = nullptr;
    KitText* answer_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QWidget* sending_ = nullptr;
    bool closing_ = false;
};
