#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <variant>

#include "core/constant/order_status.h"
#include "core/networking/bilingual_message.h"
#include "features/orders_management/domain/entities/order_item_entity.h"

enum class OrderType { order, subOrder };

struct OrderLocationEntity {
    std::optional<int> id;
    BilingualMessage name;
};

struct CustomerEntity {
    int id = 0;
    QString fullName;
    std::optional<QString> phoneNumber;
    std::optional<QString> address;
};

struct DeliveryTimeSlotEntity {
    std::optional<int> id;
    std::optional<QString> end;
    std::optional<QString> display;
};

// When the order entered its current status.
struct StatusEntry {
    std::optional<QDateTime> changedAt;
    // None for no map; a "changed_at" that is no ISO 8601 date-time gives no time.
    static std::optional<StatusEntry> fromMap(const std::optional<QJsonObject>& map);
};

struct OrderEntity;
// Orders are shared and compared by identity: two are equal only when they are one instance.
using OrderPtr = std::shared_ptr<const OrderEntity>;

// What a sub-order shows of its parent.
struct ParentOrderSummary {
    int id = 0;
    std::optional<QString> status;
    std::optional<QString> paymentMethod;
    std::optional<int> quantity;  // pieces
    std::optional<QDateTime> createdAt;
    std::optional<OrderLocationEntity> source;
};

struct MainOrderDetails {
    CustomerEntity customer;
    QString paymentMethod;  // "" when absent
    BilingualMessage localizedPaymentMethod;
    std::optional<QString> shippingMethod;
    BilingualMessage localizedShippingMethod;
    QString totalPrice;  // "0.00" when absent
    std::optional<QString> subTotal;
    std::optional<QString> discount;
    std::optional<QString> tax;
    OrderLocationEntity responsibleLocation;
    OrderLocationEntity pickupLocation;
    DeliveryTimeSlotEntity deliveryTimeSlot;
    QList<OrderPtr> subOrders;
    std::optional<QString> invoiceFileLink;
    std::optional<QJsonObject> driver;
};

struct SubOrderDetails {
    OrderLocationEntity source;       // the location that prepares it
    OrderLocationEntity destination;  // the location that receives it
    std::optional<QJsonObject> driver;
    std::optional<ParentOrderSummary> parent;
    OrderPtr parentOrder;  // the parent in full, when the sub-order carried it
    std::optional<QString> waybillFileLink;

    // A driver whose "name" is a non-empty text, or a {"en", "ar"} map with either text set.
    bool isDriverAssigned() const;
};

using OrderDetails = std::variant<MainOrderDetails, SubOrderDetails>;

// One main order or sub-order, immutable once built.
struct OrderEntity {
    int id = 0;
    OrderType type = OrderType::order;
    std::optional<QString> qrData;
    QString status;  // wire status
    BilingualMessage localizedStatus;
    QDateTime createdAt;
    QDateTime updatedAt;  // tells an older copy from a newer one
    QList<OrderItemEntity> items;
    OrderDetails details;
    std::optional<StatusEntry> currentStatusEntry;  // main orders only
    bool isFull = false;  // built from a complete payload, not a list page

    OrderStatus wireStatus() const { return OrderStatus::fromWire(status); }
    const MainOrderDetails* mainDetails() const { return std::get_if<MainOrderDetails>(&details); }
    const SubOrderDetails* subDetails() const { return std::get_if<SubOrderDetails>(&details); }
    // A main order delivered on site; false for sub-orders.
    bool isOnSiteDel() const;
    QString describe() const;
};

// An order in full as a result value (a result cannot hold the pointer itself on this toolchain).
struct OrderDetailEntity {
    OrderPtr order;
};
