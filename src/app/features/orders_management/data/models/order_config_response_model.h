#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "core/dynamic_form/models/dynamic_filter_model.h"
#include "features/orders_management/domain/entities/order_config_entity.h"

// The order configuration: the tenant's filter fields, among them the two status fields.
struct OrderConfigResponseModel {
    QString status;
    QList<DynamicFilterFieldModel> data;
    bool operator==(const OrderConfigResponseModel&) const = default;

    // The configuration, or the one under "data" when "data" is an object.
    static OrderConfigResponseModel fromMap(const QJsonObject& json);
};

struct OrderConfigResponseModelMapper {
    static OrderConfigResponseModel fromJson(const QJsonObject& json);
    static QJsonObject toJson(const OrderConfigResponseModel& model);
};

// The displayed fields split by dataset, and the statuses of "filters[order_status]" and
// "filters[sub_order_status]".
OrderConfigEntity toEntity(const OrderConfigResponseModel& model);
