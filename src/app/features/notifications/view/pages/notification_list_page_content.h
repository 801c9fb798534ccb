#pragma once

#include <QWidget>

#include "features/notifications/view/notification_screen_deps.h"

class KitText;
class NotificationTabView;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The notification list: the caption, the Inbox and History tabs (Inbox with the unread badge)
// with the refresh button at the tab row's end, and the two tab bodies. Made when the modal
// opens: it asks for the history's first page; the app-wide holder keeps what was loaded.
class NotificationListPageContent : public QWidget {
public:
    explicit NotificationListPageContent(NotificationScreenDeps deps, QWidget* parent = nullptr);

    NotificationTabView* inboxTab() const { return inbox_; }
    NotificationTabView* historyTab() const { return history_; }
    int currentTab() const;
    void setCurrentTab(int index);
    QToolButton* refreshButton() const { return refresh_; }
    QLabel* badge() const { return badge_; }

private:
    void retranslate();
    void render();
    void styleTabs();

    NotificationScreenDeps deps_;
    KitText* caption_ = nullptr;
    QWidget* divider_ = nullptr;
    QWidget* header_ = nullptr;
    QPushButton* inboxButton_ = nullptr;
    QPushButton* historyButton_ = nullptr;
    QLabel* badge_ = nullptr;
    QToolButton* refresh_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    NotificationTabView* inbox_ = nullptr;
    NotificationTabView* history_ = nullptr;
};
