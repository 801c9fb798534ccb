// The local-message handler of TicketChatBloc.
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_bloc.h"

void TicketChatBloc::onUpdateLocaleMsg(TicketChatUpdateLocaleMsg event, Emitter emit) {
    // Without a ticket id the message belongs to the open ticket.
    const std::optional<Ticket> target =
        event.ticketId ? ticketById(*event.ticketId) : state().selectedTicket;
    if (!target) return;
    chats::ChatList msgs = target->msgs;
    bool found = false;
    for (chats::LocalMessage& local : msgs.localeMsg) {
        if (local.id != event.localeMessage.id) continue;
        local.status = event.localeMessage.status;
        found = true;
    }
    // A known id has only its status changed, keeping text and time; an unknown id is appended, so
    // handing in the same copy twice leaves one entry.
    if (!found) msgs.localeMsg.append(event.localeMessage);
    TicketChatFeatureState s = state();
    placeTicket(target->withMsgs(std::move(msgs)), s);
    emit(std::move(s));
}
