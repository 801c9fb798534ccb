#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

#include "core/components/database/engine/db_connection.h"

// Small pieces the data-access objects share: aliased select lists for joins and the secondary indexes
// the queries rely on.
namespace dao {

// "t"."c" AS "prefix.c" for every column of the table, for mapping one side of a join.
QString aliasedColumns(const db::TableDescriptor& table, const QString& prefix);

// A select with this filter.
inline db::SelectSpec where(db::Expr filter) {
    db::SelectSpec selection;
    selection.where = std::move(filter);
    return selection;
}

// The stored form of a time: whole seconds since the epoch.
inline db::DbValue seconds(const QDateTime& time) { return db::dateTimeValue(time); }

// The parts of an order reference "yyyyMMdd-CODE-sequence" held in a text column: the day and code with
// both "-" (the text up to the first "-" after the ninth character), and the sequence after them as an
// integer. Indexed (below) in this very form, so the day's highest sequence is one index read.
QString referenceDayAndCode(const QString& column);
QString referenceSequence(const QString& column);

// Secondary indexes that the schema does not declare and the point of sale's queries need (barcode
// lookup, bulk link rewrites, per-session and per-order reads, the day's reference sequence, server ids
// in the id map). Made at every opening of the file (and once more on first use), outside any
// transaction, with CREATE INDEX IF NOT EXISTS, so a file keeps the declared schema apart from them.
class SupportIndexes {
public:
    static const QStringList& statements();
    void ensure(db::DbConnection& c) const;

private:
    std::shared_ptr<std::atomic<bool>> done_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace dao
