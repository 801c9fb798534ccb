#pragma once

#include <QList>
#include <QString>
#include <utility>

#include "core/helpers/money.h"
#include "features/orders_delivery/domain/entities/delivery_order.h"

namespace delivery {

// Counts by English status text, in the order first met.
using StatusCounts = QList<std::pair<QString, qint64>>;

// The driver's order counts.
struct Statistics {
    StatusCounts allOrdersWithAction;
    StatusCounts allOrdersWithoutAction;
    StatusCounts allOrders;

    // Counted from the two lists: each order and each sub-order once (a copy listed again is
    // not counted again); a sub-order without an English status counts nowhere.
    static Statistics fromLists(const QList<BaseOrder>& withAction, const QList<BaseOrder>& withoutAction);
    bool operator==(const Statistics&) const = default;
    QString describe() const;
};

// The driver's cash position: cash to collect from the cash-on-delivery orders, the part already
// collected, and what the server carries besides.
struct WalletBalance {
    Money activeTotal;
    Money activeCollected;
    Money inactiveTotal;

    // The two active figures again from the listed cash-on-delivery orders that are not held
    // (each order once); the collected one from those complete. Sub-orders add nothing.
    WalletBalance recomputeFromLists(const QList<BaseOrder>& withAction, const QList<BaseOrder>& withoutAction) const;
    bool operator==(const WalletBalance&) const = default;
    QString describe() const;
};

// A status entry: {"en": status key, "ar": label, "type": "with_action" or another}.
using StatusEntry = QJsonObject;
// The first entry of every status list.
StatusEntry allStatusEntry();

// The answer of the active-orders request.
struct OrderResponseEntity {
    std::optional<Statistics> statistics;
    WalletBalance walletBalance;
    QList<BaseOrder> allOrdersWithoutAction;
    QList<BaseOrder> allOrdersWithAction;
    QList<StatusEntry> statuses;

    bool operator==(const OrderResponseEntity&) const = default;
    QString describe() const;
};

}  // namespace delivery
