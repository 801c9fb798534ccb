/*
 * Defines the tenant table from its header's column list, keyed by tenant_id.
 */
#include "core/components/database/tables/tenants_table.h"

namespace db {

VANTO_DB_DEFINE_TABLE(TenantData, TenantCompanion, "tenant", VANTO_DB_TENANT_COLUMNS, QStringList{QStringLiteral("tenant_id")}, std::vector<QStringList>{}, QStringList{})

}  // namespace db
