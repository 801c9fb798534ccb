/*
 * Converts single JSON values to the types records need. Each conversion from a JSON value first
 * gives none for missing or null, then takes or converts the value, and most end in fail(), which
 * throws with the field's key. The date functions share one parser and differ only in whether an
 * unreadable text gives none or raises.
 */
#include "core/helpers/json_convert.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace json_convert {

// It never returns, so callers use the checked value straight after the call. Both parts are
// filled in together, so a `%2` inside a key stays as it is.
void fail(const QString& key, const char* what) {
    throw JsonReadError(QStringLiteral("JSON field \"%1\" %2").arg(key, QLatin1String(what)).toStdString());
}

namespace {

bool absent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

std::optional<double> numberOf(const QJsonValue& value) {
    if (value.isDouble()) return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double parsed = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(parsed)) return parsed;
    }
    return std::nullopt;
}

}  // namespace

std::optional<qint64> toInteger(const QJsonValue& value, const QString& key) {
    if (absent(value)) return std::nullopt;
    // A whole number in a text is read without passing through a double, which would lose digits
    // above 2^53: "9007199254740993" stays exact. A text such as "2.5" falls through to the
    // rounding below.
    if (value.isString()) {
        bool ok = false;
        const qint64 whole = value.toString().trimmed().toLongLong(&ok);
        if (ok) return whole;
    }
    const auto number = numberOf(value);
    // The comparison is negated so that NaN fails it too; the limit lies just under the largest
    // qint64, which keeps the cast in range.
    if (!number || !(std::fabs(*number) <= 9.2e18)) fail(key, "is not an integer");
    // 2.5 gives 3 and -2.5 gives -3.
    return static_cast<qint64>(std::round(*number));
}

std::optional<double> toReal(const QJsonValue& value, const QString& key) {
    if (absent(value)) return std::nullopt;
    const auto number = numberOf(value);
    if (!number) fail(key, "is not a number");
    return number;
}

std::optional<QString> toText(const QJsonValue& value, const QString& key) {
    if (absent(value)) return std::nullopt;
    if (value.isString()) return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Whole doubles below this limit are exact and fit a qint64, so 12.0 becomes "12" and 1e6
        // becomes "1000000" without an exponent; 12.5 takes the shortest form below.
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    fail(key, "is not a text");
}

std::optional<bool> toBoolean(const QJsonValue& value, const QString& key) {
    if (absent(value)) return std::nullopt;
    if (value.isBool()) return value.toBool();
    if (value.isDouble()) return value.toDouble() != 0;
    // The match is exact: "TRUE", "1" and " true" all give false.
    if (value.isString()) return value.toString() == QLatin1String("true");
    (void)key;
    // Lists and objects read as false instead of raising.
    return false;
}

std::optional<QJsonObject> toObject(const QJsonValue& value, const QString& key) {
    if (absent(value)) return std::nullopt;
    if (!value.isObject()) fail(key, "is not an object");
    return value.toObject();
}

std::optional<QList<qint64>> toIntegerList(const QJsonValue& value, const QString& key) {
    if (absent(value)) return std::nullopt;
    if (!value.isArray()) fail(key, "is not a list");
    QList<qint64> out;
    for (const QJsonValue& element : value.toArray()) {
        const auto n = toInteger(element, key);
        // toInteger() gives none only for a null here, and one null refuses the whole list instead
        // of being skipped. An empty array gives an empty list, not none.
        if (!n) fail(key, "holds a null");
        out.append(*n);
    }
    return out;
}

std::optional<QDateTime> lenientDateTime(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    // Each format is tried on the text as it stands and then with blanks turned into `T`, so
    // "2024-05-01 10:30:00" is read like "2024-05-01T10:30:00".
    for (const auto format : {Qt::ISODateWithMs, Qt::ISODate}) {
        QDateTime parsed = QDateTime::fromString(trimmed, format);
        if (!parsed.isValid()) parsed = QDateTime::fromString(QString(trimmed).replace(QLatin1Char(' '), QLatin1Char('T')), format);
        if (parsed.isValid()) return parsed;
    }
    return std::nullopt;
}

QDateTime strictDateTime(const QString& text, const QString& key) {
    const auto parsed = lenientDateTime(text);
    if (!parsed) fail(key, "is not an ISO-8601 date-time");
    return *parsed;
}

QString compactText(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

}  // namespace json_convert
