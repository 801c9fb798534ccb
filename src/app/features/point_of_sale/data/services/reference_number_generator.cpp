#include "features/point_of_sale/data/services/reference_number_generator.h"

#include "core/app_session/domain/session_snapshot_source.h"

#include "core/components/database/app_database.h"

std::optional<QString> ReferenceNumberGenerator::locationCodeOf(const SessionSnapshotSource* snapshots) {
    const AppSessionSnapshotPtr snapshot = snapshots ? snapshots->currentSnapshot() : nullptr;
    if (!snapshot || !snapshot->location) return std::nullopt;
    return snapshot->location->code;
}

std::optional<QString> ReferenceNumberGenerator::deviceCodeOf(const std::optional<QString>& deviceId) {
    if (!deviceId) return std::nullopt;
    QString code;
    bool digitsOnly = true;
    for (const QChar ch : *deviceId) {
        const char16_t u = ch.unicode();
        const bool digit = u >= u'0' && u <= u'9';
        if (!digit && !(u >= u'A' && u <= u'Z') && !(u >= u'a' && u <= u'z')) continue;
        digitsOnly = digitsOnly && digit;
        code.append(ch.toUpper());
    }
    if (code.isEmpty()) return std::nullopt;
    // A numeric id reads as its number, as in the references of earlier releases.
    if (digitsOnly)
        while (code.size() > 1 && code.front() == u'0') code.remove(0, 1);
    return code;
}

std::optional<QString> ReferenceNumberGenerator::referenceCodeOf(const SessionSnapshotSource* snapshots) {
    const std::optional<QString> location = locationCodeOf(snapshots);
    const AppSessionSnapshotPtr snapshot = snapshots ? snapshots->currentSnapshot() : nullptr;
    if (!snapshot || !snapshot->location) return std::nullopt;
    const std::optional<QString> device = deviceCodeOf(snapshot->deviceId);
    if (!device) return location;
    return cleanedCode(location) + u'D' + *device;
}

QString ReferenceNumberGenerator::cleanedCode(const std::optional<QString>& locationCode) {
    QString code;
    if (locationCode) {
        for (const QChar ch : *locationCode) {
            const char16_t u = ch.unicode();
            if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')) code.append(ch.toUpper());
        }
    }
    return code.isEmpty() ? QStringLiteral("POS") : code;
}

QString ReferenceNumberGenerator::prefix(const QDateTime& now, const std::optional<QString>& locationCode) {
    return now.toLocalTime().toString(QStringLiteral("yyyyMMdd")) + u'-' + cleanedCode(locationCode) + u'-';
}

QString ReferenceNumberGenerator::fromSequence(qint64 sequence, const QDateTime& now,
                                               const std::optional<QString>& locationCode) {
    return prefix(now, locationCode) + QStringLiteral("%1").arg(sequence, 6, 10, QLatin1Char('0'));
}

qint64 ReferenceNumberGenerator::lastSequence(db::DbConnection& c, const QString& prefix) {
    // Key ranges instead of LIKE: the uuid range is read from its unique index. The prefix (which
    // ends in "-") and the position are bound, never spliced into the text.
    QString upper = prefix;
    upper[upper.size() - 1] = QChar(upper.back().unicode() + 1);
    const qint64 start = prefix.size() + 1;
    static const QString kSql = QStringLiteral(
        "SELECT MAX(s) AS max_seq FROM ("
        "SELECT MAX(CAST(SUBSTR(\"uuid\", ?3) AS INTEGER)) AS s FROM \"orders\" WHERE \"uuid\" >= ?1 AND \"uuid\" < ?2 "
        "UNION ALL SELECT MAX(CAST(SUBSTR(\"reference_number\", ?3) AS INTEGER)) FROM \"orders\" "
        "WHERE \"reference_number\" >= ?1 AND \"reference_number\" < ?2)");
    const auto rows = c.query(kSql, {prefix, upper, start});
    return rows.empty() ? 0 : rows.front().integer(QStringLiteral("max_seq")).value_or(0);
}

QCoro::Task<qint64> ReferenceNumberGenerator::lastSequence(AppDatabase& database, QDateTime now,
                                                           std::optional<QString> code,
                                                           std::optional<QString> legacyCode) {
    const QString today = prefix(now, code);
    const QString legacy = legacyCode ? prefix(now, legacyCode) : today;
    return database.read([today, legacy](db::DbConnection& c) {
        return legacy == today ? lastSequence(c, today) : std::max(lastSequence(c, today), lastSequence(c, legacy));
    });
}
