/*
 * Defines the orders table from the column list in its header, keyed by id.
 */
#include "core/components/database/tables/pos/orders_table.h"

namespace db {

VANTO_DB_DEFINE_TABLE(Order, OrdersCompanion, "orders", VANTO_DB_ORDERS_COLUMNS, QStringList{QStringLiteral("id")}, std::vector<QStringList>{}, QStringList{})

}  // namespace db
