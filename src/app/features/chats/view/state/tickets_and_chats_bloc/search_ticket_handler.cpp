// The fetch and search handlers of TicketChatBloc.
#include <QPointer>
#include <QUrl>

#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_bloc.h"
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_reducers.h"

namespace {
TicketChatError errorState(const Failure& failure) { return TicketChatError{failure, failure.icon}; }
}  // namespace

QCoro::Task<> TicketChatBloc::onFetchTickets(TicketChatFetchTickets event, Emitter emit) {
    isMainMode_ = true;
    // An initial streaming state asks for a fresh start: list, next address and end flag are
    // cleared, so the first page is fetched. In any other state the fetch goes on from
    // mainNextUrl_.
    if (isInitial(state().streaming)) {
        mainList_.reset();
        mainNextUrl_.reset();
        lastQuery_.reset();
        mainReachedMax_ = false;
        if (event.emitLoading) {
            TicketChatFeatureState s = state();
            s.streaming = TicketChatLoading{};
            emit(std::move(s));
        }
    }
    if (mainReachedMax_) co_return;
    QPointer<TicketChatBloc> self(this);
    const quint64 generation = generation_;
    ApiPaginationParams params{mainNextUrl_, QStringLiteral("?per_page=%1").arg(kPerPage)};
    const Result<TicketChat> page = co_await (*useCases_.fetchTicket)(std::move(params));
    if (!self || generation != generation_) co_return;
    if (!page) {
        TicketChatFeatureState s = state();
        // If a search began during the wait, its results are not covered by the main list's error.
        if (isMainMode_) s.streaming = errorState(page.error());
        emit(std::move(s));
        co_return;
    }
    mainNextUrl_ = page->pagination.nextPageUrl;
    // A page without a next address is the last one; later fetches then return before asking the
    // server.
    mainReachedMax_ = !mainNextUrl_.has_value();
    if (!mainList_) {
        mainList_ = *page;
    } else {
        mainList_->pagination = page->pagination;
        // Pages can overlap when tickets were added between two requests, hence a merge and not a
        // plain append.
        mainList_->tickets = TicketReducers::mergeUniqueTickets(mainList_->tickets, page->tickets);
    }
    TicketChatFeatureState s = state();
    if (isMainMode_) {
        s = withMainShown(std::move(s));
    } else {
        s.tickets = mainList_;  // the search results stay the list shown
    }
    emit(std::move(s));
}

QCoro::Task<> TicketChatBloc::onSearchTickets(TicketChatSearchTickets event, Emitter emit) {
    // Set before the wait, so a main-list fetch that ends meanwhile does not take the place of the
    // search.
    isMainMode_ = false;
    // A new search needs streaming to be initial beforehand. Otherwise the event counts as a
    // request for the next page and goes on from searchNextUrl_.
    if (isInitial(state().streaming)) {
        searchList_.reset();
        lastQuery_.reset();
        searchNextUrl_.reset();
        searchReachedMax_ = false;
        TicketChatFeatureState s = state();
        s.streaming = TicketChatLoading{};
        emit(std::move(s));
    }
    if (searchReachedMax_) co_return;
    // A request for a further page may carry no text; the last one is then used again.
    const QString text = event.query ? *event.query : lastQuery_.value_or(QString());
    lastQuery_ = text;
    QPointer<TicketChatBloc> self(this);
    const quint64 generation = generation_;
    // Encoded so that typed signs stay part of the text: "a&b" goes out as a%26b and does not
    // begin a second parameter.
    ApiPaginationParams params{searchNextUrl_,
                               QStringLiteral("?search=") + QString::fromLatin1(QUrl::toPercentEncoding(text))};
    const Result<TicketChat> page = co_await (*useCases_.fetchTicket)(std::move(params));
    if (!self || generation != generation_) co_return;
    if (!page) {
        if (isMainMode_) co_return;  // the user went back to the main list meanwhile
        TicketChatFeatureState s = state();
        s.streaming = errorState(page.error());
        emit(std::move(s));
        co_return;
    }
    searchNextUrl_ = page->pagination.nextPageUrl;
    searchReachedMax_ = !searchNextUrl_.has_value();
    if (!searchList_) {
        searchList_ = *page;
    } else {
        searchList_->pagination = page->pagination;
        searchList_->tickets = TicketReducers::mergeUniqueTickets(searchList_->tickets, page->tickets);
    }
    // The page is kept in searchList_ but not shown once the user is back on the main list.
    if (isMainMode_) co_return;
    TicketChatFeatureState s = state();
    s.streaming = TicketChatLoaded{true, std::nullopt, searchList_, searchReachedMax_};
    emit(std::move(s));
}
