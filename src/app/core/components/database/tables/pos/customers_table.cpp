/*
 * Defines the customers table from its column list, with id as key column.
 */
#include "core/components/database/tables/pos/customers_table.h"

namespace db {

VANTO_DB_DEFINE_TABLE(Customer, CustomersCompanion, "customers", VANTO_DB_CUSTOMERS_COLUMNS, QStringList{QStringLiteral("id")}, std::vector<QStringList>{}, QStringList{})

}  // namespace db
