// The creation handler of TicketChatBloc.
#include <QPointer>

#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_bloc.h"

QCoro::Task<> TicketChatBloc::onCreateTicket(TicketChatCreateTicket event, Emitter emit) {
    {
        TicketChatFeatureState s = state();
        s.createTicket = TicketChatLoading{};
        emit(std::move(s));
    }
    QPointer<TicketChatBloc> self(this);
    // A session reset raises generation_, so an answer meant for the former owner is dropped after
    // the wait.
    const quint64 generation = generation_;
    const Result<ApiResponse> created = co_await (*useCases_.createTicket)(std::move(event.params));
    if (!self || generation != generation_) co_return;
    TicketChatFeatureState s = state();
    if (!created) {
        s.createTicket = TicketChatError{created.error(), created.error().icon};
        emit(std::move(s));
        co_return;
    }
    s.createTicket = TicketChatLoaded{false, *created, std::nullopt, std::nullopt};
    emit(std::move(s));
    // Just one of the two flags is set, so onStarted resets one part and leaves the tickets and
    // the selection, which go when both are set.
    add(TicketChatStarted{false, true});
}
