#pragma once

#include <QCoroTask>

#include "core/helpers/result.h"
#include "core/networking/api_response.h"
#include "core/networking/paging/page_request.h"
#include "features/chats/domain/entities/chat.h"
#include "features/chats/domain/entities/ticket.h"
#include "features/chats/domain/entities/ticket_params.h"

// The ticket calls as entities; every failure (transport, server, an answer that does not
// decode) comes back as a Failure.
class TicketChatRepository {
public:
    virtual ~TicketChatRepository() = default;
    virtual QCoro::Task<Result<TicketChat>> fetchTicket(ApiPaginationParams params) = 0;
    virtual QCoro::Task<Result<chats::ChatList>> fetchChats(ApiPaginationParams params) = 0;
    virtual QCoro::Task<Result<chats::Chat>> sendChat(SendChatParams params) = 0;
    virtual QCoro::Task<Result<ApiResponse>> chatMarkRead(qint64 ticketId) = 0;
    virtual QCoro::Task<Result<ApiResponse>> createTicket(CreateTicketParams params) = 0;
    virtual QCoro::Task<Result<TenantEmployeeSearchResult>> searchEmployee(ApiPaginationParams params) = 0;
};
