#pragma once

#include <QJsonObject>
#include <QString>

#include "core/components/database/engine/row_codec.h"

// A table is declared once, as a list of columns:
//   X(field, "sql_name", Kind, Nullability, default, "constraint")
// From that list the row type, the value set and the descriptor are generated, so the three always agree.

#define VANTO_DB_ROW_FIELD(field, sql, kind, null, def, constraint) \
    ::db::FieldType<::db::ColumnKind::kind, ::db::Nullability::null> field{};
#define VANTO_DB_SLOT_FIELD(field, sql, kind, null, def, constraint) \
    ::db::Value<::db::ValueType<::db::ColumnKind::kind>> field{};
#define VANTO_DB_VISIT(field, ...) visit(field);
#define VANTO_DB_FROM_ROW(field, ...) ::db::assignFromField(companion.field, row.field);
#define VANTO_DB_COLUMN_DESCRIPTOR(field, sql, kind, null, def, constraint)                                    \
    ::db::ColumnDescriptor{QStringLiteral(sql),                                                                \
                           QStringLiteral(#field),                                                             \
                           ::db::ColumnKind::kind,                                                             \
                           ::db::Nullability::null == ::db::Nullability::Nullable,                             \
                           ::db::ColumnDefault::def,                                                           \
                           QStringLiteral(constraint)},

// The members of a row type: one field per column, value equality, hash, text form and JSON map.
#define VANTO_DB_ROW(Row, COLUMNS)                                    \
    COLUMNS(VANTO_DB_ROW_FIELD)                                       \
    static const ::db::TableDescriptor& table();                      \
    template <class V>                                                \
    void forEachField(V&& visit) {                                    \
        COLUMNS(VANTO_DB_VISIT)                                       \
    }                                                                 \
    template <class V>                                                \
    void forEachField(V&& visit) const {                              \
        COLUMNS(VANTO_DB_VISIT)                                       \
    }                                                                 \
    bool operator==(const Row&) const = default;                      \
    std::size_t hash() const { return ::db::hashRow(*this); }         \
    QString describe() const { return ::db::describeRow(*this); }     \
    QJsonObject toJson() const { return ::db::rowToJson(*this); }

// The members of a value set: one three-state slot per column and its text form.
#define VANTO_DB_COMPANION(Companion, Row, COLUMNS)                                  \
    COLUMNS(VANTO_DB_SLOT_FIELD)                                                     \
    using RowType = Row;                                                             \
    static const ::db::TableDescriptor& table() { return Row::table(); }             \
    template <class V>                                                               \
    void forEachSlot(V&& visit) {                                                    \
        COLUMNS(VANTO_DB_VISIT)                                                      \
    }                                                                                \
    template <class V>                                                               \
    void forEachSlot(V&& visit) const {                                              \
        COLUMNS(VANTO_DB_VISIT)                                                      \
    }                                                                                \
    /* A row used as a value set: every field present, optional fields that hold nothing absent. */ \
    static Companion fromRow(const Row& row) {                                       \
        Companion companion;                                                         \
        COLUMNS(VANTO_DB_FROM_ROW)                                                   \
        return companion;                                                            \
    }                                                                                \
    bool operator==(const Companion&) const = default;                               \
    QString describe() const { return ::db::describeCompanion(*this); }

// The extra slot of a table whose key is not SQLite's row id; the system never fills it.
#define VANTO_DB_ROWID_SLOT ::db::Value<qint64> rowid{};

// Defines Row::table(): the descriptor built from the column list. The trailing arguments are the
// primary key, the unique keys and the credential columns. The descriptor is never destroyed: the
// database thread may still be opening its file while the process ends and runs its destructors.
#define VANTO_DB_DEFINE_TABLE(Row, Companion, sqlName, COLUMNS, ...)                                          \
    const ::db::TableDescriptor& Row::table() {                                                               \
        static const ::db::TableDescriptor& descriptor = *new ::db::TableDescriptor(                          \
            QStringLiteral(sqlName), QStringLiteral(#Row), QStringLiteral(#Companion),                        \
            std::vector<::db::ColumnDescriptor>{COLUMNS(VANTO_DB_COLUMN_DESCRIPTOR)}, __VA_ARGS__);           \
        return descriptor;                                                                                    \
    }
