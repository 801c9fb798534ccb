/*
 * Builds SQL filter fragments whose values travel beside the text as "?" parameters. Each
 * combination keeps the parameters in the order of their placeholders, because binding goes by
 * position.
 */
#include "core/components/database/engine/expr.h"

namespace db {

namespace {
Expr join(Expr left, Expr right, const QString& op) {
    // Both sides are wrapped so their own operators cannot regroup: a OR b joined with c becomes
    // "(a OR b) AND (c)".
    Expr out{QLatin1Char('(') + left.sql + QStringLiteral(") ") + op + QStringLiteral(" (") + right.sql +
                 QLatin1Char(')'),
             std::move(left.params)};
    out.params.insert(out.params.end(), right.params.begin(), right.params.end());
    return out;
}
}  // namespace

Expr operator&&(Expr left, Expr right) { return join(std::move(left), std::move(right), QStringLiteral("AND")); }
Expr operator||(Expr left, Expr right) { return join(std::move(left), std::move(right), QStringLiteral("OR")); }
Expr operator!(Expr inner) { return {QStringLiteral("NOT (") + inner.sql + QLatin1Char(')'), std::move(inner.params)}; }

Expr Col::compare(const QString& op, DbValue value) const {
    // A NULL value makes the comparison NULL, which matches no row; isNull() builds the test for
    // that.
    return {qualified_ + QLatin1Char(' ') + op + QStringLiteral(" ?"), {std::move(value)}};
}

Expr Col::like(QString pattern) const {
    return {qualified_ + QStringLiteral(" LIKE ? ESCAPE '\\'"), {std::move(pattern)}};
}

Expr Col::in(DbValues values) const {
    // An empty list matches no row: the constant 0 is false and needs no parameter.
    if (values.empty()) return {QStringLiteral("0"), {}};
    QStringList marks;
    for (std::size_t i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
    return {qualified_ + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
            std::move(values)};
}

QString likeEscaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The backslash is escaped too, so "5%\" becomes "5\%\\".
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

}  // namespace db
