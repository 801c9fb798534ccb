#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "core/components/database/engine/credential_cipher.h"
#include "core/components/database/engine/database_error.h"
#include "core/components/database/engine/db_value.h"
#include "core/components/database/engine/row_codec.h"
#include "core/components/database/engine/statement_row.h"
#include "core/components/database/engine/table_descriptor.h"

namespace db {

// The error of a read that names a result column the statement does not have.
inline DatabaseError noResultColumn(const QString& name) {
    return DatabaseError(DatabaseError::Kind::Sqlite, QStringLiteral("No result column %1").arg(name));
}

// The local date-times of the last stored seconds a cursor read, so the lines of one order (which share
// their times) convert once. A cursor's own, so it never outlives its query.
class DateTimeMemo {
public:
    QDateTime fromSeconds(qint64 seconds) {
        for (const auto& slot : slots_) {
            if (slot.valid && slot.seconds == seconds) return slot.value;
        }
        auto& slot = slots_[next_];
        next_ = (next_ + 1) % kSlots;
        slot = {true, seconds, dateTimeFromSeconds(seconds)};
        return slot.value;
    }

private:
    static constexpr std::size_t kSlots = 2;
    struct Slot {
        bool valid = false;
        qint64 seconds = 0;
        QDateTime value;
    };
    std::array<Slot, kSlots> slots_{};
    std::size_t next_ = 0;
};

// The current result row of a code-written select, read one of two ways: as a row type through its
// table's descriptor (each column by its SQL name, or prefix + "." + name in a join), or as single
// values by result-column name. Column positions are found once per statement, not once per row.
class ResultCursor {
public:
    ResultCursor(StatementRow row, const CredentialCipher* cipher) : row_(row), cipher_(cipher) {}

    template <RowType Row>
    Row row(const QString& prefix = {}) const;

    DbValue value(const QString& name) const { return row_.value(indexOf(name)); }
    bool isNull(const QString& name) const { return row_.getColumn(indexOf(name)).isNull(); }
    std::optional<qint64> integer(const QString& name) const { return integerOf(value(name)); }
    std::optional<double> real(const QString& name) const { return realOf(value(name)); }
    std::optional<QString> text(const QString& name) const { return textOf(value(name)); }

    int columnCount() const { return row_.getColumnCount(); }
    QString columnName(int index) const { return row_.getColumnName(index); }
    DbValue value(int index) const { return row_.value(index); }

private:
    // Reads one result column into a field; a NULL in a non-null column is an error.
    struct FieldReader {
        const StatementRow& row;
        const ColumnDescriptor& column;
        int index;
        const CredentialCipher* cipher;
        DateTimeMemo& dates;

        void fail() const {
            throw DatabaseError(DatabaseError::Kind::Sqlite,
                                QStringLiteral("Column %1 is NULL, but not nullable").arg(column.name));
        }
        static void read(const StatementColumn& c, qint64& out) { out = c.getInt64(); }
        static void read(const StatementColumn& c, double& out) { out = c.getDouble(); }
        static void read(const StatementColumn& c, bool& out) { out = c.getInt64() != 0; }
        void read(const StatementColumn& c, QDateTime& out) const { out = dates.fromSeconds(c.getInt64()); }
        static void read(const StatementColumn& c, QString& out) {
            const char* text = c.getText();
            out = QString::fromUtf8(text, c.getBytes());
        }
        template <class T>
        void operator()(T& out) const {
            const auto c = row.getColumn(index);
            if (c.isNull()) fail();
            read(c, out);
        }
        template <class T>
        void operator()(std::optional<T>& out) const {
            const auto c = row.getColumn(index);
            if (c.isNull()) {
                out.reset();
                return;
            }
            T value{};
            read(c, value);
            out = std::move(value);
            if constexpr (std::is_same_v<T, QString>) {
                if (column.secret) out = cipher ? cipher->open(*out, column.name) : std::nullopt;
            }
        }
    };
    struct Mapping {
        const TableDescriptor* table;
        QString prefix;
        std::vector<int> indexes;
    };

    // The position of the first result column of that name; throws when there is none.
    int find(const QString& name) const;
    int indexOf(const QString& name) const;
    const std::vector<int>& indexesOf(const TableDescriptor& table, const QString& prefix) const;

    StatementRow row_;
    const CredentialCipher* cipher_;
    mutable std::vector<std::pair<QString, int>> names_;
    mutable std::vector<Mapping> mappings_;
    mutable DateTimeMemo dates_;
};

template <RowType Row>
Row ResultCursor::row(const QString& prefix) const {
    const auto& columns = Row::table().columns();
    const auto& indexes = indexesOf(Row::table(), prefix);
    Row result;
    std::size_t i = 0;
    result.forEachField([&](auto& field) {
        FieldReader{row_, columns[i], indexes[i], cipher_, dates_}(field);
        ++i;
    });
    return result;
}

}  // namespace db
