#pragma once

#include <QWidget>
#include <functional>

#include "features/notifications/view/notification_screen_deps.h"

class KitGlyph;
class KitText;
class QLabel;
class QToolButton;

// Texts of a tile, shared by the painted (closed) and the widget (open) forms.
namespace notification_tile_text {
// "MMM d" and "h:mm a" of the update time in local time, in the language; empty when unreadable.
QString dateOf(const QString& updatedAt, const QString& language);
QString timeOf(const QString& updatedAt, const QString& language);
}  // namespace notification_tile_text

// An open notification card: the title, date and time with the priority chip, then the card
// with the kind's glyph, the collapse button, the whole message and the kind's action.
class NotificationTile : public QWidget {
    Q_OBJECT
public:
    NotificationTile(NotificationRef notification, NotificationScreenDeps deps, QWidget* parent = nullptr);
    const NotificationRef& notification() const { return notification_; }

Q_SIGNALS:
    void collapseRequested();
    void sizeChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();
    NotificationRef notification_;
    NotificationScreenDeps deps_;
    KitText* title_ = nullptr;
    KitText* date_ = nullptr;
    QLabel* chip_ = nullptr;
    QWidget* card_ = nullptr;
    KitGlyph* glyph_ = nullptr;
    QToolButton* collapse_ = nullptr;
    KitText* message_ = nullptr;
    QWidget* action_ = nullptr;
};
