/*
 * Answers questions about the published ticket state and turns it into text. The progress variants
 * are read through the helpers of the header, which give a null pointer when another alternative
 * is held, so each question first checks that the list shown is loaded. The main list is kept
 * apart from the list shown, and the unread check looks at both.
 */
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_state.h"

#include <algorithm>

namespace {
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

bool anyUnread(const TicketChat& chat) {
    // An empty list gives false, and any count other than 0 makes its ticket unread.
    return std::any_of(chat.tickets.begin(), chat.tickets.end(), [](const Ticket& t) { return t.unreadComments != 0; });
}
}  // namespace

QString describeTicketChatState(const TicketChatState& state) {
    if (isInitial(state)) return QStringLiteral("TicketChatState.initial()");
    if (isLoading(state)) return QStringLiteral("TicketChatState.loading()");
    if (const TicketChatLoaded* loaded = loadedOf(state)) {
        return QStringLiteral("TicketChatState.loaded(isSearch: %1, response: %2, tickets: %3, hasReachedMax: %4)")
            .arg(flag(loaded->isSearch), loaded->response ? loaded->response->describe() : QStringLiteral("null"),
                 loaded->tickets ? loaded->tickets->describe() : QStringLiteral("null"),
                 loaded->hasReachedMax ? flag(*loaded->hasReachedMax) : QStringLiteral("null"));
    }
    // The three other alternatives have returned above, so the pointer is set here. A new
    // alternative needs its own branch before this line, or the pointer would be null.
    const TicketChatError* error = errorOf(state);
    return QStringLiteral("TicketChatState.error(failure: %1, icon: %2)").arg(error->failure.describe(), error->icon);
}

bool TicketChatFeatureState::isSearch() const {
    const TicketChatLoaded* loaded = loadedOf(streaming);
    return loaded && loaded->isSearch;
}

bool TicketChatFeatureState::hasUnReadChats() const {
    if (const TicketChatLoaded* loaded = loadedOf(streaming); loaded && loaded->tickets && anyUnread(*loaded->tickets))
        return true;
    // Also reached when the list shown is loaded but fully read: search results without unread
    // messages still give true if a ticket of the main list has unreadComments 2.
    return tickets && anyUnread(*tickets);
}

QString TicketChatFeatureState::describe() const {
    return QStringLiteral(
               "TicketChatFeatureState.scopState(tickets: %1, selectedTicket: %2, triggerRebuild: %3, "
               "showTicketInfo: %4, createTicket: %5, streaming: %6, sendChat: %7)")
        .arg(tickets ? tickets->describe() : QStringLiteral("null"),
             selectedTicket ? selectedTicket->describe() : QStringLiteral("null"), flag(triggerRebuild),
             flag(showTicketInfo), describeTicketChatState(createTicket), describeTicketChatState(streaming),
             describeTicketChatState(sendChat));
}
