#include "features/notifications/data/repositories/notifications_repository_impl.h"

#include "core/networking/failure_from_exception.h"
#include "core/networking/rest_exceptions.h"
#include "core/services/logging/logger_logging.h"
#include "features/notifications/data/models/notification_entity_mapper.h"

namespace {

template <class Value, class Response, class Convert>
QCoro::Task<Result<Value>> guarded(std::shared_ptr<NotificationDataSource> source, QCoro::Task<Response> call,
                                   Convert convert, QString operation) {
    const std::shared_ptr<NotificationDataSource> held = std::move(source);
    try {
        const Response response = co_await std::move(call);
        co_return Value(convert(response));
    } catch (const RestClientException& e) {
        co_return std::unexpected(failureFromException(e, FailureIcons::error));
    } catch (const std::exception& e) {
        LoggerLogging::root().error(QStringLiteral("Notifications: the answer of ") + operation +
                                        QStringLiteral(" did not decode"),
                                    e);
        co_return std::unexpected(NotificationsRepositoryImpl::undecodable());
    }
}

LocalizedMap messageOf(const ApiResponse& response) {
    LocalizedMap map;
    for (auto it = response.message.begin(); it != response.message.end(); ++it)
        if (it.value().isString()) map.entries.insert(it.key(), it.value().toString());
    return map;
}

}  // namespace

Failure NotificationsRepositoryImpl::undecodable() {
    const BilingualMessage text = getFailure(FailureStrings::SERVER_ERROR);
    Failure failure = Failure::of(text.en, text.ar);
    failure.icon = FailureIcons::error;
    return failure;
}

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
    return guarded<UserFileRespModel>(source_, source_->getUserFile(std::move(notificationId)),
                                      [](const UserFileRespModel& m) { return m; }, QStringLiteral("getUserFile"));
}
