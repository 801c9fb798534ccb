/*
 * Decodes the tenant's filter fields and turns them into the order configuration entity. fromMap
 * unwraps the payload, the mapper reads it, and toEntity then drops hidden fields, splits the rest
 * by dataset and takes the status lists from the options of two specific fields.
 */
#include "features/orders_management/data/models/order_config_response_model.h"

#include <QJsonArray>

#include "core/helpers/json_model_reader.h"

using namespace Qt::StringLiterals;

namespace {

// A missing or null name falls back to the wire value, each language on its own: value "ready"
// with only name_en "Ready" gives English "Ready" and Arabic "ready". A missing or null value
// becomes a null string.
OrderStatusDef statusDefOf(const QJsonObject& option) {
    const QJsonValue rawValue = option.value("value"_L1);
    const QString value = rawValue.isUndefined() || rawValue.isNull() ? QString() : json_read::text(rawValue);
    auto name = [&option, &value](QLatin1StringView key) {
        const QJsonValue name = option.value(key);
        return name.isUndefined() || name.isNull() ? value : json_read::text(name);
    };
    return OrderStatusDef{value, BilingualMessage{name("name_en"_L1), name("name_ar"_L1)}, orderTabKeyForStatus(value)};
}

// The first field with the key decides: the loop stops there even if it has no options, so a later
// duplicate is ignored. No match gives an empty list.
QList<OrderStatusDef> statusesOf(const QList<const DynamicFilterFieldModel*>& kept, const QString& reqKey) {
    QList<OrderStatusDef> statuses;
    for (const DynamicFilterFieldModel* field : kept) {
        if (field->meta.reqKey != reqKey) continue;
        if (field->options)
            for (const QJsonObject& option : *field->options) statuses.append(statusDefOf(option));
        break;
    }
    return statuses;
}

}  // namespace

OrderConfigResponseModel OrderConfigResponseModel::fromMap(const QJsonObject& json) {
    // When "data" is a list it is the field list itself, so the outer object is decoded.
    const QJsonValue data = json.value("data"_L1);
    return OrderConfigResponseModelMapper::fromJson(data.isObject() ? data.toObject() : json);
}

OrderConfigResponseModel OrderConfigResponseModelMapper::fromJson(const QJsonObject& json) {
    const JsonModelReader r(json, "OrderConfigResponseModel");
    OrderConfigResponseModel m;
    m.status = r.requireText("status"_L1);
    // "data" is optional; without it the configuration has a status and no fields.
    if (const auto data = r.optList("data"_L1))
        m.data = r.objects("data"_L1, *data, &DynamicFilterFieldModelMapper::fromJson);
    return m;
}

QJsonObject OrderConfigResponseModelMapper::toJson(const OrderConfigResponseModel& m) {
    QJsonArray data;
    for (const DynamicFilterFieldModel& field : m.data) data.append(DynamicFilterFieldModelMapper::toJson(field));
    return QJsonObject{{u"status"_s, m.status}, {u"data"_s, data}};
}

OrderConfigEntity toEntity(const OrderConfigResponseModel& model) {
    // Points into model.data, which outlives this function's use of it. A hidden field is not
    // added, so it supplies no statuses either.
    QList<const DynamicFilterFieldModel*> kept;
    QList<DynamicFilterField> orderFilters;
    QList<DynamicFilterField> subOrderFilters;
    for (const DynamicFilterFieldModel& field : model.data) {
        if (!field.isDisplayed) continue;
        kept.append(&field);
        (field.orderType == u"sub-order"_s ? subOrderFilters : orderFilters).append(toField(field));
    }
    // Moving the filter lists here cannot disturb statusesOf, which reads the model's own fields
    // through kept.
    return OrderConfigEntity(
        std::move(orderFilters), statusesOf(kept, u"filters[order_status]"_s), std::move(subOrderFilters),
        statusesOf(kept, u"filters[sub_order_status]"_s));
}
