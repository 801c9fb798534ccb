/*
 * Forwards the answer to a notification to the repository and returns the task for the server's
 * reply.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/notifications/domain/repositories/notifications_repository.h"

// Sends a user's answer to a notification; the server's message comes back.
class NotificationSendResponseUseCase final : public BaseUseCase<LocalizedMap, SendNotificationResponseParams> {
public:
    explicit NotificationSendResponseUseCase(std::shared_ptr<NotificationsRepository> repository)
        : repository_(std::move(repository)) {}
    // The params are moved on whole, files included; choosing between JSON and a form is left to
    // the data layer.
    QCoro::Task<Result<LocalizedMap>> operator()(SendNotificationResponseParams params) override {
        return repository_->sendResponse(std::move(params));
    }

private:
    std::shared_ptr<NotificationsRepository> repository_;
};
