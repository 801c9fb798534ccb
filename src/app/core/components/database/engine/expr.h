#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/components/database/engine/column.h"
#include "core/components/database/engine/db_value.h"

namespace db {

// A piece of SQL with its bound values. Identifiers come only from descriptors; values are always bound.
struct Expr {
    QString sql;
    DbValues params;

    // Code-written SQL text with "?" placeholders; never build it from outside input.
    static Expr raw(QString sql, DbValues params = {}) { return Expr{std::move(sql), std::move(params)}; }
};

Expr operator&&(Expr left, Expr right);
Expr operator||(Expr left, Expr right);
Expr operator!(Expr inner);

// A column of a descriptor, used to build filters and orderings.
class Col {
public:
    Col(QString qualified, ColumnKind kind) : qualified_(std::move(qualified)), kind_(kind) {}

    const QString& sql() const { return qualified_; }
    ColumnKind kind() const { return kind_; }

    Expr eq(DbValue value) const { return compare(QStringLiteral("="), std::move(value)); }
    Expr ne(DbValue value) const { return compare(QStringLiteral("!="), std::move(value)); }
    Expr lt(DbValue value) const { return compare(QStringLiteral("<"), std::move(value)); }
    Expr le(DbValue value) const { return compare(QStringLiteral("<="), std::move(value)); }
    Expr gt(DbValue value) const { return compare(QStringLiteral(">"), std::move(value)); }
    Expr ge(DbValue value) const { return compare(QStringLiteral(">="), std::move(value)); }
    Expr isNull() const { return {qualified_ + QStringLiteral(" IS NULL"), {}}; }
    Expr isNotNull() const { return {qualified_ + QStringLiteral(" IS NOT NULL"), {}}; }
    // LIKE with '\' as the escape character; the caller escapes the pattern (see likeEscaped).
    Expr like(QString pattern) const;
    Expr in(DbValues values) const;

    // Typed value helpers: booleans as 1/0, date-times as whole seconds.
    static DbValue of(bool value) { return static_cast<qint64>(value ? 1 : 0); }
    static DbValue of(const QDateTime& value) { return dateTimeValue(value); }

private:
    Expr compare(const QString& op, DbValue value) const;
    QString qualified_;
    ColumnKind kind_;
};

// Escapes "%", "_" and "\" so the text matches itself inside a LIKE pattern with ESCAPE '\'.
QString likeEscaped(const QString& text);

struct OrderTerm {
    Col column;
    bool descending = false;
};

// What a typed select reads: an optional filter, ordering and limit.
struct SelectSpec {
    std::optional<Expr> where;
    std::vector<OrderTerm> orderBy;
    std::optional<qint64> limit;
    std::optional<qint64> offset;
};

}  // namespace db
