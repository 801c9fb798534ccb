/*
 * Turns column descriptors into the SQL text of a CREATE TABLE column. definition puts the quoted
 * name, type and nullability first, then adds the default and the constraint only where the
 * descriptor has them.
 */
#include "core/components/database/engine/column.h"

namespace db {

QString quoteIdentifier(const QString& name) {
    QString escaped = name;
    // A quote inside a name is doubled, so a"b becomes "a""b" and can't end the identifier early.
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString ColumnDefault::sql() const {
    switch (form) {
    case Form::Literal:
        return literal;
    case Form::CurrentTime:
        // SQLite takes an expression as a default only in parentheses; strftime yields text, hence
        // the cast.
        return QStringLiteral("(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))");
    case Form::None:
        break;
    }
    return {};
}

QString ColumnDescriptor::quotedName() const { return quoteIdentifier(name); }

QString ColumnDescriptor::sqlType() const {
    switch (kind) {
    case ColumnKind::Text:
        return QStringLiteral("TEXT");
    case ColumnKind::Real:
        return QStringLiteral("REAL");
    case ColumnKind::Integer:
    case ColumnKind::Boolean:
    case ColumnKind::DateTime:
        break;
    }
    return QStringLiteral("INTEGER");
}

QString ColumnDescriptor::definition() const {
    QString sql = quotedName() + QLatin1Char(' ') + sqlType();
    sql += nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
    if (defaultValue.exists()) sql += QStringLiteral(" DEFAULT ") + defaultValue.sql();
    if (!constraint.isEmpty()) sql += QLatin1Char(' ') + constraint;
    return sql;
}

}  // namespace db
