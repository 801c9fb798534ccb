#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <optional>

#include "core/networking/bilingual_message.h"

class JsonModelReader;

// The small conversions the orders wire models share.
namespace wire_json {

// A {"en", "ar"} map: each entry's text, "" when missing or null.
BilingualMessage bilingual(const QJsonObject& map);
BilingualMessage bilingual(const JsonModelReader& map);
std::optional<BilingualMessage> bilingual(const std::optional<QJsonObject>& map);

template <class T>
QJsonValue orNull(const std::optional<T>& value) {
    return value ? QJsonValue(*value) : QJsonValue();
}
QJsonValue orNull(const std::optional<BilingualMessage>& value);
QJsonValue orNull(const std::optional<QJsonObject>& value);
QJsonValue dateTime(const QDateTime& value);
QJsonValue orNull(const std::optional<QDateTime>& value);

// A model's JSON without its one-time codes, for its text form.
QString describeWithoutOtp(const char* model, const QJsonObject& json);

}  // namespace wire_json
