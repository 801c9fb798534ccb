#pragma once

#include <QPointer>
#include <QWidget>

class ChromeHooks;
class NotificationTab;

// The bar's bell: a NotificationTab for the unread count, remade only when the count
// changes (keyed "notification-" and the count) and faded in over 200 ms. It repaints alone.
class NotificationBell : public QWidget {
public:
    explicit NotificationBell(QWidget* parent = nullptr);
    NotificationTab* tab() const { return tab_; }
    int count() const { return count_; }
    // How many times the tab was made.
    int builds() const { return builds_; }
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void bind();
    void refresh();
    void build();

    QPointer<ChromeHooks> hooks_;
    NotificationTab* tab_ = nullptr;
    int count_ = 0;
    int builds_ = 0;
};
