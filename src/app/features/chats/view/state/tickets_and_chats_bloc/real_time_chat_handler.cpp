// The live handlers of TicketChatBloc: tickets and messages changed elsewhere, and what was
// missed while the link was down.
#include <QPointer>
#include <QSet>

#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_bloc.h"
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_reducers.h"

void TicketChatBloc::onInsertTicket(TicketChatInsertTicket event, Emitter emit) {
    TicketChatFeatureState s = state();
    // Before the first page has come there is no list to put the ticket in; the first fetch builds
    // one.
    if (mainList_) {
        // A ticket listed already is replaced (its messages kept) and moves up: never twice.
        const qsizetype index = TicketReducers::indexOf(mainList_->tickets, event.ticket.id);
        if (index >= 0) {
            const Ticket merged = mainList_->tickets[index].copyWithInfo(event.ticket);
            mainList_->tickets = TicketReducers::replaceTicket(mainList_->tickets, merged);
            // The selection is a copy apart from the list, so it needs the new fields too. It is
            // merged from its own value, which may hold messages the listed one lacks.
            if (s.selectedTicket && s.selectedTicket->id == merged.id)
                s.selectedTicket = s.selectedTicket->copyWithInfo(event.ticket);
        } else {
            mainList_->tickets.prepend(event.ticket);
        }
    }
    emit(withMainShown(std::move(s)));
}

void TicketChatBloc::onUpdateTicket(TicketChatUpdateTicket event, Emitter emit) {
    if (!mainList_) return;
    const qsizetype index = TicketReducers::indexOf(mainList_->tickets, event.ticket.id);
    if (index < 0) return;
    // Replaced at its own index, so an update leaves the ticket's place in the list as it was,
    // unlike an insert.
    mainList_->tickets.replace(index, mainList_->tickets[index].copyWithInfo(event.ticket));
    TicketChatFeatureState s = state();
    if (s.selectedTicket && s.selectedTicket->id == event.ticket.id)
        s.selectedTicket = s.selectedTicket->copyWithInfo(event.ticket);
    emit(withMainShown(std::move(s)));
}

void TicketChatBloc::onDeletTicket(TicketChatDeletTicket event, Emitter emit) {
    if (!mainList_) return;
    std::optional<TicketList> kept = TicketReducers::removeTicket(event.ticketId, mainList_->tickets);
    // No result means nothing was removed, so no state is emitted.
    if (!kept) return;
    mainList_->tickets = std::move(*kept);
    TicketChatFeatureState s = state();
    if (s.selectedTicket && s.selectedTicket->id == event.ticketId) s.selectedTicket.reset();
    // The details flag needs a selected ticket, the same rule onTicketInfoShow keeps.
    s.showTicketInfo = s.selectedTicket.has_value();
    emit(withMainShown(std::move(s)));
}

void TicketChatBloc::onDelChat(TicketChatDelChat event, Emitter emit) {
    if (!mainList_) return;
    const qsizetype index = TicketReducers::indexOf(mainList_->tickets, event.ticketId);
    if (index < 0) return;
    bool ok = false;
    // The id comes as text: "417" gives 417, while "a1" or an empty text clears ok.
    const qint64 messageId = event.chatId.toLongLong(&ok);
    if (!ok) return;  // no message has a non-numeric id
    TicketChatFeatureState s = state();
    const bool open = s.selectedTicket && s.selectedTicket->id == event.ticketId;
    // A reference into the state copy or the list. The result of removeChat is a value of its own,
    // so both places can be overwritten below.
    const Ticket& base = open ? *s.selectedTicket : mainList_->tickets[index];
    const std::optional<Ticket> removed = TicketReducers::removeChat(messageId, base);
    if (!removed) return;
    mainList_->tickets = TicketReducers::replaceTicket(mainList_->tickets, *removed);
    if (open) s.selectedTicket = *removed;
    emit(withMainShown(std::move(s)));
}

