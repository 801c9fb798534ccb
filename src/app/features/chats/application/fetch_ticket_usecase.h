#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/chats/domain/repositories/ticket_chat_repository.h"

// A page of tickets: the first through the proxy, a next one from its address.
class FetchTicketUsecase final : public BaseUseCase<TicketChat, ApiPaginationParams> {
public:
    explicit FetchTicketUsecase(std::shared_ptr<TicketChatRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<TicketChat>> operator()(ApiPaginationParams params) override { return repository_->fetchTicket(std::move(params)); }

private:
    std::shared_ptr<TicketChatRepository> repository_;
};
