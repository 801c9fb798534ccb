#pragma once

#include <QCoroTask>
#include <memory>

#include "core/networking/api_response.h"
#include "core/networking/paging/page_request.h"
#include "features/chats/data/models/chat_model.h"
#include "features/chats/data/models/ticket_model.h"
#include "features/chats/domain/entities/ticket_params.h"

class BearerTokens;
class RestClient;

// The ticket proxy: every call POSTs {"query": sub-path, "method": …} to the ticket address,
// except the next pages of the list, which GET the server's next-page address (the REST client
// refuses a host other than the tenant's). Raises the REST client's exceptions and the decoders'.
class TicketsDataSource {
public:
    virtual ~TicketsDataSource() = default;
    virtual QCoro::Task<TicketChatResponse> fetchTicket(ApiPaginationParams params) = 0;
    virtual QCoro::Task<ChatListModel> fetchChats(ApiPaginationParams params) = 0;
    virtual QCoro::Task<ChatModel> sendChat(SendChatParams params) = 0;
    virtual QCoro::Task<ApiResponse> chatMarkRead(qint64 ticketId) = 0;
    virtual QCoro::Task<ApiResponse> createTicket(CreateTicketParams params) = 0;
    virtual QCoro::Task<TicketFieldsResponse> getFieldsData() = 0;
    virtual QCoro::Task<TenantEmployeeSearchResponse> searchEmployee(ApiPaginationParams params) = 0;
};

class TicketsDataSourceImpl final : public TicketsDataSource {
public:
    // The tokens may be none (tests); then nothing is read from storage before a page.
    TicketsDataSourceImpl(std::shared_ptr<RestClient> client, std::shared_ptr<BearerTokens> tokens)
        : client_(std::move(client)), tokens_(std::move(tokens)) {}

    QCoro::Task<TicketChatResponse> fetchTicket(ApiPaginationParams params) override;
    QCoro::Task<ChatListModel> fetchChats(ApiPaginationParams params) override;
    QCoro::Task<ChatModel> sendChat(SendChatParams params) override;
    QCoro::Task<ApiResponse> chatMarkRead(qint64 ticketId) override;
    QCoro::Task<ApiResponse> createTicket(CreateTicketParams params) override;
    QCoro::Task<TicketFieldsResponse> getFieldsData() override;
    QCoro::Task<TenantEmployeeSearchResponse> searchEmployee(ApiPaginationParams params) override;

private:
    std::shared_ptr<RestClient> client_;
    std::shared_ptr<BearerTokens> tokens_;
};
