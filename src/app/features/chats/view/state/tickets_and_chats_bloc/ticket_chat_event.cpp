/*
 * Renders the ticket chat events as one-line texts of the form TicketChatEvent.name(field: value).
 * Nested values add their own describe() text. Where several strings are filled in, they go into
 * one arg call, which works in a single pass, so a percent sign inside one value is not taken for
 * the place of the next.
 */
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_event.h"

namespace {
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

QString TicketChatStarted::describe() const {
    return QStringLiteral("TicketChatEvent.started(initializeCreateTicket: %1, initializeStreaming: %2)")
        .arg(flag(initializeCreateTicket), flag(initializeStreaming));
}

QString TicketChatFetchTickets::describe() const {
    return QStringLiteral("TicketChatEvent.fetchTickets(emitLoading: %1)").arg(flag(emitLoading));
}

QString TicketChatTicketInfoShow::describe() const {
    return QStringLiteral("TicketChatEvent.ticketInfoShow(showTicketInfo: %1)").arg(flag(showTicketInfo));
}

QString TicketChatSearchTickets::describe() const {
    // The length in UTF-16 units stands for the text: "abc" gives "3 chars", an empty query "0
    // chars", and no query "null".
    return QStringLiteral("TicketChatEvent.searchTickets(query: %1)")
        .arg(query ? QStringLiteral("%1 chars").arg(query->size()) : QStringLiteral("null"));
}

QString TicketChatUpdateLocaleMsg::describe() const {
    return QStringLiteral("TicketChatEvent.updateLocaleMsg(localeMessage: %1)").arg(localeMessage.describe());
}

QString TicketChatSendChat::describe() const {
    const QString inner = std::visit([](const auto& p) { return p.describe(); }, params);
    return QStringLiteral("TicketChatEvent.sendChat(params: %1)").arg(inner);
}

QString TicketChatRecieveChat::describe() const {
    return QStringLiteral("TicketChatEvent.recieveChat(chat: %1, opt: %2)").arg(chat.describe(), opt);
}

QString TicketChatDelChat::describe() const {
    // The number goes in first; it holds no percent sign, so the places left for the two strings
    // stay intact.
    return QStringLiteral("TicketChatEvent.delChat(ticketId: %1, chatId: %2, opt: %3)").arg(ticketId).arg(chatId, opt);
}

QString TicketChatSessionReset::describe() const {
    return QStringLiteral("TicketChatEvent.sessionReset(hasActiveSession: %1)").arg(flag(hasActiveSession));
}
