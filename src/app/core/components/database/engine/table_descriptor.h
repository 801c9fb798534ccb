#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/components/database/engine/column.h"
#include "core/components/database/engine/expr.h"

namespace db {

// What a table is: SQL name, columns in declared order, primary key and unique keys. The creation
// statement, validation, row mapping and the text forms all follow from it.
class TableDescriptor {
public:
    TableDescriptor(QString name, QString rowName, QString companionName, std::vector<ColumnDescriptor> columns,
                    QStringList primaryKey, std::vector<QStringList> uniqueKeys = {}, QStringList secretColumns = {});

    const QString& name() const { return name_; }
    QString quotedName() const { return quoteIdentifier(name_); }
    const QString& rowName() const { return rowName_; }
    const QString& companionName() const { return companionName_; }
    const std::vector<ColumnDescriptor>& columns() const { return columns_; }
    const QStringList& primaryKey() const { return primaryKey_; }
    const std::vector<QStringList>& uniqueKeys() const { return uniqueKeys_; }
    // The key is not SQLite's row id, so value sets carry an extra `rowid` slot.
    bool hasRowidSlot() const { return hasRowidSlot_; }
    bool hasSecrets() const { return hasSecrets_; }

    // The column of that SQL name; throws std::logic_error for a name the table does not have.
    const ColumnDescriptor& column(const QString& name) const;
    int indexOf(const QString& name) const;
    // A column reference for filters and ordering, quoted and table-qualified.
    Col col(const QString& name) const;

    // CREATE TABLE IF NOT EXISTS "name" (definitions, PRIMARY KEY (…), UNIQUE (…));
    QString createStatement() const;
    // The quoted column list for SELECT, each as "table"."column".
    // "t"."a", "t"."b", … for every column, made once.
    const QString& selectList() const { return selectList_; }

    bool operator==(const TableDescriptor& other) const { return this == &other || name_ == other.name_; }

private:
    QString name_;
    QString rowName_;
    QString companionName_;
    std::vector<ColumnDescriptor> columns_;
    QStringList primaryKey_;
    QString selectList_;
    std::vector<QStringList> uniqueKeys_;
    bool hasRowidSlot_ = false;
    bool hasSecrets_ = false;
};

}  // namespace db
