/*
 * Holds the checks and map conversions that the location models build on. The reading helpers
 * throw a JsonReadError that names the field or list at fault, which lets the models decode
 * without checks of their own.
 */
#include "features/location/data/models/location_json.h"

#include <QStringList>

#include "core/helpers/json_read.h"

namespace location_json {

QJsonArray requireList(const QJsonObject& json, const QString& key) {
    // value() gives undefined for a key that does not exist, which is distinct from a stored null;
    // both are reported as missing. For "locations", null ends in "is missing" and 5 in "is not a
    // list".
    const QJsonValue value = json.value(key);
    if (value.isArray()) return value.toArray();
    const bool absent = value.isUndefined() || value.isNull();
    throw JsonReadError(QStringLiteral("JSON field \"%1\" is %2")
                            .arg(key, absent ? QStringLiteral("missing") : QStringLiteral("not a list"))
                            .toStdString());
}

QJsonObject itemObject(const QJsonValue& item, const QString& listKey) {
    if (!item.isObject())
        throw JsonReadError(QStringLiteral("JSON list \"%1\" holds a non-object").arg(listKey).toStdString());
    return item.toObject();
}

QMap<QString, QString> requireTextMap(const QJsonObject& json, const QString& key) {
    const QJsonObject object = json_read::requireObject(json, key);
    QMap<QString, QString> map;
    for (auto it = object.begin(); it != object.end(); ++it) map.insert(it.key(), json_read::text(it.value()));
    return map;
}

QJsonObject textMapToJson(const QMap<QString, QString>& map) {
    QJsonObject json;
    for (auto it = map.begin(); it != map.end(); ++it) json.insert(it.key(), it.value());
    return json;
}

// QMap iterates in key order, so "ar" comes before "en" whichever was inserted first. An empty map
// gives "{}".
QString describeMap(const QMap<QString, QString>& map) {
    QStringList parts;
    for (auto it = map.begin(); it != map.end(); ++it) parts << it.key() + QStringLiteral(": ") + it.value();
    return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}");
}

}  // namespace location_json
