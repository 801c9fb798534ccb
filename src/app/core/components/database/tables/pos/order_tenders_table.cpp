/*
 * Defines the order_tenders table from the column list in its header, keyed by id.
 */
#include "core/components/database/tables/pos/order_tenders_table.h"

namespace db {

VANTO_DB_DEFINE_TABLE(OrderTender, OrderTendersCompanion, "order_tenders", VANTO_DB_ORDER_TENDERS_COLUMNS, QStringList{QStringLiteral("id")}, std::vector<QStringList>{}, QStringList{})

}  // namespace db
