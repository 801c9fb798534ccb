#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "features/chats/view/pages/ticket_panel_services.h"

class Chat;
class CreateTicketForm;
class QStackedWidget;
class TextController;
class TicketDetails;
class TicketsList;
struct TicketChatFeatureState;

// The panel's page: the start pane (4 parts) shows the tickets list or the selected ticket's
// details, the end pane (5 parts) the creation form or the selected ticket's chat, chosen on
// every state of the ticket state holder. The search text lives as long as the page.
class TicketPageContent : public QWidget {
public:
    TicketPageContent(TicketPanelServices services, QWidget* parent = nullptr);

    TicketsList* ticketsList() const;
    TicketDetails* details() const;
    CreateTicketForm* form() const;
    Chat* chat() const;

private:
    void render(const TicketChatFeatureState& state);
    void apply();

    TicketPanelServices services_;
    TextController* search_;
    QStackedWidget* start_ = nullptr;
    QWidget* endFrame_ = nullptr;
    QStackedWidget* end_ = nullptr;
    QPointer<TicketsList> list_;
    QPointer<TicketDetails> details_;
    QPointer<CreateTicketForm> form_;
    QPointer<Chat> chat_;
};

struct TicketPage {
    static QWidget* build(TicketPanelServices services, QWidget* parent = nullptr);
};
