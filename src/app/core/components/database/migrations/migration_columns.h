#pragma once

#include <QSet>
#include <QString>
#include <vector>

#include "core/components/database/engine/db_connection.h"
#include "core/components/database/engine/table_descriptor.h"

// What the upgrade steps share: the column-adding operations and the raw reads of old rows. Every
// table and column name comes from a descriptor or a constant of the steps, and is quoted.
namespace migration_columns {

// The column names of a table ("PRAGMA table_info"); empty for a table that does not exist.
QSet<QString> columnNames(db::DbConnection& c, const QString& table);
bool tableExists(db::DbConnection& c, const QString& table);

// ALTER TABLE … ADD COLUMN with the column's version-29 definition.
void addColumn(db::DbConnection& c, const db::TableDescriptor& table, const QString& column);
// The version-29 column, unless the table already has a column of that name.
void addColumnIfMissing(db::DbConnection& c, const db::TableDescriptor& table, const QString& column);
// A plain TEXT column, unless present.
void addTextColumnIfMissing(db::DbConnection& c, const QString& table, const QString& column);
// A plain TEXT column, unless present or the table has the alternate column instead.
void addTextColumnUnlessAlternate(db::DbConnection& c, const QString& table, const QString& column,
                                  const QString& alternate);
// A column of the given type text, unless present.
void addColumnIfNotExists(db::DbConnection& c, const QString& table, const QString& column, const QString& type);

// The rows of a select, or none when the select fails (a missing table or column).
std::vector<db::ResultRow> rowsOrNone(db::DbConnection& c, const QString& sql);

// A result row's value by column; a column the row does not have reads as NULL.
db::DbValue valueOf(const db::ResultRow& row, const QString& column);
// Required values: a NULL (or missing column) fails the step with a message naming the column.
QString requiredText(const db::ResultRow& row, const QString& column);
qint64 requiredInteger(const db::ResultRow& row, const QString& column);
// A boolean stored as an integer: true exactly when it is 1 (NULL counts as 0).
bool flag(const db::ResultRow& row, const QString& column);

}  // namespace migration_columns
