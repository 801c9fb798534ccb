#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace db {

// How a column is declared and stored.
enum class ColumnKind { Integer, Text, Real, Boolean, DateTime };
enum class Nullability { NotNull, Nullable };

// A column default: none, an SQL literal ('pending', 0, '[]'), or the insert time in whole seconds.
struct ColumnDefault {
    enum class Form { None, Literal, CurrentTime };
    Form form = Form::None;
    QString literal;

    static ColumnDefault none() { return {}; }
    static ColumnDefault literalSql(QString sql) { return {Form::Literal, std::move(sql)}; }
    static ColumnDefault text(const char* value) {
        return literalSql(QLatin1Char('\'') + QString::fromUtf8(value).replace(QLatin1Char('\''), QStringLiteral("''")) +
                          QLatin1Char('\''));
    }
    static ColumnDefault integer(qint64 value) { return literalSql(QString::number(value)); }
    static ColumnDefault boolean(bool value) { return literalSql(value ? QStringLiteral("1") : QStringLiteral("0")); }
    static ColumnDefault now() { return {Form::CurrentTime, {}}; }

    bool exists() const { return form != Form::None; }
    // The text after DEFAULT in a column definition.
    QString sql() const;
};

// One column of a table: SQL name, row field name, kind, nullability, default and constraint text.
struct ColumnDescriptor {
    QString name;
    QString field;
    ColumnKind kind = ColumnKind::Text;
    bool nullable = false;
    ColumnDefault defaultValue;
    QString constraint;
    bool secret = false;  // a credential: stored encrypted, masked in text forms
    bool autoIncrement = false;
    bool required = false;  // must be present on insert

    QString quotedName() const;
    QString sqlType() const;
    // The definition inside CREATE TABLE: "name" TYPE NOT NULL DEFAULT … constraint.
    QString definition() const;
};

// The C++ types of a kind: what a slot holds, and what a row field holds.
template <ColumnKind K>
struct KindTraits;
template <>
struct KindTraits<ColumnKind::Integer> { using Type = qint64; };
template <>
struct KindTraits<ColumnKind::Text> { using Type = QString; };
template <>
struct KindTraits<ColumnKind::Real> { using Type = double; };
template <>
struct KindTraits<ColumnKind::Boolean> { using Type = bool; };
template <>
struct KindTraits<ColumnKind::DateTime> { using Type = QDateTime; };

template <ColumnKind K>
using ValueType = typename KindTraits<K>::Type;
template <ColumnKind K, Nullability N>
using FieldType = std::conditional_t<N == Nullability::Nullable, std::optional<ValueType<K>>, ValueType<K>>;

// Double-quotes an identifier that comes from a descriptor.
QString quoteIdentifier(const QString& name);

}  // namespace db
