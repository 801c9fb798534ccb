#include "core/helpers/json_read.h"

#include <QJsonDocument>
#include <cmath>
#include <limits>

namespace json_read {
namespace {

bool isWhole(double d) { return std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15; }

// The whole part of a double when it fits in 64 bits; casting one outside that range is undefined.
std::optional<qint64> wholePart(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    const double whole = std::trunc(d);
    if (whole < -0x1p63 || whole >= 0x1p63) return std::nullopt;
    return static_cast<qint64>(whole);
}

[[noreturn]] void fail(const QString& key, const char* what) {
    throw JsonReadError(QStringLiteral("JSON field \"%1\" %2").arg(key, QLatin1String(what)).toStdString());
}

}  // namespace

std::optional<qint64> toInt64(const QJsonValue& value) {
    if (value.isDouble()) return wholePart(value.toDouble());
    if (value.isString()) {
        const QString s = value.toString().trimmed();
        bool ok = false;
        const qint64 n = s.toLongLong(&ok);
        if (ok) return n;
        const double d = s.toDouble(&ok);
        if (ok) return wholePart(d);
    }
    return std::nullopt;
}

std::optional<int> toInt(const QJsonValue& value) {
    const auto n = toInt64(value);
    if (!n || *n > std::numeric_limits<int>::max() || *n < std::numeric_limits<int>::min()) return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<double> toDouble(const QJsonValue& value) {
    if (value.isDouble()) return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d)) return d;
    }
    return std::nullopt;
}

std::optional<QString> toString(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isDouble() || value.isBool()) return text(value);
    return std::nullopt;
}

std::optional<bool> toBool(const QJsonValue& value) {
    if (value.isBool()) return value.toBool();
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == 1) return true;
        if (d == 0) return false;
        return std::nullopt;
    }
    if (value.isString()) {
        const QString s = value.toString().trimmed().toLower();
        if (s == u"true" || s == u"1") return true;
        if (s == u"false" || s == u"0") return false;
    }
    return std::nullopt;
}

QString text(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::String: return value.toString();
        case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QJsonValue::Double: {
            const double d = value.toDouble();
            if (isWhole(d)) return QString::number(static_cast<qint64>(d));
            return QString::number(d, 'g', QLocale::FloatingPointShortest);
        }
        case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
        case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        case QJsonValue::Null:
        case QJsonValue::Undefined: return QStringLiteral("null");
    }
    return {};
}

int requireInt(const QJsonObject& o, const QString& key) {
    if (!o.contains(key)) fail(key, "is missing");
    const auto v = optInt(o, key);
    if (!v) fail(key, "is not an integer");
    return *v;
}

QString requireString(const QJsonObject& o, const QString& key) {
    if (!o.contains(key)) fail(key, "is missing");
    const auto v = optString(o, key);
    if (!v) fail(key, "is not a text");
    return *v;
}

double requireDouble(const QJsonObject& o, const QString& key) {
    if (!o.contains(key)) fail(key, "is missing");
    const auto v = optDouble(o, key);
    if (!v) fail(key, "is not a number");
    return *v;
}

bool requireBool(const QJsonObject& o, const QString& key) {
    if (!o.contains(key)) fail(key, "is missing");
    const auto v = optBool(o, key);
    if (!v) fail(key, "is not a boolean");
    return *v;
}

QJsonObject requireObject(const QJsonObject& o, const QString& key) {
    if (!o.contains(key)) fail(key, "is missing");
    const QJsonValue v = o.value(key);
    if (!v.isObject()) fail(key, "is not an object");
    return v.toObject();
}

}  // namespace json_read
