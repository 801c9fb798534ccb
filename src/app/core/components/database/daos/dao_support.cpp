/*
 * Holds SQL fragments and supporting indexes that data access classes share. Two expressions split
 * an order reference into its leading part and its number, and the index list uses the same two.
 * SQLite uses an index on an expression only for a query with the matching expression, so a change
 * to either one must reach queries and indexes together.
 */
#include "core/components/database/daos/dao_support.h"

namespace dao {

// Prefix "o" and column "id" give the alias "o.id", so columns of the same name from joined tables
// stay apart.
QString aliasedColumns(const db::TableDescriptor& table, const QString& prefix) {
    QStringList parts;
    for (const auto& column : table.columns()) {
        parts << table.quotedName() + QLatin1Char('.') + column.quotedName() + QStringLiteral(" AS ") +
                     db::quoteIdentifier(prefix + QLatin1Char('.') + column.name);
    }
    return parts.join(QStringLiteral(", "));
}

// For "12345678-AB-0042" the search from character 10 finds the dash at 3, so the first 9 + 3 = 12
// characters are kept: "12345678-AB-". With no second dash the first 9 remain.
QString referenceDayAndCode(const QString& column) {
    return QStringLiteral("substr(%1, 1, 9 + instr(substr(%1, 10), '-'))").arg(column);
}

// Starts just after that prefix: character 13 of the same example, "0042", cast to 42. As
// integers, 10 sorts after 9.
QString referenceSequence(const QString& column) {
    return QStringLiteral("CAST(substr(%1, 10 + instr(substr(%1, 10), '-')) AS INTEGER)").arg(column);
}

const QStringList& SupportIndexes::statements() {
    auto sequenceIndex = [](const char* name, const char* column) {
        const QString quoted = db::quoteIdentifier(QLatin1String(column));
        return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON orders (%2, %3)")
            .arg(QLatin1String(name), referenceDayAndCode(quoted), referenceSequence(quoted));
    };
    static const QStringList list{
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_items_barcode ON items (barcode)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_category_items_item_id ON category_items (item_id)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_orders_pos_session_id ON orders (pos_session_id)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_orders_created_at ON orders (created_at)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_order_items_order_id ON order_items (order_id)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_order_tenders_order_id ON order_tenders (order_id)"),
        // The day's highest reference sequence as a key range.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_orders_reference_number ON orders (reference_number)"),
        sequenceIndex("idx_orders_uuid_sequence", "uuid"),
        sequenceIndex("idx_orders_reference_sequence", "reference_number"),
        // The reconciliation's check that a server id is not already another local record's.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_id_map_backend_id ON id_map (entity_type, backend_id)"),
    };
    return list;
}

// Inside a transaction it does nothing and leaves the flag unset, so a later call does the work.
// The flag is set after the last statement; a repeated run is harmless because of IF NOT EXISTS.
void SupportIndexes::ensure(db::DbConnection& c) const {
    if (done_->load() || c.inTransaction()) return;
    for (const auto& statement : statements()) c.execute(statement);
    done_->store(true);
}

}  // namespace dao
