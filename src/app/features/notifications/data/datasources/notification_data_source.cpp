/*
 * Turns notification calls into HTTP requests and decodes the answers through the fromMap
 * functions. Paging goes through pageRequest, while answers and file lookups are posted with a
 * body built here. An answer with files is first flattened by formOf, which walks the JSON
 * recursively and adds one form field per plain value.
 */
#include "features/notifications/data/datasources/notification_data_source.h"

#include <QJsonArray>

#include "core/env/env.h"
#include "core/helpers/json_read.h"
#include "core/networking/http_delegate.h"

namespace {

// Throws on the first control character, such as a line break, since field names end up in the
// header lines of a multipart body.
void requirePlainName(const QString& name) {
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            throw ClientException(NotificationDataSourceImpl::kUnsafeField, std::nullopt,
                                  QStringLiteral("a form field name holds a control character"));
}

// Recurses with the full name built so far, so nested keys are checked as well. For example, a =
// {"b": [1, {"c": 2}]} gives a[b][] = 1 and a[b][1][c] = 2. An empty object or list adds no field.
void addValue(MultipartForm& form, const QString& name, const QJsonValue& value) {
    requirePlainName(name);
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            addValue(form, name + u'[' + it.key() + u']', it.value());
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QJsonValue element = array.at(i);
            // Only nested elements carry their index, which keeps the fields of one map together;
            // the index counts plain elements too.
            if (element.isObject() || element.isArray()) addValue(form, name + QStringLiteral("[%1]").arg(i), element);
            else addValue(form, name + QStringLiteral("[]"), element);
        }
    } else if (value.isNull() || value.isUndefined()) {
        // A null is sent as an empty field instead of being left out, so the key still reaches the
        // server.
        form.addField(name, QString());
    } else {
        form.addField(name, json_read::text(value));
    }
}

}  // namespace

MultipartForm NotificationDataSourceImpl::formOf(const SendNotificationResponseParams& params) {
    MultipartForm form;
    for (auto it = params.body.begin(); it != params.body.end(); ++it) addValue(form, it.key(), it.value());
    requirePlainName(params.fileKey);
    for (const NotificationFilePart& file : params.files) {
        MultipartFile part;
        // All files share the one field name, so it is checked once before the loop.
        part.field = params.fileKey;
        part.fileName = file.fileName;
        part.filePath = file.path;
        // An empty type is not copied, which leaves the default of MultipartFile in place.
        if (!file.contentType.isEmpty()) part.contentType = file.contentType;
        form.addFile(std::move(part));
    }
    return form;
}

QCoro::Task<NotificationResponse> NotificationDataSourceImpl::getNotifications(ApiPaginationParams params) {
    // The body has to be taken before the call below, because params is moved there and the order
    // in which arguments are evaluated is not fixed.
    RequestBody first = params.toJson();
    co_return co_await HttpDelegate::pageRequest(std::move(params), Env::getNotifications(), std::move(first),
                                                 NotificationResponse::fromMap, client_);
}

QCoro::Task<ApiResponse> NotificationDataSourceImpl::sendResponse(SendNotificationResponseParams params) {
    PostRequestOptions options;
    // A refused field name throws here, before the request is started.
    if (params.hasFiles()) options.body = formOf(params);
    else options.body = params.body;
    co_return co_await HttpDelegate::postRequest(params.url, ApiResponse::fromMap, client_, std::move(options));
}

QCoro::Task<UserFileRespModel> NotificationDataSourceImpl::getUserFile(QString notificationId) {
    PostRequestOptions options;
    options.body = QJsonObject{{QStringLiteral("notification_id"), notificationId}};
    co_return co_await HttpDelegate::postRequest(Env::get_uploaded_files_urls(), UserFileRespMapper::fromMap, client_,
                                                 std::move(options));
}
