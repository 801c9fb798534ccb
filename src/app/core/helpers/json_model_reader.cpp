#include "core/helpers/json_model_reader.h"

#include <cmath>

namespace json_read {

std::optional<QDateTime> toDateTime(const QJsonValue& value) {
    if (value.isDouble()) {
        const double ms = value.toDouble();
        if (!std::isfinite(ms) || std::fabs(ms) > 8.64e15) return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(ms)));
    }
    if (!value.isString()) return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid()) return std::nullopt;
    return parsed;
}

}  // namespace json_read

bool JsonModelReader::has(QLatin1StringView key) const {
    const QJsonValue value = json_.value(key);
    return !value.isUndefined() && !value.isNull();
}

void JsonModelReader::fail(QLatin1StringView key, const char* what) const {
    throw JsonReadError(QStringLiteral("%1.%2: %3")
                            .arg(QLatin1String(model_), QString(key), QLatin1String(what))
                            .toStdString());
}

QJsonValue JsonModelReader::required(QLatin1StringView key) const {
    QJsonValue value = json_.value(key);
    if (value.isUndefined() || value.isNull()) fail(key, "is missing");
    return value;
}

int JsonModelReader::intOf(QLatin1StringView key, const QJsonValue& value) const {
    const auto read = json_read::toInt(value);
    if (!read) fail(key, "is not an integer");
    return *read;
}

double JsonModelReader::numberOf(QLatin1StringView key, const QJsonValue& value) const {
    const auto read = json_read::toDouble(value);
    if (!read) fail(key, "is not a number");
    return *read;
}

QString JsonModelReader::textOf(QLatin1StringView key, QJsonValueConstRef value) const {
    if (value.isString()) return value.toString();
    return textOf(key, QJsonValue(value));
}

QJsonObject JsonModelReader::objectOf(QLatin1StringView key, QJsonValueConstRef value) const {
    if (!value.isObject()) fail(key, "is not an object");
    return value.toObject();
}

QJsonArray JsonModelReader::listOf(QLatin1StringView key, QJsonValueConstRef value) const {
    if (!value.isArray()) fail(key, "is not a list");
    return value.toArray();
}

QString JsonModelReader::textOf(QLatin1StringView key, const QJsonValue& value) const {
    if (value.isString()) return value.toString();
    auto read = json_read::toString(value);
    if (!read) fail(key, "is not a text");
    return *read;
}

bool JsonModelReader::boolOf(QLatin1StringView key, const QJsonValue& value) const {
    const auto read = json_read::toBool(value);
    if (!read) fail(key, "is not a boolean");
    return *read;
}

QJsonObject JsonModelReader::objectOf(QLatin1StringView key, const QJsonValue& value) const {
    if (!value.isObject()) fail(key, "is not an object");
    return value.toObject();
}

QJsonArray JsonModelReader::listOf(QLatin1StringView key, const QJsonValue& value) const {
    if (!value.isArray()) fail(key, "is not a list");
    return value.toArray();
}

QDateTime JsonModelReader::dateTimeOf(QLatin1StringView key, const QJsonValue& value) const {
    auto read = json_read::toDateTime(value);
    if (!read) fail(key, "is not a date-time");
    return *read;
}

// One lookup per field: missing and null give none (or, when required, the missing error). The
// value is read where it is stored; a text is taken from there without an intermediate value.
#define VANTO_READER_FIELD(Type, Name, Of)                                          \
    std::optional<Type> JsonModelReader::opt##Name(QLatin1StringView key) const { \
        const auto it = json_.constFind(key);                                     \
        if (it == json_.constEnd() || it->isNull()) return std::nullopt;          \
        return Of(key, *it);                                                      \
    }                                                                             \
    Type JsonModelReader::require##Name(QLatin1StringView key) const {            \
        const auto it = json_.constFind(key);                                     \
        if (it == json_.constEnd() || it->isNull()) fail(key, "is missing");      \
        return Of(key, *it);                                                      \
    }

VANTO_READER_FIELD(int, Int, intOf)
VANTO_READER_FIELD(QString, Text, textOf)
VANTO_READER_FIELD(bool, Bool, boolOf)
VANTO_READER_FIELD(QJsonObject, Object, objectOf)
VANTO_READER_FIELD(QJsonArray, List, listOf)
VANTO_READER_FIELD(QDateTime, DateTime, dateTimeOf)

#undef VANTO_READER_FIELD

std::optional<double> JsonModelReader::optNumber(QLatin1StringView key) const {
    const QJsonValue value = json_.value(key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    return numberOf(key, value);
}
