/*
 * Visits the fields of a row or the slots of a value set and pairs each with its descriptor column
 * through a running counter, so the visiting order must equal the column order. Small overload
 * sets then choose the conversion by the static type, and their optional overloads unwrap the
 * value or supply the form for nothing. A row field is either a value or nothing, while a slot can
 * also be absent, which keeps its column out of the bound values altogether. Masking applies to
 * the text and JSON forms only; binding and hashing work on the real values.
 */
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QStringList>
#include <concepts>
#include <vector>

#include "core/components/database/engine/db_value.h"
#include "core/components/database/engine/table_descriptor.h"
#include "core/components/database/engine/value.h"

// The generic parts of every row type and value set: text forms, JSON maps and column maps, all driven
// by the table's descriptor and the field order of the declaration. Rows are read by ResultCursor.
namespace db {

template <class T>
concept RowType = requires(const T& row) {
    { T::table() } -> std::same_as<const TableDescriptor&>;
    row.forEachField([](const auto&) {});
};

template <class T>
concept CompanionType = requires(const T& companion) {
    { T::table() } -> std::same_as<const TableDescriptor&>;
    companion.forEachSlot([](const auto&) {});
};

// Found from the member itself at compile time, so the code that touches `rowid` is discarded for
// value sets that lack the slot.
template <class T>
concept HasRowidSlot = requires(const T& companion) { companion.rowid; };

// The value of one column as bound: booleans as 1/0, date-times as whole seconds.
inline DbValue toDbValue(qint64 value) { return value; }
inline DbValue toDbValue(double value) { return value; }
inline DbValue toDbValue(const QString& value) { return value; }
inline DbValue toDbValue(bool value) { return static_cast<qint64>(value ? 1 : 0); }
inline DbValue toDbValue(const QDateTime& value) { return dateTimeValue(value); }
// An empty optional gives a default-constructed DbValue, the same one columnValues leaves in the
// entry of a null slot.
template <class T>
DbValue toDbValue(const std::optional<T>& value) {
    return value ? toDbValue(*value) : DbValue{};
}

// The text of one field in a text form.
inline QString valueText(qint64 value) { return QString::number(value); }
// The shortest digits that still parse back to the same double, so 0.1 prints as 0.1 and not as a
// long tail of digits.
inline QString valueText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }
inline QString valueText(const QString& value) { return value; }
inline QString valueText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString valueText(const QDateTime& value) { return value.toString(Qt::ISODateWithMs); }
template <class T>
QString valueText(const std::optional<T>& value) {
    return value ? valueText(*value) : QStringLiteral("null");
}

inline QJsonValue jsonValue(qint64 value) { return QJsonValue(value); }
inline QJsonValue jsonValue(double value) { return QJsonValue(value); }
inline QJsonValue jsonValue(const QString& value) { return QJsonValue(value); }
inline QJsonValue jsonValue(bool value) { return QJsonValue(value); }
// JSON keeps the milliseconds that binding drops: 1.5 seconds after the epoch becomes 1500 here.
inline QJsonValue jsonValue(const QDateTime& value) { return QJsonValue(value.toMSecsSinceEpoch()); }
template <class T>
QJsonValue jsonValue(const std::optional<T>& value) {
    return value ? jsonValue(*value) : QJsonValue(QJsonValue::Null);
}

inline const QString& maskedText() {
    static const QString masked = QStringLiteral("***");
    return masked;
}

template <class T>
bool isNullField(const T&) {
    return false;
}
// The more specialised overload, so it wins for optional fields; a plain field can never be null.
template <class T>
bool isNullField(const std::optional<T>& value) {
    return !value.has_value();
}

