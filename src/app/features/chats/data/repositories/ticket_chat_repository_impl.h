/*
 * Implements the ticket repository on top of a shared data source, so callers receive entities or
 * failures and do not handle wire records. It keeps no state besides that source.
 */
#pragma once

#include <memory>

#include "features/chats/data/datasources/tickets_data_source.h"
#include "features/chats/domain/repositories/ticket_chat_repository.h"

class TicketChatRepositoryImpl final : public TicketChatRepository {
public:
    // The source must not be null: each call dereferences it without a check.
    explicit TicketChatRepositoryImpl(std::shared_ptr<TicketsDataSource> source) : source_(std::move(source)) {}

    QCoro::Task<Result<TicketChat>> fetchTicket(ApiPaginationParams params) override;
    QCoro::Task<Result<chats::ChatList>> fetchChats(ApiPaginationParams params) override;
    QCoro::Task<Result<chats::Chat>> sendChat(SendChatParams params) override;
    QCoro::Task<Result<ApiResponse>> chatMarkRead(qint64 ticketId) override;
    QCoro::Task<Result<ApiResponse>> createTicket(CreateTicketParams params) override;
    QCoro::Task<Result<TenantEmployeeSearchResult>> searchEmployee(ApiPaginationParams params) override;

    // The failure of an answer that does not decode: the server-error text with the error icon.
    static Failure undecodable();

private:
    // Shared because each call's task takes its own reference, which can outlive this repository.
    std::shared_ptr<TicketsDataSource> source_;
};
