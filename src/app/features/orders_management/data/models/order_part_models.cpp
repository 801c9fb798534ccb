/*
 * Converts the small parts shared by the order models: customer, location and delivery time slot.
 * Each mapper's fromJson labels a reader and passes it to read, which the order mappers call
 * directly for nested parts, and toJson writes the same keys back with null for absent values. The
 * readers fill their structs by position, so the order of fields in the header is part of this
 * code.
 */
#include "features/orders_management/data/models/order_part_models.h"

#include "core/helpers/json_model_reader.h"
#include "features/orders_management/data/models/wire_json.h"

using namespace Qt::StringLiterals;
using wire_json::orNull;

CustomerModel CustomerModelMapper::fromJson(const QJsonObject& json) { return read(JsonModelReader(json, "CustomerModel")); }

// Values go in by position: id, full name, phone number, address. The last two share a type, so
// swapping them in the struct would still compile and put the phone number into the address.
CustomerModel CustomerModelMapper::read(const JsonModelReader& r) {
    return CustomerModel{r.requireInt("id"_L1), r.requireText("full_name"_L1), r.optText("phone_number"_L1),
                         r.optText("address"_L1)};
}

QJsonObject CustomerModelMapper::toJson(const CustomerModel& m) {
    return QJsonObject{{u"id"_s, m.id},
                       {u"full_name"_s, m.fullName},
                       {u"phone_number"_s, orNull(m.phoneNumber)},
                       {u"address"_s, orNull(m.address)}};
}

OrderLocationModel OrderLocationModelMapper::fromJson(const QJsonObject& json) {
    return read(JsonModelReader(json, "OrderLocationModel"));
}

// Only the name is required; a location without id or code is valid.
OrderLocationModel OrderLocationModelMapper::read(const JsonModelReader& r) {
    return OrderLocationModel{wire_json::bilingual(r.requireModel("name"_L1, "OrderLocationModel")), r.optInt("id"_L1),
                              r.optText("code"_L1)};
}

QJsonObject OrderLocationModelMapper::toJson(const OrderLocationModel& m) {
    return QJsonObject{{u"name"_s, m.name.toJson()}, {u"id"_s, orNull(m.id)}, {u"code"_s, orNull(m.code)}};
}

DeliveryTimeSlotModel DeliveryTimeSlotModelMapper::fromJson(const QJsonObject& json) {
    return read(JsonModelReader(json, "DeliveryTimeSlotModel"));
}

// No field is required, so an empty object decodes to a slot with nothing set. Start, end and
// display have the same type and are matched by position alone.
DeliveryTimeSlotModel DeliveryTimeSlotModelMapper::read(const JsonModelReader& r) {
    return DeliveryTimeSlotModel{r.optInt("id"_L1), r.optText("start"_L1), r.optText("end"_L1), r.optText("display"_L1)};
}

QJsonObject DeliveryTimeSlotModelMapper::toJson(const DeliveryTimeSlotModel& m) {
    return QJsonObject{{u"id"_s, orNull(m.id)},
                       {u"start"_s, orNull(m.start)},
                       {u"end"_s, orNull(m.end)},
                       {u"display"_s, orNull(m.display)}};
}
