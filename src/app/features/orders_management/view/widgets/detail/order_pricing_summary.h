#pragma once

#include <QList>
#include <QString>

#include "features/orders_management/domain/entities/order_entity.h"

// The figures of the financial summary. With line pricing (any item with its row total) each
// is the exact sum of the items, rounded once to two decimals; otherwise the order's texts as
// sent ("—" when absent). The tax label carries the first item's percentage, else none.
struct OrderPricingSummary {
    QString subTotal;
    QString discount;
    QString tax;
    QString total;
    QString taxLabel;  // "Tax (15%)", or "Tax" without a percentage
    bool operator==(const OrderPricingSummary&) const = default;

    static OrderPricingSummary of(bool arabic, const MainOrderDetails& details, const QList<OrderItemEntity>& items);
    // 15 for 15.0, 12.5 as it is; none for a non-finite value.
    static std::optional<QString> percentText(double percent);
};
