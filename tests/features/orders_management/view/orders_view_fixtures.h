/*
 * Builds order entities directly in memory, with no JSON or server involved. mainOrder() and
 * subOrder() each fill their own alternative of the details variant and add items from item().
 * They return shared pointers to changeable entities, so a test can adjust one part through
 * mainOf() or subOf() before showing the order.
 */
#pragma once

#include <QDateTime>
#include <memory>

#include "features/orders_management/domain/entities/order_entity.h"

// Orders for the presentation tests: main orders and sub-orders with the parts a screen shows.
namespace orders_view_fixtures {

// The month comes last because it has a default: local(5, 14, 5) is 5 March 2026, 14:05, in the
// machine's time zone.
inline QDateTime local(int day, int hour, int minute, int month = 3) { return QDateTime(QDate(2026, month, day), QTime(hour, minute)); }

inline OrderItemEntity item(int id, int quantity, QString type = QStringLiteral("Drinks")) {
    OrderItemEntity line;
    line.id = id;
    line.name = BilingualMessage{QStringLiteral("Item %1").arg(id), QStringLiteral("صنف %1").arg(id)};
    line.quantity = quantity;
    line.type = std::move(type);
    line.sku = QStringLiteral("SKU-%1").arg(id);
    // Price and total are fixed texts that do not follow the quantity, so tests should not add
    // them up.
    line.price = QStringLiteral("50.00");
    line.total = QStringLiteral("115");
    return line;
}

inline std::shared_ptr<OrderEntity> mainOrder(int id, const QString& status, QDateTime created = local(5, 14, 5)) {
    auto order = std::make_shared<OrderEntity>();
    order->id = id;
    order->type = OrderType::order;
    order->status = status;
    // Stays "Processing" whatever status is passed in; set it as well when a test shows the status
    // label.
    order->localizedStatus = BilingualMessage{QStringLiteral("Processing"), QStringLiteral("قيد التجهيز")};
    order->createdAt = created;
    MainOrderDetails details;
    details.customer.fullName = QStringLiteral("Sara Ali");
    details.customer.phoneNumber = QStringLiteral("+966500000001");
    details.customer.address = QStringLiteral("Olaya St, Riyadh");
    details.paymentMethod = QStringLiteral("Cash On Delivery");
    details.shippingMethod = QStringLiteral("Home Delivery");
    // The amounts agree with each other: 100 less 0 discount plus 15 tax gives 115.
    details.totalPrice = QStringLiteral("115.00");
    details.subTotal = QStringLiteral("100");
    details.discount = QStringLiteral("0");
    details.tax = QStringLiteral("15");
    details.deliveryTimeSlot.display = QStringLiteral("5 Mar, 4 - 6 PM");
    details.responsibleLocation.name = BilingualMessage{QStringLiteral("Riyadh Store"), QStringLiteral("متجر الرياض")};
    details.pickupLocation.name = BilingualMessage{QStringLiteral("Olaya Pickup"), QStringLiteral("استلام العليا")};
    order->details = details;
    // Three lines with quantities 3, 1 and 2, six pieces in all, each line of a different type.
    order->items = {item(1, 3), item(2, 1, QStringLiteral("Dairy")), item(3, 2, QStringLiteral("Bakery"))};
    return order;
}

inline std::shared_ptr<OrderEntity> subOrder(int id, const QString& status, std::optional<int> parentId = 9,
                                            QDateTime created = local(5, 14, 5)) {
    auto order = std::make_shared<OrderEntity>();
    order->id = id;
    order->type = OrderType::subOrder;
    order->status = status;
    order->createdAt = created;
    SubOrderDetails details;
    details.source.name = BilingualMessage{QStringLiteral("Riyadh Store"), QStringLiteral("متجر الرياض")};
    details.destination.name = BilingualMessage{QStringLiteral("Jeddah Hub"), QStringLiteral("مركز جدة")};
    // Passing std::nullopt gives a sub-order without a parent summary; the default names order 9.
    if (parentId) {
        ParentOrderSummary parent;
        parent.id = *parentId;
        details.parent = parent;
    }
    order->details = details;
    order->items = {item(4, 2)};
    return order;
}

// The reference points into the order and lives no longer than it. Asking for the wrong kind
// throws std::bad_variant_access, and the same holds for subOf().
inline MainOrderDetails& mainOf(const std::shared_ptr<OrderEntity>& order) { return std::get<MainOrderDetails>(order->details); }
inline SubOrderDetails& subOf(const std::shared_ptr<OrderEntity>& order) { return std::get<SubOrderDetails>(order->details); }

}  // namespace orders_view_fixtures
