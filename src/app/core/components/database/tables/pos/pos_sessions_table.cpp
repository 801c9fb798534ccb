/*
 * Defines the pos_sessions table keyed by id and names its two credential columns for special
 * treatment.
 */
#include "core/components/database/tables/pos/pos_sessions_table.h"

namespace db {

VANTO_DB_DEFINE_TABLE(PosSession, PosSessionsCompanion, "pos_sessions", VANTO_DB_POS_SESSIONS_COLUMNS, QStringList{QStringLiteral("id")}, std::vector<QStringList>{}, QStringList{QStringLiteral("personal_access_token"), QStringLiteral("nearpay_jwt")})

}  // namespace db
