/*
 * Runs each ticket call on the data source and turns its answer into a Result of an entity. Every
 * public call follows one path: it starts the source's task, picks a converter and passes both to
 * guarded, which adds the "tickets." prefix to the operation name and leaves the awaiting to
 * guardedAnswer. Answers that need no mapping go through identity, the others through entityOf.
 */
#include "features/chats/data/repositories/ticket_chat_repository_impl.h"

#include "core/networking/guarded_answer.h"
#include "features/chats/data/models/ticket_to_entity.h"

namespace {

// For calls whose ApiResponse is already the result: guarded needs a converter even when there is
// nothing to convert.
template <class T>
T identity(T value) {
    return value;
}

// Awaits the call and converts its answer in one guarded step; the source is held for the call.
template <class Entity, class Response, class Convert>
QCoro::Task<Result<Entity>> guarded(std::shared_ptr<TicketsDataSource> source, QCoro::Task<Response> call,
                                    Convert convert, QString operation) {
    // This is not a coroutine itself; it hands back guardedAnswer's task. Entity must be named by
    // the caller because no argument carries it, while Response and Convert are deduced. For
    // fetchTicket the operation becomes "tickets.fetchTicket".
    return guardedAnswer<Entity>(std::move(source), std::move(call), std::move(convert),
                                 QStringLiteral("tickets.") + operation);
}

// toEntity is overloaded, so its bare name does not say which function is meant. Naming the model,
// as in &entityOf<ChatModel>, gives a pointer to exactly one conversion.
template <class Model>
auto entityOf(const Model& model) {
    return toEntity(model);
}

}  // namespace

Failure TicketChatRepositoryImpl::undecodable() { return undecodableAnswerFailure(); }

QCoro::Task<Result<TicketChat>> TicketChatRepositoryImpl::fetchTicket(ApiPaginationParams params) {
    // source_ is passed as a copy, not moved, because later calls on this repository still need
    // it.
    return guarded<TicketChat>(source_, source_->fetchTicket(std::move(params)), &entityOf<TicketChatResponse>,
                               QStringLiteral("fetchTicket"));
}

QCoro::Task<Result<chats::ChatList>> TicketChatRepositoryImpl::fetchChats(ApiPaginationParams params) {
    return guarded<chats::ChatList>(source_, source_->fetchChats(std::move(params)), &entityOf<ChatListModel>,
                                    QStringLiteral("fetchChats"));
}

QCoro::Task<Result<chats::Chat>> TicketChatRepositoryImpl::sendChat(SendChatParams params) {
    return guarded<chats::Chat>(source_, source_->sendChat(std::move(params)), &entityOf<ChatModel>,
                                QStringLiteral("sendChat"));
}

QCoro::Task<Result<ApiResponse>> TicketChatRepositoryImpl::chatMarkRead(qint64 ticketId) {
    return guarded<ApiResponse>(source_, source_->chatMarkRead(ticketId), &identity<ApiResponse>,
                                QStringLiteral("chatMarkRead"));
}

QCoro::Task<Result<ApiResponse>> TicketChatRepositoryImpl::createTicket(CreateTicketParams params) {
    return guarded<ApiResponse>(source_, source_->createTicket(std::move(params)), &identity<ApiResponse>,
                                QStringLiteral("createTicket"));
}

QCoro::Task<Result<TenantEmployeeSearchResult>> TicketChatRepositoryImpl::searchEmployee(ApiPaginationParams params) {
    return guarded<TenantEmployeeSearchResult>(source_, source_->searchEmployee(std::move(params)),
                                               &entityOf<TenantEmployeeSearchResponse>,
                                               QStringLiteral("searchEmployee"));
}
