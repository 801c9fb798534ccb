// The selection and mark-read handlers of TicketChatBloc.
#include <QPointer>

#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_bloc.h"

namespace {

// The ticket read: no unread count, every message read in the app.
void markedRead(Ticket& ticket) {
    ticket.unreadComments = 0;
    for (chats::Chat& chat : ticket.msgs.comments) chat.isReadApp = 1;
}

void markedRead(std::optional<TicketChat>& list, qint64 ticketId) {
    if (!list) return;
    for (qsizetype i = 0; i < list->tickets.size(); ++i) {
        if (list->tickets[i].id != ticketId) continue;
        Ticket read = list->tickets[i];
        markedRead(read);
        list->tickets.replace(i, std::move(read));
    }
}

}  // namespace

QCoro::Task<> TicketChatBloc::onSelectTicket(TicketChatSelectTicket event, Emitter emit) {
    TicketChatFeatureState s = state();
    s.selectedTicket = event.ticket;
    s.showTicketInfo = true;
    emit(std::move(s));
    if (event.ticket.unreadComments == 0 || markingRead_.contains(event.ticket.id)) co_return;
    co_await markRead(event.ticket.id, true, emit);
}

// Each drawing of the chat asks; the server is asked only while the ticket as held now has
// unread messages and no request for it is under way.
QCoro::Task<> TicketChatBloc::onMarkAsRead(TicketChatMarkAsRead event, Emitter emit) {
    const std::optional<Ticket> current = ticketById(event.ticket.id);
    const qint64 unread = current ? current->unreadComments : event.ticket.unreadComments;
    if (unread == 0 || markingRead_.contains(event.ticket.id)) co_return;
    co_await markRead(event.ticket.id, false, emit);
}

QCoro::Task<> TicketChatBloc::markRead(qint64 ticketId, bool searchFormFromState, Emitter emit) {
    QPointer<TicketChatBloc> self(this);
    const quint64 generation = generation_;
    markingRead_.insert(ticketId);
    const Result<ApiResponse> answer = co_await (*useCases_.markRead)(ticketId);
    if (!self || generation != generation_) co_return;
    markingRead_.remove(ticketId);
    if (!answer) co_return;
    markedRead(mainList_, ticketId);
    TicketChatFeatureState s = state();
    if (s.selectedTicket && s.selectedTicket->id == ticketId) markedRead(*s.selectedTicket);
    if (isMainMode_ && mainList_) {
        s.tickets = mainList_;
        s.streaming = TicketChatLoaded{searchFormFromState && s.isSearch(), std::nullopt, mainList_, mainReachedMax_};
    } else if (!isMainMode_ && searchList_) {
        markedRead(searchList_, ticketId);
        if (mainList_) s.tickets = mainList_;
        s.streaming = TicketChatLoaded{s.isSearch(), std::nullopt, searchList_, searchReachedMax_};
    }
    emit(std::move(s));
}
