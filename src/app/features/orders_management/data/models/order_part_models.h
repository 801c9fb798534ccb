#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "core/networking/bilingual_message.h"

class JsonModelReader;

// The parts of an order on the wire: its customer, a location, the delivery time slot.

struct CustomerModel {
    int id = 0;
    QString fullName;
    std::optional<QString> phoneNumber;
    std::optional<QString> address;
    bool operator==(const CustomerModel&) const = default;
};

struct OrderLocationModel {
    BilingualMessage name;
    std::optional<int> id;
    std::optional<QString> code;
    bool operator==(const OrderLocationModel&) const = default;
};

struct DeliveryTimeSlotModel {
    std::optional<int> id;
    std::optional<QString> start;
    std::optional<QString> end;
    std::optional<QString> display;
    bool operator==(const DeliveryTimeSlotModel&) const = default;
};

struct CustomerModelMapper {
    static CustomerModel fromJson(const QJsonObject& json);
    // The same, read by a reader already labelled with this model.
    static CustomerModel read(const JsonModelReader& r);
    static QJsonObject toJson(const CustomerModel& model);
};

struct OrderLocationModelMapper {
    static OrderLocationModel fromJson(const QJsonObject& json);
    // The same, read by a reader already labelled with this model.
    static OrderLocationModel read(const JsonModelReader& r);
    static QJsonObject toJson(const OrderLocationModel& model);
};

struct DeliveryTimeSlotModelMapper {
    static DeliveryTimeSlotModel fromJson(const QJsonObject& json);
    // The same, read by a reader already labelled with this model.
    static DeliveryTimeSlotModel read(const JsonModelReader& r);
    static QJsonObject toJson(const DeliveryTimeSlotModel& model);
};