// Puts a live message into its ticket, in the list and in the open copy. An opt of "insert" means
// a new message; any other value is treated as a change to one already there.
QCoro::Task<> TicketChatBloc::onRecieveChat(TicketChatRecieveChat event, Emitter emit) {
    if (!mainList_) co_return;
    const bool isInsert = event.opt == u"insert";
    const qint64 ticketId = event.chat.commentableId;
    qsizetype index = TicketReducers::indexOf(mainList_->tickets, ticketId);
    // A new message may concern a ticket beyond the pages loaded so far, so that ticket is fetched
    // by its id. A change to a message of an unlisted ticket is ignored further down.
    if (index < 0 && isInsert) {
        QPointer<TicketChatBloc> self(this);
        const quint64 generation = generation_;
        ApiPaginationParams params{std::nullopt, QStringLiteral("?search=%1").arg(ticketId)};
        const Result<TicketChat> page = co_await (*useCases_.fetchTicket)(std::move(params));
        // mainList_ is tested again because a fresh fetch can reset it during the wait without
        // raising generation_.
        if (!self || generation != generation_ || !mainList_) co_return;
        // Merged into the list as it is now: changes made during the fetch stay.
        if (page) mainList_->tickets = TicketReducers::mergeUniqueTickets(mainList_->tickets, page->tickets);
        // The earlier index dates from before the merge. It can still be negative, when the fetch
        // failed or the search did not return this ticket.
        index = TicketReducers::indexOf(mainList_->tickets, ticketId);
    }
    if (index < 0) co_return;
    TicketChatFeatureState s = state();
    const bool open = s.selectedTicket && s.selectedTicket->id == ticketId;
    // The open ticket holds the most (older pages, local messages): it is the one changed.
    const Ticket base = open ? *s.selectedTicket : mainList_->tickets[index];
    // With no session or no author on the message, own is false and the message counts as someone
    // else's.
    const std::optional<qint64> me = currentUserId();
    const bool own = me && event.chat.user && event.chat.user->id == *me;
    Ticket changed = TicketReducers::upsertChat(event.chat, isInsert, base, own);
    changed.participants = base.updateParticipants(event.chat.user);
    mainList_->tickets = TicketReducers::replaceTicket(mainList_->tickets, changed);
    if (open) s.selectedTicket = changed;
    s.tickets = mainList_;
    // While a search is shown, streaming keeps its results and only the main list underneath
    // changes.
    if (isMainMode_) s.streaming = TicketChatLoaded{false, std::nullopt, mainList_, mainReachedMax_};
    emit(std::move(s));
}

// Catches up in two steps, first the tickets, then the open ticket's messages. Each step emits for
// itself, and a failed ticket page does not stop the second step.
QCoro::Task<> TicketChatBloc::onResubscribed(Emitter emit) {
    QPointer<TicketChatBloc> self(this);
    const quint64 generation = generation_;
    if (mainList_) {
        ApiPaginationParams params{std::nullopt, QStringLiteral("?per_page=%1").arg(kPerPage)};
        const Result<TicketChat> page = co_await (*useCases_.fetchTicket)(std::move(params));
        if (!self || generation != generation_) co_return;
        if (page && mainList_) {
            // Listed tickets take the server's fields and keep their messages and places; new
            // ones come first.
            TicketList fresh;
            for (const Ticket& fetched : page->tickets) {
                const qsizetype index = TicketReducers::indexOf(mainList_->tickets, fetched.id);
                if (index >= 0) mainList_->tickets.replace(index, mainList_->tickets[index].copyWithInfo(fetched));
                else fresh.append(fetched);
            }
            // With tickets 5, 3 held and 7, 5 fetched, 5 is refreshed in place, fresh holds 7 and
            // the list becomes 7, 5, 3.
            mainList_->tickets = fresh + mainList_->tickets;
            TicketChatFeatureState s = state();
            if (s.selectedTicket) {
                const qsizetype index = TicketReducers::indexOf(mainList_->tickets, s.selectedTicket->id);
                // Only the fields are taken from the listed ticket; the selection keeps its own
                // messages.
                if (index >= 0) s.selectedTicket = s.selectedTicket->copyWithInfo(mainList_->tickets[index]);
            }
            s.tickets = mainList_;
            if (isMainMode_) s.streaming = TicketChatLoaded{false, std::nullopt, mainList_, mainReachedMax_};
            emit(std::move(s));
        }
    }
    const std::optional<Ticket> selected = state().selectedTicket;
    if (!selected) co_return;
    const qint64 ticketId = selected->id;
    ApiPaginationParams params{std::nullopt, QStringLiteral("/%1/chats?cursor=null").arg(ticketId)};
    const Result<chats::ChatList> page = co_await (*useCases_.fetchChats)(std::move(params));
    if (!self || generation != generation_ || !page) co_return;
    // Looked up by id because the user may have opened another ticket during the wait; the page
    // still goes to the one it was asked for.
    const std::optional<Ticket> current = ticketById(ticketId);
    if (!current) co_return;
    chats::ChatList msgs = current->msgs;
    bool shared = false;
    for (const chats::Chat& chat : page->comments)
        if (msgs.comments.contains(chat)) shared = true;
    // A page sharing no message with the held ones may leave a gap between them, so it replaces
    // them together with their cursor, and older pages load again from there. Local messages stay
    // in either case.
    if (!shared) {
        msgs.comments = page->comments;
        msgs.pagination = page->pagination;
    } else {
        QList<chats::Chat> newer;
        for (const chats::Chat& chat : page->comments)
            if (!msgs.comments.contains(chat)) newer.append(chat);
        // With 9, 8, 7 held and 10, 9, 8 fetched, only 10 is put in front. The held cursor stays,
        // since it still points beyond the oldest held message.
        msgs.comments = newer + msgs.comments;
    }
    TicketChatFeatureState s = state();
    placeTicket(current->withMsgs(std::move(msgs)), s);
    emit(std::move(s));
}
