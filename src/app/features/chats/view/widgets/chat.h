#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "features/chats/view/pages/ticket_panel_services.h"

class AppPaginationScrollController;
class AvatarStack;
class ChatMessagesModel;
class ClockTimer;
class KitIconButton;
class KitText;
class MsgBubble;
class QHBoxLayout;
class QListView;
class DropDownCustom;
class QPlainTextEdit;
class QStackedWidget;
class LottieView;
struct TicketChatFeatureState;
struct Ticket;

// The chat of the selected ticket: its title, time, participants and status with the menu
// ("Create Ticket", "Ticket Details", each run 150 ms after the choice), the conversation in one
// list anchored at the bottom (older pages load when scrolled up to 95 % of it), and the
// composer (Enter makes a line; the icon sends).
// One entry of the chat's menu: its title and what it does.
struct MoreFunctions {
    QString title;
    std::function<void()> action;
};

class Chat : public QWidget {
public:
    Chat(TicketPanelServices services, qint64 ticketId, QWidget* parent = nullptr);
    ~Chat() override;

    qint64 ticketId() const { return ticketId_; }
    QListView* messages() const { return list_; }
    ChatMessagesModel* model() const { return model_; }
    // Sends the composer's text (trimmed; nothing when blank).
    void send();
    // Runs a menu entry: 0 "Create Ticket", 1 "Ticket Details".
    void choose(int entry);
    // The top bar's menu of the entries above.
    DropDownCustom* menu() const { return menu_; }
    // The menu's entries, their titles in the current language.
    QList<MoreFunctions> moreChoices();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render(const TicketChatFeatureState& state);
    void renderTopBar(const Ticket& ticket);
    void apply();
    void resend(const QString& localId);
    void onScrolled();
    void fitMenu();

    TicketPanelServices services_;
    qint64 ticketId_;
    QWidget* topBar_ = nullptr;
    KitText* title_ = nullptr;
    KitText* created_ = nullptr;
    QWidget* participantsRow_ = nullptr;
    KitText* participantsLabel_ = nullptr;
    AvatarStack* avatars_ = nullptr;
    QHBoxLayout* chipSlot_ = nullptr;
    QWidget* chip_ = nullptr;
    QString chipStatus_;
    DropDownCustom* menu_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* empty_ = nullptr;
    KitText* emptyText_ = nullptr;
    QListView* list_ = nullptr;
    ChatMessagesModel* model_ = nullptr;
    MsgBubble* bubble_ = nullptr;
    QWidget* composerBar_ = nullptr;
    QPlainTextEdit* composer_ = nullptr;
    KitIconButton* sendButton_ = nullptr;
    AppPaginationScrollController* paging_ = nullptr;
    std::unique_ptr<ClockTimer> menuDelay_;
};
