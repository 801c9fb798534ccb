/*
 * Converts driver pages between JSON and the wire structs. Decoding starts at
 * DriversResponseModel::fromMap, goes through the response mapper and from there to the driver
 * mapper for each list entry. Encoding walks the same structure back, with the same keys.
 */
#include "features/orders_management/data/models/driver_models.h"

#include <QJsonArray>

#include "core/helpers/json_model_reader.h"
#include "features/orders_management/data/models/wire_json.h"

using namespace Qt::StringLiterals;
using wire_json::orNull;

DriversResponseModel DriversResponseModel::fromMap(const QJsonObject& json) { return DriversResponseModelMapper::fromJson(json); }

DriverModel DriverModelMapper::fromJson(const QJsonObject& json) {
    const JsonModelReader r(json, "DriverModel");
    // The initializer is positional, so its order must match the field order of DriverModel. Only
    // id and name are required; the other fields are read as optional.
    return DriverModel{r.requireInt("id"_L1),
                       r.requireText("name"_L1),
                       r.optInt("employee_id"_L1),
                       r.optText("phone_number"_L1),
                       wire_json::bilingual(r.optObject("first_name"_L1)),
                       wire_json::bilingual(r.optObject("middle_name"_L1)),
                       wire_json::bilingual(r.optObject("last_name"_L1))};
}

// Uses the keys that fromJson reads, so a key changed in one must be changed in the other. Unset
// optionals go through orNull.
QJsonObject DriverModelMapper::toJson(const DriverModel& m) {
    return QJsonObject{{u"id"_s, m.id},
                       {u"name"_s, m.name},
                       {u"employee_id"_s, orNull(m.employeeId)},
                       {u"phone_number"_s, orNull(m.phoneNumber)},
                       {u"first_name"_s, orNull(m.firstName)},
                       {u"middle_name"_s, orNull(m.middleName)},
                       {u"last_name"_s, orNull(m.lastName)}};
}

DriversResponseModel DriversResponseModelMapper::fromJson(const QJsonObject& json) {
    const JsonModelReader r(json, "DriversResponseModel");
    DriversResponseModel m;
    m.status = r.requireText("status"_L1);
    // The list itself is required, and each entry is decoded by the driver mapper.
    m.data = r.objects("data"_L1, r.requireList("data"_L1), &DriverModelMapper::fromJson);
    // The pagination object must be present even on a last page; only the URL inside it may be
    // missing.
    const JsonModelReader pagination(r.requireObject("pagination"_L1), "DriverPaginationModel");
    m.pagination.nextPageUrl = pagination.optText("next_page_url"_L1);
    return m;
}

QJsonObject DriversResponseModelMapper::toJson(const DriversResponseModel& m) {
    QJsonArray data;
    for (const DriverModel& driver : m.data) data.append(DriverModelMapper::toJson(driver));
    // next_page_url is nested under "pagination" again, as the decoder expects.
    return QJsonObject{{u"status"_s, m.status},
                       {u"data"_s, data},
                       {u"pagination"_s, QJsonObject{{u"next_page_url"_s, orNull(m.pagination.nextPageUrl)}}}};
}
