/*
 * Decodes the location list answer and writes it back. The envelope is read field by field, and
 * its items pass through the list helpers into Location::fromJson(). Names and messages are held
 * as maps of texts by key, and an absent code stays distinct from an empty one in reading,
 * comparing and hashing.
 */
#include "features/location/data/models/location_response.h"

#include <QJsonArray>

#include "core/helpers/json_read.h"
#include "core/helpers/ordered_json.h"
#include "features/location/data/models/location_json.h"

using namespace json_read;

namespace location_models {

Location Location::fromJson(const QJsonObject& json) {
    // The id and the name throw when they are missing; the code is the one field read as optional.
    return Location{requireInt(json, QStringLiteral("id")), location_json::requireTextMap(json, QStringLiteral("name")),
                    optString(json, QStringLiteral("code"))};
}

QJsonObject Location::toJson() const {
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), location_json::textMapToJson(name)},
                       {QStringLiteral("code"), ordered_json::orNull(code)}};
}

QString Location::describe() const {
    // A missing code prints as null, the same text that a code spelled "null" would give, so the
    // output is for reading and not for parsing.
    return QStringLiteral("Location(id: %1, name: %2, code: %3)")
        .arg(QString::number(id), location_json::describeMap(name), code.value_or(QStringLiteral("null")));
}

size_t qHash(const Location& location, size_t seed) {
    // The has_value() flag keeps a missing code apart from an empty one, as operator== does;
    // value_or() alone would hash both the same. Keys and values come out in the same sorted
    // order, so equal maps hash alike.
    return qHashMulti(seed, location.id, location.name.keys(), location.name.values(), location.code.value_or(QString()),
                      location.code.has_value());
}

}  // namespace location_models

LocationResponse LocationResponse::fromJson(const QJsonObject& json) {
    LocationResponse response;
    // The reads run in this order, so when several keys are missing the error names the first of
    // them.
    response.status = requireString(json, QStringLiteral("status"));
    response.message = location_json::requireTextMap(json, QStringLiteral("message"));
    const QString key = QStringLiteral("locations");
    for (const QJsonValue& item : location_json::requireList(json, key))
        response.locations.append(location_models::Location::fromJson(location_json::itemObject(item, key)));
    response.pagination = PaginationModel::fromMap(requireObject(json, QStringLiteral("pagination")));
    return response;
}

QJsonObject LocationResponse::toJson() const {
    QJsonArray items;
    for (const location_models::Location& location : locations) items.append(location.toJson());
    return QJsonObject{{QStringLiteral("status"), status},
                       {QStringLiteral("message"), location_json::textMapToJson(message)},
                       {QStringLiteral("locations"), items},
                       {QStringLiteral("pagination"), pagination.toMap()}};
}

QString LocationResponse::describe() const {
    return QStringLiteral("LocationResponse(status: %1, message: %2, locations: %3, pagination: %4)")
        .arg(status, location_json::describeMap(message), QString::number(locations.size()), pagination.describe());
}
