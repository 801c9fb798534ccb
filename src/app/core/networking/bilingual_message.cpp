#include "core/networking/bilingual_message.h"

#include "core/helpers/json_read.h"

std::optional<BilingualMessage> BilingualMessage::fromMessageValue(const QJsonValue& message) {
    if (message.isObject()) {
        const QJsonObject o = message.toObject();
        const bool hasEn = o.contains(QStringLiteral("en"));
        const bool hasAr = o.contains(QStringLiteral("ar"));
        if (!hasEn && !hasAr) return std::nullopt;
        const QString en = hasEn ? json_read::text(o.value(QStringLiteral("en"))) : QString();
        const QString ar = hasAr ? json_read::text(o.value(QStringLiteral("ar"))) : QString();
        return BilingualMessage{hasEn ? en : ar, hasAr ? ar : en};
    }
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
    return {};
}
