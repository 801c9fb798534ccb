/*
 * Reads server messages into English and Arabic pairs and supplies the fixed pairs for known
 * failures.
 */
#include "core/networking/bilingual_message.h"

#include "core/helpers/json_read.h"

std::optional<QString> messageEntry(const QJsonObject& message, const QString& language) {
    const QJsonValue value = message.value(language);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    return json_read::text(value);
}

std::optional<BilingualMessage> BilingualMessage::fromMessageValue(const QJsonValue& message) {
    if (message.isObject()) {
        const QJsonObject o = message.toObject();
        const std::optional<QString> en = messageEntry(o, QStringLiteral("en"));
        const std::optional<QString> ar = messageEntry(o, QStringLiteral("ar"));
        // An object with neither language counts as no message, so the caller can put its own text
        // in place.
        if (!en && !ar) return std::nullopt;
        return BilingualMessage{en.value_or(*ar), ar.value_or(*en)};
    }
    // Plain text carries no language, so it serves as both; empty text, numbers and arrays give
    // none.
    if (message.isString() && !message.toString().isEmpty()) return BilingualMessage{message.toString(), message.toString()};
    return std::nullopt;
}

BilingualMessage getFailure(FailureStrings key) {
    switch (key) {
        case FailureStrings::INTERNET_CONNECTION_FAILUE:
            return {QStringLiteral("Check your Internet Connection"), QStringLiteral("تحقق من اتصال الإنترنت الخاص بك")};
        case FailureStrings::SERVER_ERROR:
            return {QStringLiteral("Something Went Wrong!"), QStringLiteral("حدث خطأ ما !!")};
    }
    // Reached only by a value outside the enumerators, which gives two empty texts.
    return {};
}
