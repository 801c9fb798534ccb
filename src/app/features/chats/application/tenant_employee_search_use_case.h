/*
 * Forwards a search to the repository's searchEmployee, with the query and any next-page address
 * travelling together in the parameters, and returns the resulting task without adding handling of
 * its own.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/chats/domain/repositories/ticket_chat_repository.h"

// A page of the tenant's employees.
class TenantEmployeeSearchUseCase final : public BaseUseCase<TenantEmployeeSearchResult, ApiPaginationParams> {
public:
    explicit TenantEmployeeSearchUseCase(std::shared_ptr<TicketChatRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<TenantEmployeeSearchResult>> operator()(ApiPaginationParams params) override { return repository_->searchEmployee(std::move(params)); }

private:
    std::shared_ptr<TicketChatRepository> repository_;
};
