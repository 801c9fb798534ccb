/*
 * Gives the message parameters to the repository by move and returns its task, so the caller has
 * to await that task to get the stored message or the error.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/chats/domain/repositories/ticket_chat_repository.h"

// Sends a message; the server's copy comes back.
class SendChatUsecase final : public BaseUseCase<chats::Chat, SendChatParams> {
public:
    explicit SendChatUsecase(std::shared_ptr<TicketChatRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<chats::Chat>> operator()(SendChatParams params) override { return repository_->sendChat(std::move(params)); }

private:
    std::shared_ptr<TicketChatRepository> repository_;
};
