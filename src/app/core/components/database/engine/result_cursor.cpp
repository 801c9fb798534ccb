/*
 * Turns column names into result positions for ResultCursor, searching the statement's columns on
 * first use and answering later rows from the cursor's mutable caches.
 */
#include "core/components/database/engine/result_cursor.h"

#include <cstring>

namespace db {

int ResultCursor::find(const QString& name) const {
    const QByteArray wanted = name.toUtf8();
    const int count = row_.getColumnCount();
    for (int i = 0; i < count; ++i) {
        const char* columnName = row_.columnNameUtf8(i);
        if (columnName && std::strcmp(columnName, wanted.constData()) == 0) return i;
    }
    throw noResultColumn(name);
}

int ResultCursor::indexOf(const QString& name) const {
    for (const auto& [known, index] : names_) {
        if (known == name) return index;
    }
    // A name that is not found throws here, before anything is cached.
    const int index = find(name);
    names_.emplace_back(name, index);
    return index;
}

const std::vector<int>& ResultCursor::indexesOf(const TableDescriptor& table, const QString& prefix) const {
    for (const auto& mapping : mappings_) {
        // Tables are matched by address, which works because Row::table() hands out one lasting
        // descriptor.
        if (mapping.table == &table && mapping.prefix == prefix) return mapping.indexes;
    }
    std::vector<int> indexes;
    for (const auto& column : table.columns()) {
        indexes.push_back(find(prefix.isEmpty() ? column.name : prefix + QLatin1Char('.') + column.name));
    }
    // The reference points into mappings_, so it holds only until another mapping is added.
    return mappings_.emplace_back(Mapping{&table, prefix, std::move(indexes)}).indexes;
}

}  // namespace db
