/*
 * Turns the ticket panel's events into states. onEvent hands each event to its handler; a handler
 * that asks the server notes generation_ first and drops the answer if a session reset has raised
 * it meanwhile. mainList_ and searchList_ outlive the single state and are copied into it, with
 * isMainMode_ telling which one is on show. The selected ticket is a further copy, so a change to
 * a ticket has to reach both the list and the selection before the emit.
 */
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_bloc.h"

#include "core/app_session/application/app_session_bloc.h"
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_reducers.h"

TicketChatBloc::TicketChatBloc(UseCases useCases, std::shared_ptr<AppSessionBloc> session, Clock& clock)
    : Bloc(TicketChatFeatureState{}), useCases_(std::move(useCases)), session_(std::move(session)), clock_(clock) {
    if (session_) {
        registered_ = true;
        session_->registerResettable(this);
        // Run once before connecting, so the present owner is noted without a reset.
        followOwner();
        connect(session_.get(), &BlocBase::stateChanged, this, &TicketChatBloc::followOwner);
    }
}

// The owner is the user id together with the tenant id. Going from user 7 in tenant "a" to user 7
// in tenant "b" resets, and so does signing out; going from no owner to one does not.
void TicketChatBloc::followOwner() {
    const AppSessionSnapshotPtr snapshot = session_ ? session_->currentSnapshot() : nullptr;
    std::optional<std::pair<qint64, QString>> owner;
    if (snapshot) owner = std::pair<qint64, QString>(snapshot->user.id, snapshot->activeTenant ? snapshot->activeTenant->id : QString());
    // Session changes that keep user and tenant end here, so the lists survive them.
    if (owner == owner_) return;
    const bool changed = owner_.has_value();
    owner_ = owner;
    if (changed) onSessionReset(owner.has_value());
}

TicketChatBloc::~TicketChatBloc() {
    if (registered_ && session_) session_->unregisterResettable(this);
}

// Clearing registered_ keeps the destructor from unregistering a second time.
void TicketChatBloc::close() {
    if (registered_ && session_) session_->unregisterResettable(this);
    registered_ = false;
    Bloc::close();
}

void TicketChatBloc::onSessionReset(bool hasActiveSession) {
    // The reset is queued as an event, so the fields are cleared in its handler and not in the
    // midst of the session's own call. A closed bloc takes no more events.
    if (!isClosed()) add(TicketChatSessionReset{hasActiveSession});
}

std::optional<qint64> TicketChatBloc::currentUserId() const {
    const AppSessionSnapshotPtr snapshot = session_ ? session_->currentSnapshot() : nullptr;
    if (!snapshot) return std::nullopt;
    return snapshot->user.id;
}

TicketList TicketChatBloc::mergeUniqueTickets(const TicketList& existing, const TicketList& incoming) {
    return TicketReducers::mergeUniqueTickets(existing, incoming);
}

EventMode TicketChatBloc::modeOf(std::size_t alternative) const {
    // Sends keep their own line (pending copies show at once); mark-read requests are one per
    // ticket in flight; a second creation while one runs is dropped, as is a second reload.
    if (alternative == TicketChatEvent(TicketChatSendChat{}).index() ||
        alternative == TicketChatEvent(TicketChatMarkAsRead{}).index())
        return EventMode::concurrent;
    if (alternative == TicketChatEvent(TicketChatCreateTicket{}).index() ||
        alternative == TicketChatEvent(TicketChatResubscribed{}).index())
        return EventMode::droppable;
    // The rest wait for one another: two fetches in a row cannot both start from the same
    // mainNextUrl_ and ask for one page twice.
    return EventMode::sequential;
}

// Handlers that wait for the server are awaited here, so the event counts as running until its
// answer is dealt with; the sequential and droppable modes depend on that.
QCoro::Task<> TicketChatBloc::onEvent(TicketChatEvent event, Emitter emit) {
    if (auto* e = std::get_if<TicketChatStarted>(&event)) onStarted(*e, emit);
    else if (auto* e = std::get_if<TicketChatFetchTickets>(&event)) co_await onFetchTickets(*e, emit);
    else if (std::holds_alternative<TicketChatReturnMainList>(event)) onReturnMainList(emit);
    else if (auto* e = std::get_if<TicketChatTicketInfoShow>(&event)) onTicketInfoShow(*e, emit);
    else if (auto* e = std::get_if<TicketChatSearchTickets>(&event)) co_await onSearchTickets(std::move(*e), emit);
    else if (auto* e = std::get_if<TicketChatCreateTicket>(&event)) co_await onCreateTicket(std::move(*e), emit);
    else if (std::holds_alternative<TicketChatFetchChat>(event)) co_await onFetchChat(emit);
    else if (auto* e = std::get_if<TicketChatUpdateLocaleMsg>(&event)) onUpdateLocaleMsg(std::move(*e), emit);
    else if (auto* e = std::get_if<TicketChatSendChat>(&event)) co_await onSendChat(std::move(*e), emit);
    else if (auto* e = std::get_if<TicketChatRecieveChat>(&event)) co_await onRecieveChat(std::move(*e), emit);
    else if (auto* e = std::get_if<TicketChatDelChat>(&event)) onDelChat(std::move(*e), emit);
    else if (auto* e = std::get_if<TicketChatSelectTicket>(&event)) co_await onSelectTicket(std::move(*e), emit);
    else if (std::holds_alternative<TicketChatDeselectTicket>(event)) onDeselectTicket(emit);
    else if (auto* e = std::get_if<TicketChatDeletTicket>(&event)) onDeletTicket(*e, emit);
    else if (auto* e = std::get_if<TicketChatUpdateTicket>(&event)) onUpdateTicket(std::move(*e), emit);
    else if (auto* e = std::get_if<TicketChatInsertTicket>(&event)) onInsertTicket(std::move(*e), emit);
    else if (auto* e = std::get_if<TicketChatMarkAsRead>(&event)) co_await onMarkAsRead(std::move(*e), emit);
    else if (std::holds_alternative<TicketChatResubscribed>(event)) co_await onResubscribed(emit);
    else if (std::holds_alternative<TicketChatSessionReset>(event)) onSessionResetEvent(emit);
}

