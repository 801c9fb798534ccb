#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

class ChromeHooks;
class QAbstractButton;
class RippleAnimation;

// The attendance screen's floating buttons, bottom end: the chat button (pulsing red while
// support chats are unread; it opens the ticket chat) and the refresh button, which restarts
// the ticket list and then runs onRefresh.
class FloatingActionButtons : public QWidget {
public:
    explicit FloatingActionButtons(std::function<QCoro::Task<>()> onRefresh, QWidget* parent = nullptr);

    QAbstractButton* chatButton() const { return chat_; }
    QAbstractButton* refreshButton() const { return refresh_; }
    RippleAnimation* ripple() const { return ripple_; }
    bool unread() const { return unread_; }
    // How many times the chat button was remade (only when the unread flag changes).
    int chatBuilds() const { return chatBuilds_; }
    // The refresh press: started, fetch, then onRefresh.
    QCoro::Task<> refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bind();
    void onChatsChanged();
    void buildChat();

    std::function<QCoro::Task<>()> onRefresh_;
    QPointer<ChromeHooks> hooks_;
    QAbstractButton* chat_ = nullptr;
    QAbstractButton* refresh_;
    RippleAnimation* ripple_ = nullptr;
    bool unread_ = false;
    int chatBuilds_ = 0;
};
