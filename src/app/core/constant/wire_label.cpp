/*
 * Looks up server codes in a caller's table, for their label or just their presence.
 */
#include "core/constant/wire_label.h"

namespace {

// The result points into the caller's table, so it is valid only as long as that table.
const WireLabel* find(std::span<const WireLabel> table, const QString& wire) {
    const QString key = wire.trimmed();
    if (key.isEmpty()) return nullptr;
    for (const WireLabel& row : table)
        if (key.compare(QStringView(row.wire), Qt::CaseInsensitive) == 0) return &row;
    return nullptr;
}

}  // namespace

QString wireLabel(std::span<const WireLabel> table, const QString& wire, bool arabic) {
    const WireLabel* row = find(table, wire);
    // Returns the text untouched, with any blanks that the search ignored.
    if (!row) return wire;
    return QString::fromUtf16(arabic ? row->ar : row->en);
}

bool isKnownWire(std::span<const WireLabel> table, const QString& wire) { return find(table, wire) != nullptr; }
