/*
 * Defines the requests and live changes that the ticket chat state holder handles, as plain values
 * gathered in one variant, TicketChatEvent. The holder's onEvent receives that variant, and its
 * modeOf takes an alternative as a number, so moving an entry in the list shifts the numbers of
 * others. Each event owns its data by value, which keeps it valid while it waits to be handled.
 * Each also offers describe() and equality; a new event needs both to fit in with the rest.
 */
#pragma once

#include <QString>
#include <optional>
#include <variant>

#include "features/chats/domain/entities/chat.h"
#include "features/chats/domain/entities/ticket.h"
#include "features/chats/domain/entities/ticket_params.h"

// The events of the ticket chat state holder. Texts a user writes are described by their
// lengths only.

struct TicketChatStarted {
    // Both flags are off unless set, so a default-made event asks for neither. As the first
    // alternative of the variant, this is also what a default-made TicketChatEvent holds.
    bool initializeCreateTicket = false;
    bool initializeStreaming = false;
    QString describe() const;
    bool operator==(const TicketChatStarted&) const = default;
};
struct TicketChatFetchTickets {
    bool emitLoading = false;
    QString describe() const;
    bool operator==(const TicketChatFetchTickets&) const = default;
};
struct TicketChatReturnMainList {
    QString describe() const { return QStringLiteral("TicketChatEvent.returnMainList()"); }
    // With no members to compare, two of these events are always equal, so equality cannot tell a
    // repeated request from the first one. The same holds for the other events without fields.
    bool operator==(const TicketChatReturnMainList&) const = default;
};
struct TicketChatTicketInfoShow {
    bool showTicketInfo = false;
    QString describe() const;
    bool operator==(const TicketChatTicketInfoShow&) const = default;
};
struct TicketChatSearchTickets {
    // None and an empty text are different values here, and they compare unequal and are described
    // differently.
    std::optional<QString> query;
    QString describe() const;
    bool operator==(const TicketChatSearchTickets&) const = default;
};
struct TicketChatCreateTicket {
    CreateTicketParams params;
    // What the description reveals of the new ticket is decided by CreateTicketParams::describe(),
    // so a field added there must keep user texts down to their lengths.
    QString describe() const { return QStringLiteral("TicketChatEvent.createTicket(params: %1)").arg(params.describe()); }
    bool operator==(const TicketChatCreateTicket&) const = default;
};
struct TicketChatFetchChat {
    QString describe() const { return QStringLiteral("TicketChatEvent.fetchChat()"); }
    bool operator==(const TicketChatFetchChat&) const = default;
};
// Adds a local message to its ticket, or changes its status. The ticket id keeps the message on
// its own ticket when another one was opened meanwhile; none means the selected ticket.
struct TicketChatUpdateLocaleMsg {
    chats::LocalMessage localeMessage;
    std::optional<qint64> ticketId;
    QString describe() const;
    bool operator==(const TicketChatUpdateLocaleMsg&) const = default;
};
struct TicketChatSendChat {
    // Holds either send parameters or a local message. The description visits whichever is held,
    // so a further alternative must also have a const describe() that returns a QString.
    std::variant<SendChatParams, chats::LocalMessage> params;
    QString describe() const;
    bool operator==(const TicketChatSendChat&) const = default;
};
struct TicketChatRecieveChat {
    chats::Chat chat;
    // The operation named by the socket message. WebSocketTicketChatsService builds this event for
    // "insert" only; a deletion travels as TicketChatDelChat.
    QString opt;
    QString describe() const;
    bool operator==(const TicketChatRecieveChat& o) const { return chat == o.chat && opt == o.opt; }
};
struct TicketChatDelChat {
    qint64 ticketId = 0;
    // Kept as the text the socket delivers, while the ticket id is a number.
    // TicketReducers::removeChat looks for a qint64, so the text must be converted before it is
    // used there.
    QString chatId;
    QString opt;
    QString describe() const;
    bool operator==(const TicketChatDelChat&) const = default;
};
struct TicketChatSelectTicket {
    // The whole ticket travels, not just its id, so the event can be handled even when no list
    // holds that ticket.
    Ticket ticket;
    QString describe() const { return QStringLiteral("TicketChatEvent.selectTicket(ticket: %1)").arg(ticket.describe()); }
    bool operator==(const TicketChatSelectTicket&) const = default;
};
struct TicketChatDeselectTicket {
    QString describe() const { return QStringLiteral("TicketChatEvent.deselectTicket()"); }
    bool operator==(const TicketChatDeselectTicket&) const = default;
};
struct TicketChatDeletTicket {
    // The id is enough for a removal: TicketReducers::removeTicket matches on nothing else.
    qint64 ticketId = 0;
    QString describe() const { return QStringLiteral("TicketChatEvent.deletTicket(ticketId: %1)").arg(ticketId); }
    bool operator==(const TicketChatDeletTicket&) const = default;
};
struct TicketChatUpdateTicket {
    Ticket ticket;
    QString describe() const { return QStringLiteral("TicketChatEvent.updateTicket(ticket: %1)").arg(ticket.describe()); }
    bool operator==(const TicketChatUpdateTicket&) const = default;
};
struct TicketChatInsertTicket {
    // Carries the same data as TicketChatUpdateTicket; only the type of the event tells an
    // insertion from an update.
    Ticket ticket;
    QString describe() const { return QStringLiteral("TicketChatEvent.insertTicket(ticket: %1)").arg(ticket.describe()); }
    bool operator==(const TicketChatInsertTicket&) const = default;
};
struct TicketChatMarkAsRead {
    Ticket ticket;
    // Only the id is written, although the event holds the full ticket.
    QString describe() const { return QStringLiteral("TicketChatEvent.markAsRead(ticket: %1)").arg(ticket.id); }
    bool operator==(const TicketChatMarkAsRead&) const = default;
};
// The socket joined the user's notification channel again after a loss: what was missed is
// loaded again (the main list's first page, the open ticket's newest messages).
struct TicketChatResubscribed {
    QString describe() const { return QStringLiteral("TicketChatEvent.resubscribed()"); }
    bool operator==(const TicketChatResubscribed&) const = default;
};
// The session changed or ended: nothing of the previous user's stays.
struct TicketChatSessionReset {
    bool hasActiveSession = false;
    QString describe() const;
    bool operator==(const TicketChatSessionReset&) const = default;
};

using TicketChatEvent =
    std::variant<TicketChatStarted, TicketChatFetchTickets, TicketChatReturnMainList, TicketChatTicketInfoShow,
                 TicketChatSearchTickets, TicketChatCreateTicket, TicketChatFetchChat, TicketChatUpdateLocaleMsg,
                 TicketChatSendChat, TicketChatRecieveChat, TicketChatDelChat, TicketChatSelectTicket,
                 TicketChatDeselectTicket, TicketChatDeletTicket, TicketChatUpdateTicket, TicketChatInsertTicket,
                 TicketChatMarkAsRead, TicketChatResubscribed, TicketChatSessionReset>;
