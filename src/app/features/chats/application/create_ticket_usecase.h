/*
 * Moves the parameters on to the ticket repository and returns its task as it is, so success and
 * failure both reach the caller as the repository's own Result.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/chats/domain/repositories/ticket_chat_repository.h"

// Creates a ticket.
class CreateTicketUsecase final : public BaseUseCase<ApiResponse, CreateTicketParams> {
public:
    explicit CreateTicketUsecase(std::shared_ptr<TicketChatRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<ApiResponse>> operator()(CreateTicketParams params) override { return repository_->createTicket(std::move(params)); }

private:
    std::shared_ptr<TicketChatRepository> repository_;
};
