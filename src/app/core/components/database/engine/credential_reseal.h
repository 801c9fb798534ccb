#pragma once

#include <vector>

#include "core/components/database/engine/db_connection.h"

namespace db {

// Seals the plain values that a file written before the credential columns were encrypted still holds,
// then checkpoints the write-ahead log into the file and empties it, so no page and no log frame keeps a
// plain value. Runs once per opening, before the first call; a file without plain values is not written.
void sealPlainCredentials(DbConnection& connection, const std::vector<const TableDescriptor*>& tables);

}  // namespace db
