/*
 * Expands the column list of the header into the definition of the "user" table.
 */
#include "core/components/database/tables/user_table.h"

namespace db {

VANTO_DB_DEFINE_TABLE(UserData, UserCompanion, "user", VANTO_DB_USER_COLUMNS, QStringList{QStringLiteral("id")}, std::vector<QStringList>{}, QStringList{})

}  // namespace db
