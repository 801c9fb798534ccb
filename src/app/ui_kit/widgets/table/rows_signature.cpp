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
        case QMetaType::Int:
        case QMetaType::LongLong: return qHash(v.toLongLong()) ^ 0x11u;
        case QMetaType::Double: return qHash(v.toDouble()) ^ 0x22u;
        case QMetaType::Bool: return v.toBool() ? 0x33u : 0x44u;
        default: return qHash(v.toString()) ^ quint64(v.typeId());
    }
}
}  // namespace

quint64 rowsSignature(const GridRows& rows, qsizetype count) {
    const qsizetype n = count < 0 ? rows.size() : std::min(count, rows.size());
    if (n == 0) return 0;
    static const QString id = QStringLiteral("_id");
    const bool byId = rows.front().contains(id);
    quint64 seed = quint64(n);
    for (qsizetype i = 0; i < n; ++i) {
        const GridRow& row = rows[i];
        quint64 h;
        if (byId) {
            const auto it = row.constFind(id);
            h = it == row.cend() ? qHash(QString()) : hashValue(*it);
        } else {
            h = 0;
            for (auto it = row.cbegin(); it != row.cend(); ++it) h = mix(h, mix(qHash(it.key()), hashValue(it.value())));
        }
        seed = mix(seed, h);
    }
    return seed == 0 ? 1 : seed;
}
