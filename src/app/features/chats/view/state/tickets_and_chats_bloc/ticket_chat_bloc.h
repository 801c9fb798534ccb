#pragma once

#include <QSet>
#include <memory>
#include <optional>

#include "core/app_session/application/session_resettable.h"
#include "core/helpers/clock.h"
#include "core/state/bloc.h"
#include "features/chats/application/create_ticket_usecase.h"
#include "features/chats/application/fetch_chats_usecase.h"
#include "features/chats/application/fetch_ticket_usecase.h"
#include "features/chats/application/mark_chat_as_read_usecase.h"
#include "features/chats/application/send_chat_usecase.h"
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_event.h"
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_state.h"

class AppSessionBloc;

// The one state holder of the tickets for the run: the main list with its paging, the search
// results with theirs, the open ticket with its messages (older pages, messages being sent),
// the ticket being created, and the live changes of the socket. Its handlers are grouped over
// files: ticket_chat_bloc.cpp (started, return, details, select, reset), search_ticket_handler.cpp
// (fetch and search), select_ticket_handler.cpp (mark read), send_chat_handler.cpp (older
// messages and sending), locale_message_handler.cpp, create_ticket_handler.cpp and
// real_time_chat_handler.cpp (live changes, missed changes after a lost link).
class TicketChatBloc final : public Bloc<TicketChatEvent, TicketChatFeatureState>, public SessionResettable {
    Q_OBJECT
public:
    struct UseCases {
        std::shared_ptr<CreateTicketUsecase> createTicket;
        std::shared_ptr<FetchChatsUsecase> fetchChats;
        std::shared_ptr<FetchTicketUsecase> fetchTicket;
        std::shared_ptr<MarkChatAsReadUsecase> markRead;
        std::shared_ptr<SendChatUsecase> sendChat;
    };

    static constexpr int kPerPage = 10;

    // Registers with the session (which may be none in tests); the clock stamps local messages
    // and must outlive the holder.
    TicketChatBloc(UseCases useCases, std::shared_ptr<AppSessionBloc> session, Clock& clock);
    ~TicketChatBloc() override;

    void onSessionReset(bool hasActiveSession) override;
    void close() override;

    // The search text in use; none without a search.
    const std::optional<QString>& lastQuery() const { return lastQuery_; }
    bool isMainMode() const { return isMainMode_; }
    // The signed-in user's id; none without a session.
    std::optional<qint64> currentUserId() const;

    static TicketList mergeUniqueTickets(const TicketList& existing, const TicketList& incoming);

Q_SIGNALS:
    // A send finished: the next one in line may go.
    void sendTurnPassed();

protected:
    QCoro::Task<> onEvent(TicketChatEvent event, Emitter emit) override;
    EventMode modeOf(std::size_t alternative) const override;

private:
    // The state with the main list as published and as the list shown.
    TicketChatFeatureState withMainShown(TicketChatFeatureState state) const;
    // The ticket with the id: the selected one, else the main list's; none when neither has it.
    std::optional<Ticket> ticketById(qint64 id) const;
    // Puts the ticket where its id stands: the main list (in place) and the selection.
    void placeTicket(const Ticket& ticket, TicketChatFeatureState& state);
    void resetWorkingFields();
    // The session's user and tenant: a change of either resets the holder, as a sign-out does.
    void followOwner();

    // ticket_chat_bloc.cpp
    void onStarted(TicketChatStarted event, Emitter emit);
    void onReturnMainList(Emitter emit);
    void onTicketInfoShow(TicketChatTicketInfoShow event, Emitter emit);
    void onDeselectTicket(Emitter emit);
    void onSessionResetEvent(Emitter emit);

    // search_ticket_handler.cpp
    QCoro::Task<> onFetchTickets(TicketChatFetchTickets event, Emitter emit);
    QCoro::Task<> onSearchTickets(TicketChatSearchTickets event, Emitter emit);

    // select_ticket_handler.cpp
    QCoro::Task<> onSelectTicket(TicketChatSelectTicket event, Emitter emit);
    QCoro::Task<> onMarkAsRead(TicketChatMarkAsRead event, Emitter emit);
    QCoro::Task<> markRead(qint64 ticketId, bool searchFormFromState, Emitter emit);

    // send_chat_handler.cpp
    QCoro::Task<> onFetchChat(Emitter emit);
    QCoro::Task<> onSendChat(TicketChatSendChat event, Emitter emit);

    // locale_message_handler.cpp
    void onUpdateLocaleMsg(TicketChatUpdateLocaleMsg event, Emitter emit);

    // create_ticket_handler.cpp
    QCoro::Task<> onCreateTicket(TicketChatCreateTicket event, Emitter emit);

    // real_time_chat_handler.cpp
    void onInsertTicket(TicketChatInsertTicket event, Emitter emit);
    void onUpdateTicket(TicketChatUpdateTicket event, Emitter emit);
    void onDeletTicket(TicketChatDeletTicket event, Emitter emit);
    void onDelChat(TicketChatDelChat event, Emitter emit);
    QCoro::Task<> onRecieveChat(TicketChatRecieveChat event, Emitter emit);
    QCoro::Task<> onResubscribed(Emitter emit);

    UseCases useCases_;
    std::shared_ptr<AppSessionBloc> session_;
    Clock& clock_;
    bool registered_ = false;
    std::optional<std::pair<qint64, QString>> owner_;

    std::optional<QString> mainNextUrl_;
    std::optional<QString> searchNextUrl_;
    bool mainReachedMax_ = false;
    bool searchReachedMax_ = false;
    std::optional<TicketChat> mainList_;
    std::optional<TicketChat> searchList_;
    std::optional<QString> lastQuery_;
    bool isMainMode_ = true;
    // Advanced by every reset: an answer asked for before one is dropped.
    quint64 generation_ = 0;
    // Tickets whose mark-read request is under way.
    QSet<qint64> markingRead_;
    // Sends go one at a time in the order typed: each takes a number and waits for its turn.
    quint64 sendsTaken_ = 0;
    quint64 sendsServed_ = 0;
};
