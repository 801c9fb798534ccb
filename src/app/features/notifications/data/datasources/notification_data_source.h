#pragma once

#include <QCoroTask>
#include <memory>

#include "core/networking/api_response.h"
#include "core/networking/multipart_form.h"
#include "core/networking/paging/page_request.h"
#include "core/networking/rest_exceptions.h"
#include "features/notifications/data/models/notification_model.h"
#include "features/notifications/domain/entities/send_notification_response_params.h"

class RestClient;

// The notification calls over the REST client with its default options. REST failures pass as
// the client's exceptions; an answer that does not decode raises JsonReadError.
class NotificationDataSource {
public:
    virtual ~NotificationDataSource() = default;
    // The first page: POST {"query"} to the list address; a later one: GET its address with the query.
    virtual QCoro::Task<NotificationResponse> getNotifications(ApiPaginationParams params) = 0;
    // JSON, or a multipart form when the answer carries files.
    virtual QCoro::Task<ApiResponse> sendResponse(SendNotificationResponseParams params) = 0;
    virtual QCoro::Task<UserFileRespModel> getUserFile(QString notificationId) = 0;
};

class NotificationDataSourceImpl final : public NotificationDataSource {
public:
    explicit NotificationDataSourceImpl(std::shared_ptr<RestClient> client) : client_(std::move(client)) {}

    QCoro::Task<NotificationResponse> getNotifications(ApiPaginationParams params) override;
    QCoro::Task<ApiResponse> sendResponse(SendNotificationResponseParams params) override;
    QCoro::Task<UserFileRespModel> getUserFile(QString notificationId) override;

    // The multipart form of an answer with files: nested maps as key[sub], lists as key[] (of
    // maps: key[i][sub]), files under their key. A key or field with a control character is
    // refused with a ClientException before anything is sent.
    static MultipartForm formOf(const SendNotificationResponseParams& params);

    static inline const BilingualMessage kUnsafeField{
        QStringLiteral("The answer has a field name that cannot be sent."),
        QStringLiteral("يحتوي الرد على اسم حقل لا يمكن إرساله.")};

private:
    std::shared_ptr<RestClient> client_;
};
