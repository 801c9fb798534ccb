#pragma once

#include <QWidget>
#include <functional>

#include "features/notifications/view/notification_screen_deps.h"

class KitText;
class NotificationTextButton;
class QHBoxLayout;
class QPushButton;

// Mark as read, for informative, task and ticket notifications: shown while unread; busy while
// the answer is being sent.
class Informative : public QWidget {
public:
    Informative(NotificationRef notification, NotificationScreenDeps deps, QWidget* parent = nullptr);

private:
    void retranslate();
    void render();
    NotificationRef notification_;
    NotificationScreenDeps deps_;
    NotificationTextButton* button_ = nullptr;
};

// The answer buttons of an option notification, or the sent answer once it is read.
class Options : public QWidget {
public:
    Options(NotificationRef notification, NotificationScreenDeps deps, std::function<void()> collapse,
            QWidget* parent = nullptr);

private:
    void retranslate();
    void render();
    NotificationRef notification_;
    NotificationScreenDeps deps_;
    std::function<void()> collapse_;
    QList<QPushButton*> buttons_;
    KitText* sentLabel_ = nullptr;
    KitText* sentValue_ = nullptr;
    QWidget* divider_ = nullptr;
};

// The entry to a selection notification's details sheet, while unread.
class Selection : public QWidget {
public:
    Selection(NotificationRef notification, NotificationScreenDeps deps, QWidget* parent = nullptr);

private:
    void retranslate();
    NotificationRef notification_;
    NotificationScreenDeps deps_;
    NotificationTextButton* button_ = nullptr;
};

// The entry to an upload notification's page: answer while unread, review once read.
class Upload : public QWidget {
public:
    Upload(NotificationRef notification, NotificationScreenDeps deps, QWidget* parent = nullptr);

private:
    void retranslate();
    NotificationRef notification_;
    NotificationScreenDeps deps_;
    NotificationTextButton* button_ = nullptr;
};

// The action of a notification's kind; building a selection's resets the answer state.
QWidget* showDynamicNotification(QWidget* parent, const NotificationRef& notification, const NotificationScreenDeps& deps,
                                 std::function<void()> collapse);
// The kind's outline glyph.
QString leadingGlyph(const BaseNotificationEntity& notification);
// A hex colour text as a colour; the fallback when it is not hex.
QColor notificationColor(const QString& hex, const QColor& fallback);
