/*
 * Builds a store location from JSON and turns one into JSON, display text and a hash. toJson()
 * holds the key list, and toMap() parses its text, so both forms carry the same fields. Decoding,
 * encoding, describe() and qHash() each name the fields by hand, so a new field has to be added to
 * each of them, while the defaulted operator== picks it up by itself.
 */
#include "core/app_session/domain/location_entity.h"

#include <QHashFunctions>
#include <QJsonDocument>

#include "core/helpers/json_read.h"
#include "core/helpers/ordered_json.h"

namespace {

using ordered_json::orNull;

// An absent value and the text "null" look alike in the result. QString::number keeps six
// significant digits of a double, so a latitude of 24.713552 shows as 24.7136; the result is for
// display, not for storing.
template <class T>
QString orNullText(const std::optional<T>& value) {
    if (!value) return QStringLiteral("null");
    if constexpr (std::is_same_v<T, QString>) return *value;
    else return QString::number(*value);
}

}  // namespace

// Fills a local value, so when a required field throws, the caller gets no half-filled location.
LocationEntity LocationEntity::fromMap(const QJsonObject& json) {
    using namespace json_read;
    LocationEntity location;
    location.id = requireInt(json, QStringLiteral("id"));
    location.nameAr = requireString(json, QStringLiteral("nameAr"));
    location.nameEn = requireString(json, QStringLiteral("nameEn"));
    location.storeCode = optString(json, QStringLiteral("storeCode"));
    location.telephone = optString(json, QStringLiteral("telephone"));
    location.cityId = optInt(json, QStringLiteral("cityId"));
    location.latitude = optDouble(json, QStringLiteral("latitude"));
    location.longitude = optDouble(json, QStringLiteral("longitude"));
    location.districtId = optInt(json, QStringLiteral("districtId"));
    location.streetId = optInt(json, QStringLiteral("streetId"));
    location.isActive = requireBool(json, QStringLiteral("isActive"));
    location.type = optString(json, QStringLiteral("type"));
    location.code = requireString(json, QStringLiteral("code"));
    location.addressText = optString(json, QStringLiteral("addressText"));
    return location;
}

QByteArray LocationEntity::toJson() const {
    OrderedJsonObject object;
    object.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("nameAr"), nameAr)
        .insert(QStringLiteral("nameEn"), nameEn)
        .insert(QStringLiteral("storeCode"), orNull(storeCode))
        .insert(QStringLiteral("telephone"), orNull(telephone))
        .insert(QStringLiteral("cityId"), orNull(cityId))
        .insert(QStringLiteral("latitude"), orNull(latitude))
        .insert(QStringLiteral("longitude"), orNull(longitude))
        .insert(QStringLiteral("districtId"), orNull(districtId))
        .insert(QStringLiteral("streetId"), orNull(streetId))
        .insert(QStringLiteral("isActive"), isActive)
        .insert(QStringLiteral("type"), orNull(type))
        .insert(QStringLiteral("code"), code)
        .insert(QStringLiteral("addressText"), orNull(addressText));
    return object.toJson();
}

// Goes through the JSON text to reuse the one key list. QJsonObject sorts its keys, so the field
// order of toJson() is not kept.
QJsonObject LocationEntity::toMap() const { return QJsonDocument::fromJson(toJson()).object(); }

QString LocationEntity::describe() const {
    return QStringLiteral("LocationEntity(id: %1, nameAr: %2, nameEn: %3, storeCode: %4, telephone: %5, cityId: %6, "
                          "latitude: %7, longitude: %8, districtId: %9, streetId: %10, isActive: %11, type: %12, "
                          "code: %13, addressText: %14)")
        .arg(QString::number(id), nameAr, nameEn, orNullText(storeCode), orNullText(telephone), orNullText(cityId),
             orNullText(latitude), orNullText(longitude), orNullText(districtId))
        .arg(orNullText(streetId), isActive ? QStringLiteral("true") : QStringLiteral("false"), orNullText(type), code,
             orNullText(addressText));
}

// Locations that compare equal must hash equally, so only compared fields are mixed in, each
// optional with a default when absent. An absent cityId and a cityId of -1 both feed in -1: they
// share a hash but still compare unequal, which costs a collision and nothing more.
size_t qHash(const LocationEntity& l, size_t seed) {
    QtPrivate::QHashCombine hash;
    seed = hash(seed, l.id);
    seed = hash(seed, l.nameAr);
    seed = hash(seed, l.nameEn);
    seed = hash(seed, l.storeCode.value_or(QString()));
    seed = hash(seed, l.telephone.value_or(QString()));
    seed = hash(seed, l.cityId.value_or(-1));
    seed = hash(seed, l.latitude.value_or(0));
    seed = hash(seed, l.longitude.value_or(0));
    seed = hash(seed, l.districtId.value_or(-1));
    seed = hash(seed, l.streetId.value_or(-1));
    seed = hash(seed, l.isActive);
    seed = hash(seed, l.type.value_or(QString()));
    seed = hash(seed, l.code);
    seed = hash(seed, l.addressText.value_or(QString()));
    return seed;
}
