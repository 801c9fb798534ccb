#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "core/networking/base_to_json_model.h"
#include "core/networking/paging/pagination_model.h"

namespace location_models {

// One item of the location list (keys "id", "name", "code"; "code" may be missing or null).
struct Location {
    int id = 0;
    QMap<QString, QString> name;
    std::optional<QString> code;

    static Location fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString describe() const;
    bool operator==(const Location&) const = default;
};

size_t qHash(const Location& location, size_t seed = 0);

}  // namespace location_models

// The answer of the location list: keys "status", "message", "locations", "pagination", all required.
struct LocationResponse : BaseToJsonModel {
    QString status;
    QMap<QString, QString> message;
    QList<location_models::Location> locations;
    PaginationModel pagination;

    static LocationResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString describe() const;
    bool operator==(const LocationResponse& o) const {
        return status == o.status && message == o.message && locations == o.locations && pagination == o.pagination;
    }
};
