/*
 * Reads single keys of a sync page under one rule: a missing or null key gives the empty answer
 * (none, false, an empty object or list), while a value of another type fails through
 * json_convert::fail with the key's name.
 */
#include "core/sync/engine/page_reader.h"

#include "core/helpers/json_convert.h"

namespace page_reader {

namespace {
bool absent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }
}  // namespace

std::optional<QString> text(const QJsonObject& page, const QString& key) {
    const QJsonValue value = page.value(key);
    if (absent(value)) return std::nullopt;
    if (!value.isString()) json_convert::fail(key, "is not a text");
    return value.toString();
}

std::optional<qint64> integer(const QJsonObject& page, const QString& key) {
    const QJsonValue value = page.value(key);
    if (absent(value)) return std::nullopt;
    const std::optional<qint64> whole = json_read::exactInteger(value);
    if (!whole) json_convert::fail(key, "is not an integer");
    return whole;
}

bool flag(const QJsonObject& page, const QString& key) {
    const QJsonValue value = page.value(key);
    if (absent(value)) return false;
    if (!value.isBool()) json_convert::fail(key, "is not a boolean");
    return value.toBool();
}

QJsonObject object(const QJsonObject& page, const QString& key) {
    const QJsonValue value = page.value(key);
    if (absent(value)) return {};
    if (!value.isObject()) json_convert::fail(key, "is not an object");
    return value.toObject();
}

QJsonArray records(const QJsonObject& data, const QString& key) {
    const QJsonValue value = data.value(key);
    if (absent(value)) return {};
    if (!value.isArray()) json_convert::fail(key, "is not a list");
    const QJsonArray list = value.toArray();
    // One element that is not an object fails the whole list, so callers can use toObject() on the
    // elements without checking them again.
    for (const QJsonValue& element : list)
        if (!element.isObject()) json_convert::fail(key, "holds a record that is not an object");
    return list;
}

std::optional<QString> errorMessage(const QJsonObject& page, const QString& prefix) {
    // A missing status compares unequal to "error" and so means no error, but a status that is not
    // a text fails the read. With prefix "Pull", type "auth" and no message the result is "Pull
    // API error (auth): Unknown error".
    if (text(page, QStringLiteral("status")) != QStringLiteral("error")) return std::nullopt;
    return prefix + QStringLiteral(" API error (") + text(page, QStringLiteral("type")).value_or(QStringLiteral("unknown")) +
           QStringLiteral("): ") + text(page, QStringLiteral("message")).value_or(QStringLiteral("Unknown error"));
}

}  // namespace page_reader
