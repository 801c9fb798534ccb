#pragma once

#include <memory>

#include "features/notifications/data/datasources/notification_data_source.h"
#include "features/notifications/domain/repositories/notifications_repository.h"

// A REST failure becomes a Failure with the network icon for a ServerException and the error
// icon otherwise; an answer that does not decode becomes a Failure with the server-error text
// and is reported to the log.
class NotificationsRepositoryImpl final : public NotificationsRepository {
public:
    explicit NotificationsRepositoryImpl(std::shared_ptr<NotificationDataSource> source) : source_(std::move(source)) {}

    QCoro::Task<Result<NotificationResponseEntity>> getNotifications(ApiPaginationParams params) override;
    QCoro::Task<Result<LocalizedMap>> sendResponse(SendNotificationResponseParams params) override;
    QCoro::Task<Result<UserFileRespModel>> getUserFile(QString notificationId) override;

    static Failure undecodable();

private:
    std::shared_ptr<NotificationDataSource> source_;
};
