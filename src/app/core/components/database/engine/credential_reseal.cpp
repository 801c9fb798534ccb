/*
 * Finds credential values still stored as plain text and rewrites them sealed. All such values are
 * collected first, then updated by row id in one transaction, and the log is checkpointed once
 * that has committed. Without a usable key nothing is read or changed.
 */
#include "core/components/database/engine/credential_reseal.h"

namespace db {

namespace {

// The two pointers refer to the caller's descriptors, which must outlive the list.
struct PlainValue {
    const TableDescriptor* table;
    const ColumnDescriptor* column;
    qint64 rowid;
    QString value;
};

bool exists(DbConnection& c, const TableDescriptor& table) {
    return !c.query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {table.name()}).empty();
}

std::vector<PlainValue> plainValues(DbConnection& c, const std::vector<const TableDescriptor*>& tables) {
    std::vector<PlainValue> found;
    for (const auto* table : tables) {
        // A described table may not be in the file yet, and selecting from it would fail.
        if (!table->hasSecrets() || !exists(c, *table)) continue;
        for (const auto& column : table->columns()) {
            if (!column.secret) continue;
            const QString sql = QStringLiteral("SELECT rowid AS r, %1 AS v FROM %2 WHERE %1 IS NOT NULL")
                                    .arg(column.quotedName(), table->quotedName());
            for (const auto& row : c.query(sql)) {
                const auto value = row.text(QStringLiteral("v"));
                // Values already sealed are skipped, so a second run finds nothing to do.
                if (!value || CredentialCipher::isSealed(*value)) continue;
                found.push_back({table, &column, *row.integer(QStringLiteral("r")), *value});
            }
        }
    }
    return found;
}

}  // namespace

void sealPlainCredentials(DbConnection& c, const std::vector<const TableDescriptor*>& tables) {
    const CredentialCipher* cipher = c.cipher();
    if (!cipher || !cipher->hasKey()) return;
    // Reading is finished before the first update, so no row is visited while its table is
    // changing.
    const auto plain = plainValues(c, tables);
    if (plain.empty()) return;
    // Freed cell space is zeroed while the values are rewritten, so the old text leaves the pages as well.
    const auto setting = c.query(QStringLiteral("PRAGMA secure_delete"));
    // The old setting is put back on success and on failure alike; a connection that had 2 gets 2
    // again, not merely on or off.
    const qint64 secureDelete = setting.empty() ? 0 : setting.front().integer(QStringLiteral("secure_delete")).value_or(0);
    c.execute(QStringLiteral("PRAGMA secure_delete = 1"));
    try {
        c.transaction([&](DbConnection& t) {
            for (const auto& entry : plain) {
                t.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                              .arg(entry.table->quotedName(), entry.column->quotedName()),
                          {cipher->seal(entry.value, entry.column->name), entry.rowid});
            }
        });
    } catch (...) {
        c.execute(QStringLiteral("PRAGMA secure_delete = %1").arg(secureDelete));
        throw;
    }
    c.execute(QStringLiteral("PRAGMA secure_delete = %1").arg(secureDelete));
    // Has to follow the commit, since SQLite refuses a checkpoint inside an open write
    // transaction.
    c.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

}  // namespace db
