#pragma once

#include <QList>
#include <QWidget>

#include "features/chats/domain/entities/ticket.h"

class KitIconButton;
class KitText;
class QFrame;

// The selected ticket's fields in the start pane: the collapse button and "Ticket Details ( id )",
// then title, description, assignee, reporter, priority and status, and the participants.
class TicketDetails : public QWidget {
public:
    TicketDetails(Ticket ticket, std::function<void()> onCollapse, QWidget* parent = nullptr);
    void setTicket(Ticket ticket);
    const Ticket& ticket() const { return ticket_; }
    QString header() const;

private:
    struct Entry {
        KitText* label = nullptr;
        QFrame* card = nullptr;
        KitText* value = nullptr;
    };
    Entry entry(QWidget* parent);
    void apply();
    void fill();

    Ticket ticket_;
    KitIconButton* collapse_ = nullptr;
    KitText* header_ = nullptr;
    QList<Entry> entries_;
};
