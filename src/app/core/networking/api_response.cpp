/*
 * Decodes message-only answers by first bringing the message into its two-language form, then
 * reading it as an object.
 */
#include "core/networking/api_response.h"

#include "core/helpers/json_read.h"

QJsonValue messageResponseHook(const QJsonValue& input) {
    // Passed on as it is, so that fromValue is the one to raise the error for it.
    if (!input.isObject()) return input;
    const QJsonObject object = input.toObject();
    const QJsonValue message = object.value(QStringLiteral("message"));
    if (message.isObject()) return input;
    const QJsonValue m = message.isUndefined() ? QJsonValue(QJsonValue::Null) : message;
    // Builds a new object, so other members are dropped: {"message": "Saved", "id": 3} keeps only
    // "Saved" under both languages. A missing message becomes null under both.
    return QJsonObject{{QStringLiteral("message"), QJsonObject{{QStringLiteral("en"), m}, {QStringLiteral("ar"), m}}}};
}

ApiResponse ApiResponse::fromValue(const QJsonValue& input) {
    const QJsonValue hooked = messageResponseHook(input);
    if (!hooked.isObject()) throw JsonReadError("ApiResponse: the answer is not a JSON object");
    ApiResponse response;
    response.message = json_read::requireObject(hooked.toObject(), QStringLiteral("message"));
    return response;
}

QString ApiResponse::describe() const {
    return QStringLiteral("ApiResponse(message: %1)").arg(json_read::text(QJsonValue(message)));
}
