#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>
#include <stdexcept>

// A required JSON field was missing or of the wrong type.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Lenient reading of server JSON: numbers sent as text, missing keys and nulls.
// Every mapper reads its fields through these.
namespace json_read {

// Value level. A number given as text counts as a number; null, missing and a number outside
// the target type's range give none. Integers take the whole part of a fraction.
std::optional<qint64> toInt64(const QJsonValue& value);
// The whole part of a number (toward zero) when it fits in 64 bits; none otherwise, where a cast
// would be undefined.
std::optional<qint64> wholePart(double d);
// A JSON number that is a whole number within 64 bits; none for any other value.
std::optional<qint64> exactInteger(const QJsonValue& value);
std::optional<int> toInt(const QJsonValue& value);
std::optional<double> toDouble(const QJsonValue& value);
// A text; numbers and booleans become their text; null, missing, arrays and objects give none.
std::optional<QString> toString(const QJsonValue& value);
// true/false, 1/0, "true"/"false", "1"/"0".
std::optional<bool> toBool(const QJsonValue& value);
// Any value as display text: texts as they are, whole numbers without a fraction, null as "null",
// arrays and objects as compact JSON.
QString text(const QJsonValue& value);

// Field level.
inline std::optional<int> optInt(const QJsonObject& o, const QString& key) { return toInt(o.value(key)); }
inline std::optional<qint64> optInt64(const QJsonObject& o, const QString& key) { return toInt64(o.value(key)); }
inline std::optional<double> optDouble(const QJsonObject& o, const QString& key) { return toDouble(o.value(key)); }
inline std::optional<QString> optString(const QJsonObject& o, const QString& key) { return toString(o.value(key)); }
inline std::optional<bool> optBool(const QJsonObject& o, const QString& key) { return toBool(o.value(key)); }

inline int intOr(const QJsonObject& o, const QString& key, int fallback = 0) { return optInt(o, key).value_or(fallback); }
inline double doubleOr(const QJsonObject& o, const QString& key, double fallback = 0) {
    return optDouble(o, key).value_or(fallback);
}
inline QString stringOr(const QJsonObject& o, const QString& key, const QString& fallback = {}) {
    return optString(o, key).value_or(fallback);
}
inline bool boolOr(const QJsonObject& o, const QString& key, bool fallback = false) {
    return optBool(o, key).value_or(fallback);
}
// The object or array under the key; empty when missing, null or of another type.
inline QJsonObject objectOr(const QJsonObject& o, const QString& key) { return o.value(key).toObject(); }
inline QJsonArray arrayOr(const QJsonObject& o, const QString& key) { return o.value(key).toArray(); }

// Required fields: raise JsonReadError naming the key when missing or unreadable.
int requireInt(const QJsonObject& o, const QString& key);
QString requireString(const QJsonObject& o, const QString& key);
double requireDouble(const QJsonObject& o, const QString& key);
bool requireBool(const QJsonObject& o, const QString& key);
QJsonObject requireObject(const QJsonObject& o, const QString& key);

}  // namespace json_read
