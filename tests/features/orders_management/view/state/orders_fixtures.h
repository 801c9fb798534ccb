/*
 * Builds the orders, pagination data and loaded lists that the state tests feed in, and reads ids
 * and totals back out for comparison. Times count from one fixed start, so a larger minute means a
 * newer copy.
 */
#pragma once

#include <QDateTime>
#include <memory>
#include <optional>

#include "features/orders_management/view/state/orders_state.h"

// Small orders and lists for the state tests.
namespace orders_fixtures {

// Minutes after 09:00 UTC on a fixed day: at(5) is 09:05.
inline QDateTime at(int minute) { return QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC).addSecs(minute * 60); }

inline OrderPtr order(int id, const QString& status, OrderType type = OrderType::order, int minute = 0,
                      std::optional<QString> shipping = std::nullopt, bool full = false) {
    auto entity = std::make_shared<OrderEntity>();
    entity->id = id;
    entity->type = type;
    entity->status = status;
    entity->updatedAt = at(minute);
    entity->createdAt = at(0);
    entity->isFull = full;
    // The details must match the type. A sub-order takes no shipping method here, so a value
    // passed for it is dropped.
    if (type == OrderType::order) {
        MainOrderDetails details;
        details.shippingMethod = shipping;
        entity->details = details;
    } else {
        entity->details = SubOrderDetails{};
    }
    return entity;
}
inline OrderPtr sub(int id, const QString& status, int minute = 0) { return order(id, status, OrderType::subOrder, minute); }

inline OrderPaginationEntity meta(std::optional<int> ordersTotal, std::optional<int> subTotal = std::nullopt,
                                  std::optional<QString> ordersNext = std::nullopt,
                                  std::optional<QString> subNext = std::nullopt) {
    return OrderPaginationEntity::of(ordersNext, subNext, std::nullopt, std::nullopt, ordersTotal, subTotal);
}

inline OrderList loaded(QList<OrderPtr> items, OrderPaginationEntity m) { return OrderList::loaded(std::move(items), std::move(m)); }

inline QList<int> ids(const OrderList& list) {
    QList<int> out;
    for (const OrderPtr& o : list.itemsOrEmpty()) out.append(o->id);
    return out;
}
// Gives nullopt both for a list without meta and for meta without an orders total, so a test can't
// tell the two apart.
inline std::optional<int> ordersTotal(const OrderList& list) {
    const auto m = list.meta();
    return m ? m->ordersTotal : std::nullopt;
}
inline std::optional<int> subTotal(const OrderList& list) {
    const auto m = list.meta();
    return m ? m->subOrdersTotal : std::nullopt;
}

}  // namespace orders_fixtures
