/*
 * Converts between the orders wire JSON and small value types, in both directions. On the way in,
 * a language map becomes a BilingualMessage; the other two overloads end in the one that takes a
 * JsonModelReader. On the way out, optional values become JSON, with null standing for an unset
 * one. The text form of a model first passes through a recursive copy that leaves the one-time
 * codes out.
 */
#include "features/orders_management/data/models/wire_json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "core/helpers/json_model_reader.h"
#include "core/helpers/json_read.h"

namespace wire_json {
namespace {

// Rebuilds arrays and objects recursively, so a code is dropped at any depth:
// {"id":5,"sub":[{"otp":"1"}]} becomes {"id":5,"sub":[{}]}. The key must match "otp" exactly, and
// the input itself stays unchanged.
QJsonValue withoutOtp(const QJsonValue& value) {
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& element : value.toArray()) out.append(withoutOtp(element));
        return out;
    }
    if (!value.isObject()) return value;
    QJsonObject out;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key() != QLatin1String("otp")) out.insert(it.key(), withoutOtp(it.value()));
    return out;
}

}  // namespace

BilingualMessage bilingual(const QJsonObject& map) { return bilingual(JsonModelReader(map, "BilingualMessage")); }

BilingualMessage bilingual(const JsonModelReader& map) {
    auto entry = [&map](QLatin1StringView language) {
        if (std::optional<QString> text = map.stringValue(language)) return *text;
        // Values that stringValue() does not give as text come here; missing and null are sorted
        // out before json_read::text sees them.
        const QJsonValue value = map.raw(language);
        return value.isUndefined() || value.isNull() ? QString() : json_read::text(value);
    };
    return BilingualMessage{entry(QLatin1StringView("en")), entry(QLatin1StringView("ar"))};
}

std::optional<BilingualMessage> bilingual(const std::optional<QJsonObject>& map) {
    if (!map) return std::nullopt;
    return bilingual(*map);
}

// Being non-template, these overloads win over the header's template. A BilingualMessage needs
// toJson() and a QDateTime needs dateTime(), which the template does not call.
QJsonValue orNull(const std::optional<BilingualMessage>& value) { return value ? QJsonValue(value->toJson()) : QJsonValue(); }
QJsonValue orNull(const std::optional<QJsonObject>& value) { return value ? QJsonValue(*value) : QJsonValue(); }
// ISO 8601 with milliseconds; an invalid QDateTime gives an empty string, not null.
QJsonValue dateTime(const QDateTime& value) { return value.toString(Qt::ISODateWithMs); }
QJsonValue orNull(const std::optional<QDateTime>& value) { return value ? dateTime(*value) : QJsonValue(); }

QString describeWithoutOtp(const char* model, const QJsonObject& json) {
    return QLatin1String(model) +
           QString::fromUtf8(QJsonDocument(withoutOtp(json).toObject()).toJson(QJsonDocument::Compact));
}

}  // namespace wire_json
