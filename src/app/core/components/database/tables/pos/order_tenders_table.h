/*
 * Describes one payment part of an order, with a single column list shared by the row struct and
 * the companion. An order paid in two parts has two rows with the same order_id. The details of a
 * card payment are nullable, so a tender can be stored without them.
 */
#pragma once

#include "core/components/database/engine/table_macros.h"

namespace db {

// The payment parts (tenders) of an order.
#define VANTO_DB_ORDER_TENDERS_COLUMNS(X) \
    X(id, "id", Integer, NotNull, none(), "PRIMARY KEY AUTOINCREMENT") \
    X(orderId, "order_id", Integer, NotNull, none(), "REFERENCES orders (id)") \
    X(method, "method", Text, NotNull, none(), "") \
    X(amount, "amount", Real, NotNull, none(), "") \
    X(status, "status", Text, NotNull, none(), "") \
    X(transactionUuid, "transaction_uuid", Text, Nullable, none(), "") \
    X(approvalCode, "approval_code", Text, Nullable, none(), "") \
    X(cardScheme, "card_scheme", Text, Nullable, none(), "") \
    X(receiptData, "receipt_data", Text, Nullable, none(), "") \
    X(meta, "meta", Text, Nullable, none(), "") \
    X(createdAt, "created_at", DateTime, Nullable, none(), "")

struct OrderTender {
    VANTO_DB_ROW(OrderTender, VANTO_DB_ORDER_TENDERS_COLUMNS)
};

struct OrderTendersCompanion {
    VANTO_DB_COMPANION(OrderTendersCompanion, OrderTender, VANTO_DB_ORDER_TENDERS_COLUMNS)

    // The insert form: the required columns as arguments, every other slot absent.
    static OrderTendersCompanion insert(qint64 orderId, QString method, double amount, QString status) {
        // Unlike an order line, a tender cannot exist without its order, so orderId is required
        // here. The strings are taken by value and moved, which spares a copy when the caller
        // passes temporaries.
        OrderTendersCompanion values;
        values.orderId = orderId;
        values.method = std::move(method);
        values.amount = amount;
        values.status = std::move(status);
        return values;
    }
};

}  // namespace db
