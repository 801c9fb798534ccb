/*
 * Answers the domain's notification requests by starting a call on the data source and handing it
 * to guardedAnswer with a converter. Each method supplies the call, the conversion to its domain
 * type and a short operation name. Failures come back inside the Result, so callers inspect that
 * value.
 */
#include "features/notifications/data/repositories/notifications_repository_impl.h"

#include "core/networking/guarded_answer.h"
#include "features/notifications/data/models/notification_entity_mapper.h"

namespace {

// Value is named by the caller, while Response and Convert are deduced from the arguments. The
// shared source travels with the call, so it does not depend on the repository alone for its
// lifetime. The prefix turns "getUserFile" into "notifications.getUserFile".
template <class Value, class Response, class Convert>
QCoro::Task<Result<Value>> guarded(std::shared_ptr<NotificationDataSource> source, QCoro::Task<Response> call,
                                   Convert convert, QString operation) {
    return guardedAnswer<Value>(std::move(source), std::move(call), std::move(convert),
                                QStringLiteral("notifications.") + operation);
}

// Keeps the string entries and drops the rest: {"en": "Done", "ar": null} gives a map with "en"
// alone, and asking it for "ar" then yields "Done". With no string entries the map is empty.
LocalizedMap messageOf(const ApiResponse& response) {
    LocalizedMap map;
    for (auto it = response.message.begin(); it != response.message.end(); ++it)
        if (it.value().isString()) map.entries.insert(it.key(), it.value().toString());
    return map;
}

}  // namespace

Failure NotificationsRepositoryImpl::undecodable() { return undecodableAnswerFailure(); }

QCoro::Task<Result<NotificationResponseEntity>> NotificationsRepositoryImpl::getNotifications(ApiPaginationParams params) {
    return guarded<NotificationResponseEntity>(source_, source_->getNotifications(std::move(params)),
                                               [](const NotificationResponse& r) { return toEntity(r); },
                                               QStringLiteral("getNotifications"));
}

QCoro::Task<Result<LocalizedMap>> NotificationsRepositoryImpl::sendResponse(SendNotificationResponseParams params) {
    return guarded<LocalizedMap>(source_, source_->sendResponse(std::move(params)), messageOf,
                                 QStringLiteral("sendResponse"));
}

QCoro::Task<Result<UserFileRespModel>> NotificationsRepositoryImpl::getUserFile(QString notificationId) {
    // The model is already the domain type, so the converter returns it unchanged.
    return guarded<UserFileRespModel>(source_, source_->getUserFile(std::move(notificationId)),
                                      [](const UserFileRespModel& m) { return m; }, QStringLiteral("getUserFile"));
}
