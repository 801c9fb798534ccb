/*
 * Completes the declared columns once, in the constructor, and answers from the result afterwards.
 * The constructor adds constraint text, marks secrets, works out whether the key is the row id and
 * from that which columns are required, then joins the select list. Lookups go by SQL name, and
 * the creation statement is assembled from the finished columns.
 */
#include "core/components/database/engine/table_descriptor.h"

#include <stdexcept>

namespace db {

TableDescriptor::TableDescriptor(QString name, QString rowName, QString companionName,
                                 std::vector<ColumnDescriptor> columns, QStringList primaryKey,
                                 std::vector<QStringList> uniqueKeys, QStringList secretColumns)
    : name_(std::move(name)),
      rowName_(std::move(rowName)),
      companionName_(std::move(companionName)),
      columns_(std::move(columns)),
      primaryKey_(std::move(primaryKey)),
      uniqueKeys_(std::move(uniqueKeys)) {
    for (auto& column : columns_) {
        // The check keeps other integers out of a boolean column. A column `paid` gets CHECK
        // ("paid" IN (0, 1)), placed after any constraint it already declares.
        if (column.kind == ColumnKind::Boolean) {
            const QString check = QStringLiteral("CHECK (") + column.quotedName() + QStringLiteral(" IN (0, 1))");
            column.constraint = column.constraint.isEmpty() ? check : column.constraint + QLatin1Char(' ') + check;
        }
        // The match is case-sensitive, so a declaration must spell the keyword in capitals.
        column.autoIncrement = column.constraint.contains(QStringLiteral("AUTOINCREMENT"));
        // Secret columns are listed by SQL name, not by field name.
        column.secret = secretColumns.contains(column.name);
        hasSecrets_ = hasSecrets_ || column.secret;
    }
    // The size test comes first, so front() is never called on an empty key. A single key name
    // that is not a column throws from column().
    const bool integerKey = primaryKey_.size() == 1 && column(primaryKey_.front()).kind == ColumnKind::Integer;
    hasRowidSlot_ = !integerKey;
    // A second pass, since it needs the finished key test. A column is required only when nothing
    // else can fill it: NULL, a default, AUTOINCREMENT or the row id.
    for (auto& column : columns_) {
        const bool rowid = integerKey && column.name == primaryKey_.front();
        column.required = !column.nullable && !column.defaultValue.exists() && !column.autoIncrement && !rowid;
    }
    QStringList list;
    for (const auto& column : columns_) list << quotedName() + QLatin1Char('.') + column.quotedName();
    selectList_ = list.join(QStringLiteral(", "));
}

int TableDescriptor::indexOf(const QString& name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const ColumnDescriptor& TableDescriptor::column(const QString& name) const {
    const int index = indexOf(name);
    if (index < 0) throw std::logic_error(("no column " + name + " in table " + name_).toStdString());
    return columns_[static_cast<std::size_t>(index)];
}

Col TableDescriptor::col(const QString& name) const {
    const auto& c = column(name);
    return Col(quotedName() + QLatin1Char('.') + c.quotedName(), c.kind);
}

QString TableDescriptor::createStatement() const {
    QStringList parts;
    bool autoIncrementKey = false;
    for (const auto& column : columns_) {
        parts << column.definition();
        autoIncrementKey = autoIncrementKey || column.autoIncrement;
    }
    auto quotedList = [](const QStringList& names) {
        QStringList quoted;
        for (const auto& name : names) quoted << quoteIdentifier(name);
        return quoted.join(QStringLiteral(", "));
    };
    // SQLite accepts AUTOINCREMENT only within a column's own PRIMARY KEY, so a table-level clause
    // would declare a second key and be rejected.
    if (!autoIncrementKey && !primaryKey_.isEmpty()) {
        parts << QStringLiteral("PRIMARY KEY (") + quotedList(primaryKey_) + QLatin1Char(')');
    }
    for (const auto& unique : uniqueKeys_) parts << QStringLiteral("UNIQUE (") + quotedList(unique) + QLatin1Char(')');
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quotedName() + QStringLiteral(" (") +
           parts.join(QStringLiteral(", ")) + QStringLiteral(");");
}


}  // namespace db
