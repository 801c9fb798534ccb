/*
 * Passes the paging parameters to the repository untouched; which page is read depends on them
 * alone, since the use case remembers nothing between calls.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/chats/domain/repositories/ticket_chat_repository.h"

// A page of a ticket's messages.
class FetchChatsUsecase final : public BaseUseCase<chats::ChatList, ApiPaginationParams> {
public:
    explicit FetchChatsUsecase(std::shared_ptr<TicketChatRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<chats::ChatList>> operator()(ApiPaginationParams params) override { return repository_->fetchChats(std::move(params)); }

private:
    std::shared_ptr<TicketChatRepository> repository_;
};
