// The older-messages and send handlers of TicketChatBloc.
#include <QPointer>
#include <QUrl>
#include <QUuid>

#include <QCoroSignal>

#include "features/chats/data/models/ticket_to_entity.h"
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_bloc.h"

QCoro::Task<> TicketChatBloc::onFetchChat(Emitter emit) {
    const std::optional<Ticket> selected = state().selectedTicket;
    if (!selected || !selected->msgs.pagination.hasMorePages) co_return;
    const std::optional<QString>& cursor = selected->msgs.pagination.nextCursor;
    // Without a cursor the first page is asked for and takes the place of the held messages; with
    // one, the page is older and is added behind them.
    const bool hadCursor = cursor.has_value();
    const QString cursorText = hadCursor ? QString::fromLatin1(QUrl::toPercentEncoding(*cursor)) : QStringLiteral("null");
    const qint64 ticketId = selected->id;
    QPointer<TicketChatBloc> self(this);
    const quint64 generation = generation_;
    // The cursor goes in last: a later arg() call could take a %2B in the encoded text for its own
    // marker %2.
    ApiPaginationParams params{std::nullopt, QStringLiteral("/%1/chats?cursor=%2").arg(ticketId).arg(cursorText)};
    const Result<chats::ChatList> page = co_await (*useCases_.fetchChats)(std::move(params));
    if (!self || generation != generation_ || !page) co_return;
    // The page belongs to the ticket it was asked for, even when another one is open now.
    const std::optional<Ticket> current = ticketById(ticketId);
    if (!current) co_return;
    // Local messages the server has confirmed are now among the fetched ones.
    qsizetype toDrop = 0;
    for (const chats::LocalMessage& local : current->msgs.localeMsg)
        if (local.status == chats::MessageStatus::recieved) ++toDrop;
    // No more copies are dropped than messages arrived: with three confirmed copies and a page of
    // two, the first two go and the third stays.
    toDrop = std::min(toDrop, page->comments.size());
    QList<chats::LocalMessage> locals;
    for (const chats::LocalMessage& local : current->msgs.localeMsg) {
        if (local.status == chats::MessageStatus::recieved && toDrop > 0) {
            --toDrop;
            continue;
        }
        locals.append(local);
    }
    chats::ChatList msgs;
    if (hadCursor) {
        msgs.comments = current->msgs.comments;
        for (const chats::Chat& chat : page->comments)
            if (!msgs.comments.contains(chat)) msgs.comments.append(chat);
    } else {
        msgs.comments = page->comments;
    }
    msgs.pagination = page->pagination;
    msgs.localeMsg = std::move(locals);
    const Ticket updated = current->withMsgs(std::move(msgs));
    TicketChatFeatureState s = state();
    placeTicket(updated, s);
    emit(std::move(s));
    // A first page is followed by one more request while the ticket is still open. That run ends
    // at once if the new pagination has no more pages.
    if (!hadCursor && state().selectedTicket && state().selectedTicket->id == ticketId) add(TicketChatFetchChat{});
}

namespace {

// Passes the turn to the next send when the current one ends, however it ends.
class SendTurn {
public:
    SendTurn(QPointer<TicketChatBloc> bloc, quint64& served) : bloc_(std::move(bloc)), served_(served) {}
    ~SendTurn() {
        // served_ refers to a field of the bloc, so it may be touched only while the bloc lives.
        if (!bloc_) return;
        // Counted before the signal, because the waiting sends compare this number with their turn
        // when they wake.
        ++served_;
        Q_EMIT bloc_->sendTurnPassed();
    }
    // A copy would pass the turn a second time on its destruction and let two sends run together.
    SendTurn(const SendTurn&) = delete;
    SendTurn& operator=(const SendTurn&) = delete;

private:
    QPointer<TicketChatBloc> bloc_;
    quint64& served_;
};

}  // namespace

// Sends a new message or repeats a held one. A new message gets a fresh id and a pending copy; a
// repeated one goes to the open ticket under its old id, so its copy changes status and is not
// doubled.
QCoro::Task<> TicketChatBloc::onSendChat(TicketChatSendChat event, Emitter emit) {
    chats::LocalMessage local;
    SendChatParams request;
    if (const auto* params = std::get_if<SendChatParams>(&event.params)) {
        local = chats::LocalMessage{QUuid::createUuid().toString(QUuid::WithoutBraces), params->message,
                                    clock_.now().toLocalTime(), true,
                                    chats::MessageStatus::pending};
        request = *params;
    } else {
        const std::optional<Ticket>& selected = state().selectedTicket;
        if (!selected) co_return;
        const auto& again = std::get<chats::LocalMessage>(event.params);
        request = SendChatParams{again.message, selected->id};
        local = again.copyWith(chats::MessageStatus::sending);
    }
    const qint64 ticketId = request.ticketId;
    // The copy shows at once, also while an earlier message is still being sent.
    onUpdateLocaleMsg(TicketChatUpdateLocaleMsg{local, ticketId}, emit);

    QPointer<TicketChatBloc> self(this);
    // Turns follow the order of the events, as nothing above waits. Three sends starting from zero
    // take 0, 1 and 2; the first goes straight on.
    const quint64 turn = sendsTaken_++;
    // The signal wakes every waiting send, so each checks again whether its own turn has come.
    while (sendsServed_ != turn) {
        co_await qCoro(this, &TicketChatBloc::sendTurnPassed);
        if (!self) co_return;
    }
    // Made only once the turn is held; from here on each return, also the one after a session
    // reset, passes it on.
    const SendTurn pass(self, sendsServed_);
    const quint64 generation = generation_;
    {
        TicketChatFeatureState s = state();
        s.sendChat = TicketChatLoading{};
        emit(std::move(s));
    }
    const Result<chats::Chat> sent = co_await (*useCases_.sendChat)(request);
    if (!self || generation != generation_) co_return;
    if (!sent) {
        TicketChatFeatureState s = state();
        s.sendChat = TicketChatError{sent.error(), sent.error().icon};
        emit(std::move(s));
        // Comes after the error is emitted, since onUpdateLocaleMsg starts from the current state
        // and so keeps that error.
        onUpdateLocaleMsg(TicketChatUpdateLocaleMsg{local.copyWith(chats::MessageStatus::failed), ticketId}, emit);
        co_return;
    }
    // The answer goes to its own ticket; a copy the socket delivered first is replaced.
    TicketChatFeatureState s = state();
    s.sendChat = TicketChatLoaded{false, ApiResponse{}, std::nullopt, false};
    if (const std::optional<Ticket> current = ticketById(ticketId)) {
        chats::ChatList msgs = current->msgs;
        // The copy is only marked here; onFetchChat drops marked copies when it brings in a page.
        for (chats::LocalMessage& each : msgs.localeMsg)
            if (each.id == local.id) each.status = chats::MessageStatus::recieved;
        // A message not yet held goes to the front, where the newest ones stand.
        const qsizetype at = msgs.comments.indexOf(*sent);
        if (at >= 0) msgs.comments[at] = *sent;
        else msgs.comments.prepend(*sent);
        placeTicket(current->withMsgs(std::move(msgs)), s);
        if (mainList_) s.tickets = mainList_;
        if (isMainMode_ && mainList_)
            s.streaming = TicketChatLoaded{false, std::nullopt, mainList_, mainReachedMax_};
    }
    emit(std::move(s));
}
