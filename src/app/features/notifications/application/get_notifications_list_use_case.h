/*
 * Passes a paging request to the notifications repository and returns its result as a task.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/notifications/domain/repositories/notifications_repository.h"

// One page of the inbox or the history.
class GetNotificationsListUseCase final : public BaseUseCase<NotificationResponseEntity, ApiPaginationParams> {
public:
    explicit GetNotificationsListUseCase(std::shared_ptr<NotificationsRepository> repository) : repository_(std::move(repository)) {}
    // Returns the repository's own task without awaiting it, so result and failure arrive
    // unchanged; the repository must not be null.
    QCoro::Task<Result<NotificationResponseEntity>> operator()(ApiPaginationParams params) override {
        return repository_->getNotifications(std::move(params));
    }

private:
    std::shared_ptr<NotificationsRepository> repository_;
};
