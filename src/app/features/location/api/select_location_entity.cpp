/*
 * Turns the location model into the wizard's entity and back, and borrows the model's JSON, text
 * and hash code by building a temporary Location from the same three fields.
 */
#include "features/location/api/select_location_entity.h"

#include "features/location/data/models/location_response.h"

SelectLocationEntity SelectLocationEntity::fromLocationResponse(const location_models::Location& location) {
    return SelectLocationEntity{location.id, location.name, location.code};
}

QString SelectLocationEntity::getLocalizedName(const QString& languageCode) const {
    // Only a missing key falls back: with just "en" stored, asking for "ar" gives the English
    // name, while an "ar" entry holding empty text is returned as it is.
    if (const auto it = name.find(languageCode); it != name.end()) return it.value();
    return name.value(QStringLiteral("en"));
}

SelectLocationEntity SelectLocationEntity::fromJson(const QJsonObject& json) {
    return fromLocationResponse(location_models::Location::fromJson(json));
}

QJsonObject SelectLocationEntity::toJson() const { return location_models::Location{id, name, code}.toJson(); }

QString SelectLocationEntity::describe() const {
    // Cuts the first eight characters, the length of "Location", so the model's text must keep a
    // leading name of that length.
    return QStringLiteral("SelectLocationEntity") + location_models::Location{id, name, code}.describe().mid(8);
}

size_t qHash(const SelectLocationEntity& entity, size_t seed) {
    return location_models::qHash(location_models::Location{entity.id, entity.name, entity.code}, seed);
}
