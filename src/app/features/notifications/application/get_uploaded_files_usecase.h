/*
 * Forwards a notification id to the repository and returns the task that yields the uploaded
 * files.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/notifications/domain/repositories/notifications_repository.h"

// The files already uploaded for a notification, by its id.
class GetUploadedFilesUsecase final : public BaseUseCase<UserFileRespModel, QString> {
public:
    explicit GetUploadedFilesUsecase(std::shared_ptr<NotificationsRepository> repository) : repository_(std::move(repository)) {}
    // Adds no check of the id, so an empty one reaches the repository as it is; the repository
    // must not be null.
    QCoro::Task<Result<UserFileRespModel>> operator()(QString notificationId) override {
        return repository_->getUserFile(std::move(notificationId));
    }

private:
    std::shared_ptr<NotificationsRepository> repository_;
};
