#include "features/orders_delivery/data/models/wire_fields.h"

#include <algorithm>
#include <cmath>

#include "core/helpers/json_convert.h"

namespace delivery::wire {

namespace {
bool absent(const QJsonValue& v) { return v.isUndefined() || v.isNull(); }
}  // namespace

QString FieldRules::name(const char* key) const { return QLatin1String(model_) + u'.' + QLatin1String(key); }

void FieldRules::fail(const char* key, const char* what) const { json_convert::fail(name(key), what); }

// The common kinds are taken directly; every other value goes through json_convert, which converts
// it or raises the error naming the key (the name is built only then).
std::optional<QString> FieldRules::optText(const char* key, const QJsonValue& v) const {
    if (v.isString()) return v.toString();
    if (absent(v)) return std::nullopt;
    if (v.isArray() || v.isObject()) fail(key, "is not a text");
    return json_convert::toText(v, QString());  // a number or a flag: never fails
}

std::optional<qint64> FieldRules::optInteger(const char* key, const QJsonValue& v) const {
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (d == std::trunc(d) && std::fabs(d) < 9.0e15) return static_cast<qint64>(d);
    }
    if (absent(v)) return std::nullopt;
    return json_convert::toInteger(v, name(key));
}

std::optional<double> FieldRules::optReal(const char* key, const QJsonValue& v) const {
    if (v.isDouble()) return v.toDouble();
    if (absent(v)) return std::nullopt;
    return json_convert::toReal(v, name(key));
}

std::optional<QJsonObject> FieldRules::optObject(const char* key, const QJsonValue& v) const {
    if (v.isObject()) return v.toObject();
    if (absent(v)) return std::nullopt;
    return json_convert::toObject(v, name(key));
}

void FieldRules::checkList(const char* key, const QJsonValue& v) const {
    if (!absent(v) && !v.isArray()) fail(key, "is not a list");
}

QJsonObject FieldRules::textMap(const char* key, QJsonObject map) const {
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
