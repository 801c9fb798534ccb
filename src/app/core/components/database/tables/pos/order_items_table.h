/*
 * Describes one order line through a single column list that feeds both the row struct and the
 * companion used for writing. Each entry gives the C++ field, the SQL column, its type,
 * nullability, default and extra constraint, so a column added to the list reaches both structs.
 * Writers start from insert and then fill whichever other slots they know.
 */
#pragma once

#include "core/components/database/engine/table_macros.h"

namespace db {

// The lines of an order.
#define VANTO_DB_ORDER_ITEMS_COLUMNS(X) \
    X(id, "id", Integer, NotNull, none(), "PRIMARY KEY AUTOINCREMENT") \
    X(orderId, "order_id", Integer, Nullable, none(), "REFERENCES orders (id)") \
    X(itemId, "item_id", Integer, Nullable, none(), "") \
    X(name, "name", Text, Nullable, none(), "") \
    X(price, "price", Real, Nullable, none(), "") \
    X(priceInclTax, "price_incl_tax", Real, Nullable, none(), "") \
    X(quantity, "quantity", Integer, NotNull, none(), "") \
    X(taxPercent, "tax_percent", Real, Nullable, none(), "") \
    X(taxAmount, "tax_amount", Real, Nullable, none(), "") \
    X(subtotal, "subtotal", Real, Nullable, none(), "") \
    X(discountAmount, "discount_amount", Real, Nullable, none(), "") \
    X(taxableAmount, "taxable_amount", Real, Nullable, none(), "") \
    X(rowTotal, "row_total", Real, Nullable, none(), "") \
    X(rowTotalInclTax, "row_total_incl_tax", Real, Nullable, none(), "") \
    X(standardCode, "standard_code", Text, Nullable, none(), "") \
    X(parentId, "parent_id", Text, Nullable, none(), "") \
    X(itemSnapshot, "item_snapshot", Text, Nullable, none(), "") \
    X(status, "status", Real, Nullable, none(), "") \
    X(createdAt, "created_at", DateTime, Nullable, none(), "") \
    X(updatedAt, "updated_at", DateTime, Nullable, none(), "")

struct OrderItem {
    VANTO_DB_ROW(OrderItem, VANTO_DB_ORDER_ITEMS_COLUMNS)
};

struct OrderItemsCompanion {
    VANTO_DB_COMPANION(OrderItemsCompanion, OrderItem, VANTO_DB_ORDER_ITEMS_COLUMNS)

    // The insert form: the required columns as arguments, every other slot absent.
    static OrderItemsCompanion insert(qint64 quantity) {
        // quantity is the sole argument because it is the one NOT NULL column without a default or
        // a generated value. orderId is nullable, so nothing here forces it: the caller must set
        // it to tie the line to its order.
        OrderItemsCompanion values;
        values.quantity = quantity;
        return values;
    }
};

}  // namespace db
