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

void JsonModelReader::requirePresent(QLatin1StringView key) const {
    if (!has(key)) fail(key, "is missing");
}

std::optional<int> JsonModelReader::optInt(QLatin1StringView key) const {
    const QJsonValue value = json_.value(key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    const auto read = json_read::toInt(value);
    if (!read) fail(key, "is not an integer");
    return read;
}

std::optional<double> JsonModelReader::optNumber(QLatin1StringView key) const {
    const QJsonValue value = json_.value(key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    const auto read = json_read::toDouble(value);
    if (!read) fail(key, "is not a number");
    return read;
}

std::optional<QString> JsonModelReader::optText(QLatin1StringView key) const {
    const QJsonValue value = json_.value(key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    auto read = json_read::toString(value);
    if (!read) fail(key, "is not a text");
    return read;
}

std::optional<bool> JsonModelReader::optBool(QLatin1StringView key) const {
    const QJsonValue value = json_.value(key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    const auto read = json_read::toBool(value);
    if (!read) fail(key, "is not a boolean");
    return read;
}

std::optional<QJsonObject> JsonModelReader::optObject(QLatin1StringView key) const {
    const QJsonValue value = json_.value(key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (!value.isObject()) fail(key, "is not an object");
    return value.toObject();
}

std::optional<QJsonArray> JsonModelReader::optList(QLatin1StringView key) const {
    const QJsonValue value = json_.value(key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (!value.isArray()) fail(key, "is not a list");
    return value.toArray();
}

std::optional<QDateTime> JsonModelReader::optDateTime(QLatin1StringView key) const {
    const QJsonValue value = json_.value(key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    auto read = json_read::toDateTime(value);
    if (!read) fail(key, "is not a date-time");
    return read;
}

int JsonModelReader::requireInt(QLatin1StringView key) const {
    requirePresent(key);
    return *optInt(key);
}

QString JsonModelReader::requireText(QLatin1StringView key) const {
    requirePresent(key);
    return *optText(key);
}

bool JsonModelReader::requireBool(QLatin1StringView key) const {
    requirePresent(key);
    return *optBool(key);
}

QJsonObject JsonModelReader::requireObject(QLatin1StringView key) const {
    requirePresent(key);
    return *optObject(key);
}

QJsonArray JsonModelReader::requireList(QLatin1StringView key) const {
    requirePresent(key);
    return *optList(key);
}

QDateTime JsonModelReader::requireDateTime(QLatin1StringView key) const {
    requirePresent(key);
    return *optDateTime(key);
}
