/*
 * Hands the bare ticket number to the repository's chatMarkRead and returns that task directly,
 * without checking the number or looking at the reply.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/chats/domain/repositories/ticket_chat_repository.h"

// Marks a ticket's messages read.
class MarkChatAsReadUsecase final : public BaseUseCase<ApiResponse, qint64> {
public:
    explicit MarkChatAsReadUsecase(std::shared_ptr<TicketChatRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<ApiResponse>> operator()(qint64 params) override { return repository_->chatMarkRead(params); }

private:
    std::shared_ptr<TicketChatRepository> repository_;
};
