/*
 * Folds a list of rows into one 64-bit number for telling whether it changed. Each row is hashed
 * from its id or from all its cells and mixed onto the chain of the rows before it, so order
 * counts. Closing the chain with a row count lets a single pass also yield the signature of a
 * prefix.
 */
#include "ui_kit/widgets/table/rows_signature.h"

#include <QHash>

namespace {
inline quint64 mix(quint64 seed, quint64 value) {
    return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

quint64 hashValue(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::UnknownType: return 0x5Au;
        case QMetaType::QString: return qHash(v.toString());
        // Both integer widths share a case, so 5 hashes the same as an int or as a long long.
        case QMetaType::Int:
        case QMetaType::LongLong: return qHash(v.toLongLong()) ^ 0x11u;
        case QMetaType::Double: return qHash(v.toDouble()) ^ 0x22u;
        case QMetaType::Bool: return v.toBool() ? 0x33u : 0x44u;
        default: return qHash(v.toString()) ^ quint64(v.typeId());
    }
}
quint64 rowHash(const GridRow& row, bool byId) {
    static const QString id = QStringLiteral("_id");
    if (byId) {
        // A walk from the start: "_id" sorts before the lower-case field names.
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (it.key().size() == 3 && it.key() == id) return hashValue(it.value());
        return qHash(QString());
    }
    quint64 h = 0;
    // Key and value are mixed together first, so swapping the values of two fields changes the
    // hash.
    for (auto it = row.cbegin(); it != row.cend(); ++it) h = mix(h, mix(qHash(it.key()), hashValue(it.value())));
    return h;
}

// The chain over the first i rows, closed with their count; never 0 for rows.
inline quint64 close(quint64 chain, qsizetype count) {
    const quint64 s = mix(chain, quint64(count));
    return s == 0 ? 1 : s;
}
}  // namespace

std::pair<quint64, quint64> rowsSignatures(const GridRows& rows, qsizetype prefix) {
    if (rows.isEmpty()) return {0, 0};
    // The first row decides for the whole list.
    const bool byId = rows.front().contains(QStringLiteral("_id"));
    quint64 chain = 0x2545F4914F6CDD1Dull, atPrefix = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        chain = mix(chain, rowHash(rows[i], byId));
        // For prefix 50 this is taken after i = 49. A prefix of 0 or beyond the list never matches
        // and leaves 0.
        if (i + 1 == prefix) atPrefix = close(chain, prefix);
    }
    return {atPrefix, close(chain, rows.size())};
}

quint64 rowsSignature(const GridRows& rows, qsizetype count) {
    const qsizetype n = count < 0 ? rows.size() : std::min(count, rows.size());
    if (n == 0) return 0;
    return n == rows.size() ? rowsSignatures(rows, n).second : rowsSignatures(rows, n).first;
}
