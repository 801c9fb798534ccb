/*
 * Fetches the user's access profile over REST and turns the JSON body into a PermissionsPayload.
 * Parsing is tolerant field by field: a missing or mistyped field keeps its default, and a
 * solutions or function type parse error is traced while the rest is kept. Only errors of the
 * request itself reach the caller as exceptions.
 */
#include "core/app_session/data/app_session_remote_data_source.h"

#include <QJsonArray>

#include "core/env/env.h"
#include "core/helpers/type_name.h"
#include "core/networking/rest_client.h"
#include "core/services/logging/dev_log.h"

namespace {

const DevChannelLog trace = DevLog::channel(QStringLiteral("AppSessionRemoteDataSource"));

// Gives the type word for the trace line; an undefined value falls out of the switch and reads as
// Null too.
QString jsonTypeName(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Null: return QStringLiteral("Null");
        case QJsonValue::Bool: return QStringLiteral("bool");
        case QJsonValue::Double: return QStringLiteral("num");
        case QJsonValue::String: return QStringLiteral("String");
        case QJsonValue::Array: return QStringLiteral("List");
        case QJsonValue::Object: return QStringLiteral("Map");
        case QJsonValue::Undefined: break;
    }
    return QStringLiteral("Null");
}

}  // namespace

QString PermissionsPayload::describe() const {
    // Shows counts instead of contents, and tells a missing list from an empty one: two
    // permissions and nothing else give "permissions: 2, solutions: 0, functionTypeOption: null".
    // The key is filled in last, so a percent sign in it is not taken for a placeholder.
    return QStringLiteral("PermissionsPayload(permissions: %1, solutions: %2, functionTypeOption: %3)")
        .arg(permissions ? QString::number(permissions->size()) : QStringLiteral("null"))
        .arg(solutions.size())
        .arg(functionTypeOption ? functionTypeOption->key : QStringLiteral("null"));
}

QCoro::Task<PermissionsPayload> AppSessionRemoteDataSourceImpl::getUserPermissions() {
    RestCallOptions options;
    options.injectLocationId = false;
    const HttpResponse response = co_await client_->get(ApiRoutes::user_permissions_v2(), std::move(options));
    co_return PermissionsPayload::fromJson(response.data);
}

PermissionsPayload PermissionsPayload::fromJson(const QJsonValue& body) {
    PermissionsPayload payload;
    if (!body.isObject()) {
        trace(QStringLiteral("unexpected payload type ") + jsonTypeName(body) + QStringLiteral(" → empty profile"));
        return payload;
    }
    const QJsonObject object = body.toObject();
    if (const QJsonValue list = object.value(QStringLiteral("permissions")); list.isArray()) {
        QStringList texts;
        // Items that are not strings are dropped: ["a", 5, "b"] gives two entries, and [5] gives
        // an empty list, which differs from no list at all.
        for (const QJsonValue& item : list.toArray())
            if (item.isString()) texts.append(item.toString());
        payload.permissions = std::move(texts);
    }
    if (const QJsonValue list = object.value(QStringLiteral("solutions")); list.isArray()) {
        try {
            // Collected in a local list first, so if the second of three items throws, the first
            // is dropped as well and the payload never holds a partial list.
            QList<TenantSolution> solutions;
            for (const QJsonValue& item : list.toArray())
                if (item.isObject()) solutions.append(TenantSolution::fromMap(item.toObject()));
            payload.solutions = std::move(solutions);
        } catch (const std::exception& e) {
            trace(QStringLiteral("failed to parse solutions: ") + QString::fromUtf8(e.what()));
        }
    }
    // Parsed in its own try block, so a failure here leaves the permissions and solutions already
    // read in place.
    if (const QJsonValue option = object.value(QStringLiteral("function_type_option")); option.isObject()) {
        try {
            payload.functionTypeOption = FunctionTypeOption::fromMap(option.toObject());
        } catch (const std::exception& e) {
            trace(QStringLiteral("failed to parse function_type_option: ") + QString::fromUtf8(e.what()));
        }
    }
    return payload;
}
