/*
 * Builds the ALTER TABLE statements and the tolerant reads of old rows that the upgrade steps
 * share. The adding functions, except addColumn, look up the table's present columns first, so a
 * step can run on a table that already has the column. They differ in where the definition comes
 * from: a table descriptor or a type text of the caller. The row readers check that the row has
 * the column before they ask for its value, as old tables differ in their columns.
 */
#include "core/components/database/migrations/migration_columns.h"

namespace migration_columns {

namespace {

QString quoted(const QString& name) { return db::quoteIdentifier(name); }

// A name as an SQL text literal, for PRAGMA arguments.
QString literal(const QString& name) {
    // An embedded quote is doubled: o'clock becomes 'o''clock'.
    QString escaped = name;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// Only the names are quoted; type enters the statement as it is, so it must be SQL text fixed in
// the code.
void addRaw(db::DbConnection& c, const QString& table, const QString& column, const QString& type) {
    c.execute(QStringLiteral("ALTER TABLE ") + quoted(table) + QStringLiteral(" ADD COLUMN ") + quoted(column) +
              QLatin1Char(' ') + type);
}

}  // namespace

QSet<QString> columnNames(db::DbConnection& c, const QString& table) {
    QSet<QString> names;
    for (const auto& row : c.query(QStringLiteral("PRAGMA table_info(") + literal(table) + QLatin1Char(')'))) {
        if (const auto name = row.text(QStringLiteral("name"))) names.insert(*name);
    }
    return names;
}

bool tableExists(db::DbConnection& c, const QString& table) {
    return !c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?"), {table}).empty();
}

// Does not look first: SQLite refuses a column name the table already has, and that fails the
// step.
void addColumn(db::DbConnection& c, const db::TableDescriptor& table, const QString& column) {
    c.execute(QStringLiteral("ALTER TABLE ") + table.quotedName() + QStringLiteral(" ADD COLUMN ") +
              table.column(column).definition() + QLatin1Char(';'));
}

void addColumnIfMissing(db::DbConnection& c, const db::TableDescriptor& table, const QString& column) {
    if (!columnNames(c, table.name()).contains(column)) addColumn(c, table, column);
}

void addTextColumnIfMissing(db::DbConnection& c, const QString& table, const QString& column) {
    if (!columnNames(c, table).contains(column)) addRaw(c, table, column, QStringLiteral("TEXT"));
}

void addTextColumnUnlessAlternate(db::DbConnection& c, const QString& table, const QString& column,
                                  const QString& alternate) {
    const QSet<QString> names = columnNames(c, table);
    // With either name present nothing is added, so a later rename from column to alternate cannot
    // meet a name already taken.
    if (names.contains(alternate) || names.contains(column)) return;
    addRaw(c, table, column, QStringLiteral("TEXT"));
}

void addColumnIfNotExists(db::DbConnection& c, const QString& table, const QString& column, const QString& type) {
    if (!columnNames(c, table).contains(column)) addRaw(c, table, column, type);
}

// A DatabaseError becomes an empty result, so the caller cannot tell a failed select from one
// without rows.
std::vector<db::ResultRow> rowsOrNone(db::DbConnection& c, const QString& sql) {
    try {
        return c.query(sql);
    } catch (const db::DatabaseError&) {
        return {};
    }
}

db::DbValue valueOf(const db::ResultRow& row, const QString& column) {
    if (!row.names().contains(column)) return db::DbValue{};
    return row.value(column);
}

QString requiredText(const db::ResultRow& row, const QString& column) {
    if (row.names().contains(column)) {
        if (const auto text = row.text(column)) return *text;
    }
    throw db::DatabaseError(db::DatabaseError::Kind::InvalidData,
                            QStringLiteral("The required column %1 is NULL in an old row").arg(column));
}

qint64 requiredInteger(const db::ResultRow& row, const QString& column) {
    if (row.names().contains(column)) {
        if (const auto integer = row.integer(column)) return *integer;
    }
    throw db::DatabaseError(db::DatabaseError::Kind::InvalidData,
                            QStringLiteral("The required column %1 is NULL in an old row").arg(column));
}

bool flag(const db::ResultRow& row, const QString& column) {
    if (!row.names().contains(column)) return false;
    return row.integer(column).value_or(0) == 1;
}

}  // namespace migration_columns
