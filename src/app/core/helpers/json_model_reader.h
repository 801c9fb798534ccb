#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

#include "core/helpers/json_read.h"

// Decodes the fields of one wire model. Keys are required (present and not null), nullable or
// optional (missing or null give none; the caller applies its default). Values go through
// json_read (a number sent as text is a number); any other wrong type, or a missing required
// value, raises JsonReadError "<Model>.<key>: …", naming the key and never the value.
class JsonModelReader {
public:
    JsonModelReader(const QJsonObject& json, const char* model) : json_(json), model_(model) {}

    const QJsonObject& json() const { return json_; }
    QJsonValue raw(QLatin1StringView key) const { return json_.value(key); }
    // Present with a value other than null.
    bool has(QLatin1StringView key) const;

    std::optional<int> optInt(QLatin1StringView key) const;
    std::optional<double> optNumber(QLatin1StringView key) const;
    std::optional<QString> optText(QLatin1StringView key) const;
    std::optional<bool> optBool(QLatin1StringView key) const;
    std::optional<QJsonObject> optObject(QLatin1StringView key) const;
    std::optional<QJsonArray> optList(QLatin1StringView key) const;
    // ISO 8601 text (any fraction, an offset) or a number of milliseconds since the epoch.
    std::optional<QDateTime> optDateTime(QLatin1StringView key) const;

    int requireInt(QLatin1StringView key) const;
    QString requireText(QLatin1StringView key) const;
    bool requireBool(QLatin1StringView key) const;
    QJsonObject requireObject(QLatin1StringView key) const;
    QJsonArray requireList(QLatin1StringView key) const;
    QDateTime requireDateTime(QLatin1StringView key) const;

    // Each element of a list, which must be an object, through `decode`.
    template <class Decode>
    auto objects(QLatin1StringView key, const QJsonArray& list, Decode decode) const {
        QList<std::decay_t<decltype(decode(QJsonObject()))>> out;
        out.reserve(list.size());
        for (const QJsonValue& element : list) {
            if (!element.isObject()) fail(key, "holds an element that is not an object");
            out.append(decode(element.toObject()));
        }
        return out;
    }

    [[noreturn]] void fail(QLatin1StringView key, const char* what) const;

private:
    QJsonValue required(QLatin1StringView key) const;
    int intOf(QLatin1StringView key, const QJsonValue& value) const;
    double numberOf(QLatin1StringView key, const QJsonValue& value) const;
    QString textOf(QLatin1StringView key, const QJsonValue& value) const;
    // The same, read where the object stores the value.
    QString textOf(QLatin1StringView key, QJsonValueConstRef value) const;
    QJsonObject objectOf(QLatin1StringView key, QJsonValueConstRef value) const;
    QJsonArray listOf(QLatin1StringView key, QJsonValueConstRef value) const;
    bool boolOf(QLatin1StringView key, const QJsonValue& value) const;
    QJsonObject objectOf(QLatin1StringView key, const QJsonValue& value) const;
    QJsonArray listOf(QLatin1StringView key, const QJsonValue& value) const;
    QDateTime dateTimeOf(QLatin1StringView key, const QJsonValue& value) const;

    QJsonObject json_;  // shared, not copied
    const char* model_;
};

namespace json_read {
// A date-time as the wire models send it: ISO 8601 text or milliseconds (local time); none
// for null, missing, other types and text that does not parse.
std::optional<QDateTime> toDateTime(const QJsonValue& value);
}  // namespace json_read
