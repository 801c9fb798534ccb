#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <optional>

#include "core/components/database/tables/pos/order_items_table.h"
#include "core/components/database/tables/pos/order_tenders_table.h"
#include "core/components/database/tables/pos/orders_table.h"

namespace db {

// The value sets of the server's copy of an order that replaces a local one once the server accepted it.
struct OrderServerCopy {
    // The order under the server's id. A record without a uuid keeps the local order's uuid, so two such
    // copies never collide on the unique uuid.
    static OrdersCompanion order(const QJsonObject& record, qint64 serverId, const QString& localUuid,
                                 const QDateTime& now);
    // One line of the record's "order_items".
    static OrderItemsCompanion orderItem(const QJsonObject& element, qint64 serverOrderId, const QDateTime& now);
    // One tender of the record's "payments"; what the server leaves out comes from the local tender at the
    // same position, when there is one.
    static OrderTendersCompanion tender(const QJsonObject& payment, qint64 serverOrderId,
                                        const std::optional<OrderTender>& localAtPosition, const QDateTime& now);
};

}  // namespace db
