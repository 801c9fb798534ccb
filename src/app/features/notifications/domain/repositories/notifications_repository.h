#pragma once

#include <QCoroTask>
#include <QJsonObject>

#include "core/helpers/result.h"
#include "core/networking/paging/page_request.h"
#include "features/notifications/domain/entities/notification_response_entity.h"
#include "features/notifications/domain/entities/user_file_resp.h"

// The notification calls. Failures, undecodable answers included, come back as Failure values.
class NotificationsRepository {
public:
    virtual ~NotificationsRepository() = default;
    virtual QCoro::Task<Result<NotificationResponseEntity>> getNotifications(ApiPaginationParams params) = 0;
    // The answer's message by language code.
    virtual QCoro::Task<Result<LocalizedMap>> sendResponse(SendNotificationResponseParams params) = 0;
    virtual QCoro::Task<Result<UserFileRespModel>> getUserFile(QString notificationId) = 0;
};
