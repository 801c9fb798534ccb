/*
 * Defines the order_items table from the column list in its header, with id as key.
 */
#include "core/components/database/tables/pos/order_items_table.h"

namespace db {

VANTO_DB_DEFINE_TABLE(OrderItem, OrderItemsCompanion, "order_items", VANTO_DB_ORDER_ITEMS_COLUMNS, QStringList{QStringLiteral("id")}, std::vector<QStringList>{}, QStringList{})

}  // namespace db
