/*
 * Computes changed ticket lists and tickets without touching its inputs, so a state already
 * published stays as it was. Entries that do not change are passed on through shared(i) instead of
 * being built anew. Where nothing is found to remove, the result is none, which lets a caller tell
 * "no change" from an emptied list.
 */
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_reducers.h"

#include <QSet>

#include <algorithm>

namespace TicketReducers {

std::optional<TicketList> removeTicket(qint64 ticketId, const TicketList& tickets) {
    TicketList kept;
    kept.reserve(tickets.size());
    for (qsizetype i = 0; i < tickets.size(); ++i)
        if (tickets[i].id != ticketId) kept.append(tickets.shared(i));
    // Equal sizes mean that no entry was left out. Removing the last ticket gives an empty list,
    // not none.
    if (kept.size() == tickets.size()) return std::nullopt;
    return kept;
}

TicketList replaceTicket(const TicketList& tickets, const Ticket& ticket) {
    TicketList out;
    // One extra place, because a ticket the list does not hold yet makes it longer: ticket 2 on
    // [1, 2, 3] gives [2, 1, 3], ticket 9 gives [9, 1, 2, 3].
    out.reserve(tickets.size() + 1);
    out.append(ticket);
    for (qsizetype i = 0; i < tickets.size(); ++i)
        if (tickets[i].id != ticket.id) out.append(tickets.shared(i));
    return out;
}

std::optional<Ticket> removeChat(qint64 messageId, const Ticket& ticket) {
    const QList<chats::Chat>& comments = ticket.msgs.comments;
    const auto found = std::find_if(comments.begin(), comments.end(), [&](const chats::Chat& c) { return c.id == messageId; });
    if (found == comments.end()) return std::nullopt;
    // Read from the original ticket, which the removal below does not alter, so the iterator is
    // still valid here.
    const bool wasUnread = found->isReadApp == 0;
    chats::ChatList msgs = ticket.msgs;
    msgs.comments.removeIf([&](const chats::Chat& c) { return c.id == messageId; });
    Ticket out = ticket.withMsgs(std::move(msgs));
    if (wasUnread) out.unreadComments = std::max<qint64>(0, out.unreadComments - 1);
    return out;
}

Ticket upsertChat(const chats::Chat& chat, bool isInsert, const Ticket& ticket, bool own) {
    // Returning early for a listed message keeps a repeated delivery from raising the unread count
    // twice.
    if (ticket.msgs.comments.contains(chat) || !isInsert) return ticket;
    chats::ChatList msgs = ticket.msgs;
    msgs.comments.prepend(chat);
    Ticket out = ticket.withMsgs(std::move(msgs));
    if (!own) ++out.unreadComments;
    return out;
}

TicketList mergeUniqueTickets(const TicketList& existing, const TicketList& incoming) {
    // A page is small: its ids are looked up in one pass over the list (a set only for a big one).
    QList<qint64> wanted;
    wanted.reserve(incoming.size());
    for (const Ticket& t : incoming) wanted.append(t.id);
    // Entry i tells whether the id of incoming[i] is already in `existing`. With [5, 4, 3] and
    // incoming [3, 2] it becomes [true, false], and the result is [5, 4, 3, 2].
    QList<bool> listed(incoming.size(), false);
    if (incoming.size() > 64) {
        QSet<qint64> ids;
        ids.reserve(existing.size());
        for (const Ticket& t : existing) ids.insert(t.id);
        for (qsizetype i = 0; i < wanted.size(); ++i) listed[i] = ids.contains(wanted[i]);
    } else {
        for (const Ticket& t : existing)
            for (qsizetype i = 0; i < wanted.size(); ++i)
                if (wanted[i] == t.id) listed[i] = true;
    }
    // An empty page also ends here, since its list of flags contains no false.
    if (!listed.contains(false)) return existing;  // nothing new: the same list, shared
    TicketList out = existing;  // pointers copied, tickets shared
    for (qsizetype i = 0; i < incoming.size(); ++i)
        if (!listed[i]) out.append(incoming.shared(i));
    return out;
}

qsizetype indexOf(const TicketList& tickets, qint64 ticketId) {
    for (qsizetype i = 0; i < tickets.size(); ++i)
        if (tickets[i].id == ticketId) return i;
    return -1;
}

}  // namespace TicketReducers
