#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

#include "core/helpers/json_read.h"

// Strict field conversions of the sync records: a value of the field's type is taken, other values are
// converted, and a value that cannot be converted raises JsonReadError naming the key. Missing and null
// give none; the required forms raise for them too.
namespace json_convert {

// Any number rounded half away from zero, or a text holding a number.
std::optional<qint64> toInteger(const QJsonValue& value, const QString& key);
// Any number, or a text holding a number.
std::optional<double> toReal(const QJsonValue& value, const QString& key);
// Any value; numbers and booleans as their text (whole numbers without a fraction, every digit kept).
std::optional<QString> toText(const QJsonValue& value, const QString& key);
// A number is true when not 0; anything else is true only when its text form is "true".
std::optional<bool> toBoolean(const QJsonValue& value, const QString& key);
std::optional<QJsonObject> toObject(const QJsonValue& value, const QString& key);
std::optional<QList<qint64>> toIntegerList(const QJsonValue& value, const QString& key);

// Lenient ISO-8601: none for none and for a text that does not parse.
std::optional<QDateTime> lenientDateTime(const std::optional<QString>& text);
// Strict ISO-8601: raises JsonReadError naming the key when the text does not parse.
QDateTime strictDateTime(const QString& text, const QString& key);

// Compact JSON text of an object, non-ASCII characters kept as UTF-8.
QString compactText(const QJsonObject& object);

[[noreturn]] void fail(const QString& key, const char* what);

}  // namespace json_convert
