#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "core/networking/bilingual_message.h"
#include "features/orders_management/data/models/order_item_model.h"
#include "features/orders_management/data/models/order_part_models.h"

class JsonModelReader;

// A sub-order on the wire: the part of a main order one location prepares and one driver moves.
struct SubOrderModel {
    int id = 0;  // "sub_order_id"
    QString status;
    BilingualMessage localizedStatus;
    QDateTime createdAt;
    QDateTime updatedAt;
    OrderLocationModel source;
    OrderLocationModel destination;
    QString orderType;
    QList<OrderItemModel> items;
    std::optional<QJsonObject> driver;
    std::optional<QString> pickupConfirmationLink;
    std::optional<QString> waybillFileName;
    std::optional<QString> waybillFileLink;
    std::optional<int> quantity;
    std::optional<QJsonObject> order;  // the parent, in full or embedded
    std::optional<QString> qrData;
    bool operator==(const SubOrderModel&) const = default;
    QString describe() const;  // leaves out one-time codes
};

// A main order on the wire.
struct MainOrderModel {
    int id = 0;  // "order_id"
    QString status;
    BilingualMessage localizedStatus;
    QDateTime createdAt;
    QDateTime updatedAt;
    QList<OrderItemModel> items;
    CustomerModel customer;
    OrderLocationModel responsibleLocation;
    OrderLocationModel pickupLocation;
    std::optional<QString> paymentMethod;
    BilingualMessage localizedPaymentMethod;
    BilingualMessage localizedShippingMethod;
    std::optional<QString> shippingMethod;
    std::optional<QString> totalPrice;
    std::optional<QString> subTotal;
    std::optional<QString> discount;
    std::optional<QString> tax;
    bool sendToPos = false;
    std::optional<QString> invoiceFileLink;
    DeliveryTimeSlotModel deliveryTimeSlot;
    QList<SubOrderModel> subOrders;
    QString orderType;
    std::optional<QString> referenceNumber;
    std::optional<int> otp;  // the customer's code: never in a text form
    std::optional<QString> invoiceFileName;
    std::optional<QString> qrData;
    std::optional<QJsonObject> currentStatusEntry;
    std::optional<QJsonObject> driver;
    bool operator==(const MainOrderModel&) const = default;
    QString describe() const;  // leaves out one-time codes
};

// The short form of a parent order inside a sub-order's "order".
struct EmbeddedOrderModel {
    std::optional<int> id;
    std::optional<QString> referenceNumber;
    std::optional<QString> status;
    std::optional<QString> paymentMethod;
    std::optional<BilingualMessage> localizedPaymentMethod;
    std::optional<QString> totalPrice;
    std::optional<int> quantity;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<OrderLocationModel> source;
    std::optional<OrderLocationModel> destination;
    std::optional<QString> orderType;
    bool operator==(const EmbeddedOrderModel&) const = default;
};

// A main order or a sub-order, told apart by "order_type" ("order", "sub_order").
using OrderBaseModel = std::variant<MainOrderModel, SubOrderModel>;

struct SubOrderModelMapper {
    static SubOrderModel fromJson(const QJsonObject& json);
    // The same, read by a reader already labelled with this model.
    static SubOrderModel read(const JsonModelReader& r);
    static QJsonObject toJson(const SubOrderModel& model);
};

struct MainOrderModelMapper {
    static MainOrderModel fromJson(const QJsonObject& json);
    // The same, read by a reader already labelled with this model.
    static MainOrderModel read(const JsonModelReader& r);
    static QJsonObject toJson(const MainOrderModel& model);
};

struct EmbeddedOrderModelMapper {
    static EmbeddedOrderModel fromJson(const QJsonObject& json);
    static QJsonObject toJson(const EmbeddedOrderModel& model);
};

struct OrderBaseModelMapper {
    // By "order_type": "order" a main order, "sub_order" a sub-order; anything else, or none,
    // raises JsonReadError "OrderBaseModel.order_type: …".
    static OrderBaseModel fromJson(const QJsonObject& json);
    static QJsonObject toJson(const OrderBaseModel& model);
};