// Works on a copy and emits nothing; the caller does. It also ends a loading or error state of the
// list.
TicketChatFeatureState TicketChatBloc::withMainShown(TicketChatFeatureState state) const {
    state.tickets = mainList_;
    state.streaming = TicketChatLoaded{false, std::nullopt, mainList_, mainReachedMax_};
    return state;
}

// The selected copy comes before the listed one, as it may hold messages the list lacks.
// searchList_ is not looked at, so a ticket known only from a search is found only while it is
// selected.
std::optional<Ticket> TicketChatBloc::ticketById(qint64 id) const {
    const std::optional<Ticket>& selected = state().selectedTicket;
    if (selected && selected->id == id) return selected;
    if (mainList_) {
        const qsizetype index = TicketReducers::indexOf(mainList_->tickets, id);
        if (index >= 0) return mainList_->tickets[index];
    }
    return std::nullopt;
}

// Writes the ticket in place into mainList_ and into the given state, wherever its id is already
// present; it adds no ticket and leaves the emit to the caller.
void TicketChatBloc::placeTicket(const Ticket& ticket, TicketChatFeatureState& state) {
    if (mainList_) {
        bool listed = false;
        for (qsizetype i = 0; i < mainList_->tickets.size(); ++i) {
            if (mainList_->tickets[i].id != ticket.id) continue;
            mainList_->tickets.replace(i, ticket);
            listed = true;
        }
        if (listed) state.tickets = mainList_;
    }
    if (state.selectedTicket && state.selectedTicket->id == ticket.id) state.selectedTicket = ticket;
}

// The send counters are left out on purpose of order: setting them back while sends wait would
// hand out turns already taken.
void TicketChatBloc::resetWorkingFields() {
    mainNextUrl_.reset();
    searchNextUrl_.reset();
    mainReachedMax_ = false;
    searchReachedMax_ = false;
    mainList_.reset();
    searchList_.reset();
    lastQuery_.reset();
    isMainMode_ = true;
    // Needed because markRead returns before removing its id when the generation has changed; a
    // leftover id would block later requests for that ticket.
    markingRead_.clear();
}

// Loads nothing itself: an initial streaming state makes the next fetch or search start from its
// first page. mainList_ is kept until onFetchTickets clears it.
void TicketChatBloc::onStarted(TicketChatStarted event, Emitter emit) {
    TicketChatFeatureState s = state();
    if (event.initializeCreateTicket) s.createTicket = TicketChatInitial{};
    if (event.initializeStreaming) s.streaming = TicketChatInitial{};
    if (event.initializeCreateTicket && event.initializeStreaming) {
        s.tickets.reset();
        s.selectedTicket.reset();
    }
    emit(std::move(s));
}

void TicketChatBloc::onReturnMainList(Emitter emit) {
    isMainMode_ = true;
    // With no main list loaded, streaming stays as it is, and only the mode changes.
    if (!mainList_) return;
    TicketChatFeatureState s = state();
    s.streaming = TicketChatLoaded{false, std::nullopt, mainList_, mainReachedMax_};
    emit(std::move(s));
}

void TicketChatBloc::onTicketInfoShow(TicketChatTicketInfoShow event, Emitter emit) {
    TicketChatFeatureState s = state();
    s.triggerRebuild = false;
    // Asking to show the details has no effect while no ticket is selected.
    s.showTicketInfo = event.showTicketInfo && s.selectedTicket.has_value();
    emit(std::move(s));
}

void TicketChatBloc::onDeselectTicket(Emitter emit) {
    TicketChatFeatureState s = state();
    s.selectedTicket.reset();
    s.triggerRebuild = false;
    s.showTicketInfo = false;
    emit(std::move(s));
}

// A new user sees nothing of the previous one's tickets: every list, search, selection and
// answer under way is dropped, and the next panel loads again.
void TicketChatBloc::onSessionResetEvent(Emitter emit) {
    // Requests begun earlier hold the old number, say 3 against 4 now, and return without touching
    // the emptied state.
    ++generation_;
    resetWorkingFields();
    emit(TicketChatFeatureState{});
}