// "OutboxOp(id: 1, type: order, …)"; credentials masked.
template <RowType Row>
QString describeRow(const Row& row) {
    const auto& columns = Row::table().columns();
    QStringList parts;
    std::size_t i = 0;
    row.forEachField([&](const auto& field) {
        const auto& column = columns[i++];
        // A secret that holds nothing prints as null, so the mask appears only where a credential
        // is set.
        const QString text = column.secret && !isNullField(field) ? maskedText() : valueText(field);
        parts << column.field + QStringLiteral(": ") + text;
    });
    return Row::table().rowName() + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Field names as keys, date-times as milliseconds, absent values as null; credentials masked.
template <RowType Row>
QJsonObject rowToJson(const Row& row) {
    const auto& columns = Row::table().columns();
    QJsonObject json;
    std::size_t i = 0;
    row.forEachField([&](const auto& field) {
        const auto& column = columns[i++];
        // QJsonObject sorts its keys, so the declared order serves only to pair field and column
        // and does not show in the result.
        json.insert(column.field, column.secret && !isNullField(field) ? QJsonValue(maskedText()) : jsonValue(field));
    });
    return json;
}

// The old seed is mixed in by shifts, so the result depends on the order of the fields, not just
// on their values. The added constant moves a zero seed even when the value is zero.
inline void hashCombine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
inline std::size_t fieldHash(qint64 value) { return qHash(value); }
inline std::size_t fieldHash(double value) { return qHash(value); }
inline std::size_t fieldHash(const QString& value) { return qHash(value); }
inline std::size_t fieldHash(bool value) { return qHash(value); }
// Equal date-times are the same instant, so hashing the instant gives them the same hash whatever
// their time zones.
inline std::size_t fieldHash(const QDateTime& value) { return qHash(value.toMSecsSinceEpoch()); }
template <class T>
std::size_t fieldHash(const std::optional<T>& value) {
    // The added one keeps an empty optional, 0, apart from a value whose own hash is 0, which
    // becomes 1.
    return value ? fieldHash(*value) + 1 : 0;
}

template <RowType Row>
std::size_t hashRow(const Row& row) {
    // Starting from the table name sets apart rows of different tables with the same values. Every
    // field takes part, as in the row's equality, so equal rows hash alike.
    std::size_t seed = qHash(Row::table().name());
    row.forEachField([&](const auto& field) { hashCombine(seed, fieldHash(field)); });
    return seed;
}

// One present slot of a value set, ready to bind.
struct ColumnValue {
    // Points into the table's descriptor, not into the value set, so it stays valid after the
    // value set is gone.
    const ColumnDescriptor* column = nullptr;  // null for the `rowid` slot
    DbValue value;
    QString name() const { return column ? column->name : QStringLiteral("rowid"); }
};

enum class SlotState { Absent, Null, Present };

template <class T>
SlotState slotState(const Value<T>& slot) {
    return slot.isAbsent() ? SlotState::Absent : slot.isNull() ? SlotState::Null : SlotState::Present;
}

// The column map: one entry per present slot, in declared order (then `rowid`).
template <CompanionType Companion>
std::vector<ColumnValue> columnValues(const Companion& companion) {
    const auto& columns = Companion::table().columns();
    std::vector<ColumnValue> values;
    // One place more than the columns, for the `rowid` entry.
    values.reserve(columns.size() + 1);
    std::size_t i = 0;
    companion.forEachSlot([&](const auto& slot) {
        // The counter must advance before an absent slot returns. With slots a absent and b = 5, b
        // is then paired with column 1; otherwise it would be bound under a's name.
        const auto& column = columns[i++];
        if (!slot.isPresent()) return;
        auto& entry = values.emplace_back();
        entry.column = &column;
        // A null slot still gets an entry, with the default value, so a column set to NULL on
        // purpose differs from one left out.
        if (slot.hasValue()) entry.value = toDbValue(slot.value());
    });
    // forEachSlot visits only the declared columns, so `rowid` is added by hand; its column
    // pointer stays null and name() supplies the name.
    if constexpr (HasRowidSlot<Companion>) {
        if (companion.rowid.isPresent()) {
            auto& entry = values.emplace_back();
            if (companion.rowid.hasValue()) entry.value = companion.rowid.value();
        }
    }
    return values;
}

// One state per declared column, absent ones included, so position i matches columns()[i]. The
// `rowid` slot is not listed.
template <CompanionType Companion>
std::vector<SlotState> slotStates(const Companion& companion) {
    std::vector<SlotState> states;
    states.reserve(Companion::table().columns().size());
    companion.forEachSlot([&](const auto& slot) { states.push_back(slotState(slot)); });
    return states;
}

template <class T>
QString slotText(const Value<T>& slot, bool secret) {
    // Absent and null must be ruled out first, because value() dereferences an optional that is
    // empty in both states.
    if (slot.isAbsent()) return QStringLiteral("absent");
    if (slot.isNull()) return QStringLiteral("null");
    return secret ? maskedText() : valueText(slot.value());
}

// "OutboxOpsCompanion(id: absent, type: order, …)"; credentials masked.
template <CompanionType Companion>
QString describeCompanion(const Companion& companion) {
    const auto& table = Companion::table();
    QStringList parts;
    std::size_t i = 0;
    companion.forEachSlot([&](const auto& slot) {
        const auto& column = table.columns()[i++];
        parts << column.field + QStringLiteral(": ") + slotText(slot, column.secret);
    });
    if constexpr (HasRowidSlot<Companion>) parts << QStringLiteral("rowid: ") + slotText(companion.rowid, false);
    return table.companionName() + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// A row field copied into a slot: present, except an optional field that holds nothing.
template <class T>
void assignFromField(Value<T>& slot, const T& field) {
    slot = field;
}
template <class T>
void assignFromField(Value<T>& slot, const std::optional<T>& field) {
    // An empty field leaves the slot untouched, which is absent in the fresh value set of fromRow.
    // Assigning the optional itself would make the slot present with NULL.
    if (field) slot = *field;
}

}  // namespace db
