#include "features/orders_delivery/data/models/wire_fields.h"

#include <algorithm>
#include <cmath>

#include "core/helpers/json_convert.h"

namespace delivery::wire {

namespace {
bool absent(const QJsonValue& v) { return v.isUndefined() || v.isNull(); }

template <class T>
T present(std::optional<T>&& value, const Fields& fields, const char* key) {
    if (!value) fields.fail(key, "is missing");
    return std::move(*value);
}
}  // namespace

QString Fields::name(const char* key) const { return QLatin1String(model_) + u'.' + QLatin1String(key); }

void Fields::fail(const char* key, const char* what) const { json_convert::fail(name(key), what); }

// The common kinds are taken directly; every other value goes through json_convert, which converts
// it or raises the error naming the key (the name is built only then).
std::optional<QString> Fields::optText(const char* key) const {
    const QJsonValue v = value(key);
    if (v.isString()) return v.toString();
    if (absent(v)) return std::nullopt;
    if (v.isArray() || v.isObject()) fail(key, "is not a text");
    return json_convert::toText(v, QString());  // a number or a flag: never fails
}
QString Fields::text(const char* key) const { return present(optText(key), *this, key); }

std::optional<qint64> Fields::optInteger(const char* key) const {
    const QJsonValue v = value(key);
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (d == std::trunc(d) && std::fabs(d) < 9.0e15) return static_cast<qint64>(d);
    }
    if (absent(v)) return std::nullopt;
    return json_convert::toInteger(v, name(key));
}
qint64 Fields::integer(const char* key) const { return present(optInteger(key), *this, key); }

std::optional<double> Fields::optReal(const char* key) const {
    const QJsonValue v = value(key);
    if (v.isDouble()) return v.toDouble();
    if (absent(v)) return std::nullopt;
    return json_convert::toReal(v, name(key));
}
double Fields::real(const char* key) const { return present(optReal(key), *this, key); }

std::optional<QJsonObject> Fields::optObject(const char* key) const {
    const QJsonValue v = value(key);
    if (v.isObject()) return v.toObject();
    if (absent(v)) return std::nullopt;
    return json_convert::toObject(v, name(key));
}
QJsonObject Fields::object(const char* key) const { return present(optObject(key), *this, key); }

std::optional<QJsonArray> Fields::optList(const char* key) const {
    const QJsonValue v = value(key);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (!v.isArray()) fail(key, "is not a list");
    return v.toArray();
}
QJsonArray Fields::list(const char* key) const { return present(optList(key), *this, key); }

QJsonObject Fields::textMap(const char* key) const {
    QJsonObject map = object(key);
    // Written to (and so copied) only when a value is not a text already.
    const auto needsConverting = [](const QJsonValue& v) { return !v.isString() && !v.isNull(); };
    if (std::none_of(map.constBegin(), map.constEnd(), needsConverting)) return map;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.value().isNull()) continue;
        if (it.value().isArray() || it.value().isObject()) fail(key, "holds a value that is not a text");
        if (!it.value().isString()) it.value() = *json_convert::toText(it.value(), name(key));
    }
    return map;
}

}  // namespace delivery::wire
