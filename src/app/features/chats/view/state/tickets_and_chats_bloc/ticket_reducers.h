#pragma once

#include <optional>

#include "features/chats/domain/entities/ticket.h"

// List operations over the tickets and their messages; each returns new values.
namespace TicketReducers {

// The tickets without those with the id; none when no ticket has it.
std::optional<TicketList> removeTicket(qint64 ticketId, const TicketList& tickets);
// The ticket first, then the others (every one with another id) in their order.
TicketList replaceTicket(const TicketList& tickets, const Ticket& ticket);
// The ticket without the message; none when it has no such message. The unread count drops by
// one (not below 0) when the removed message was unread.
std::optional<Ticket> removeChat(qint64 messageId, const Ticket& ticket);
// The ticket with the message first. A message already listed (same id) changes nothing; a
// message that is no insert changes nothing; an insert raises the unread count unless `own`.
Ticket upsertChat(const chats::Chat& chat, bool isInsert, const Ticket& ticket, bool own = false);
// The tickets of `existing`, then those of `incoming` whose id `existing` does not hold.
TicketList mergeUniqueTickets(const TicketList& existing, const TicketList& incoming);
// The index of the ticket with the id, or -1.
qsizetype indexOf(const TicketList& tickets, qint64 ticketId);

}  // namespace TicketReducers
