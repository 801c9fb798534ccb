/*
 * Builds the text of order reference numbers and finds the highest sequence already stored for a
 * day and code. It keeps no state: the code comes from the session snapshot, prefix joins day and
 * code, fromSequence appends the padded number, and lastSequence searches the orders by that same
 * prefix. Both sides must form the prefix alike, because the sequence is whatever follows it.
 * Looking up the last sequence only reads and reserves nothing.
 */
#include "features/point_of_sale/data/services/reference_number_generator.h"

#include "core/app_session/domain/session_snapshot_source.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/dao_support.h"

std::optional<QString> ReferenceNumberGenerator::locationCodeOf(const SessionSnapshotSource* snapshots) {
    const AppSessionSnapshotPtr snapshot = snapshots ? snapshots->currentSnapshot() : nullptr;
    if (!snapshot || !snapshot->location) return std::nullopt;
    return snapshot->location->code;
}

std::optional<QString> ReferenceNumberGenerator::deviceCodeOf(const std::optional<QString>& deviceId) {
    if (!deviceId) return std::nullopt;
    QString code;
    // Tells a numeric id from a mixed one: "0007" becomes "7" and "0000" becomes "0", but "007a"
    // stays "007A" because its zeros are part of a name.
    bool digitsOnly = true;
    for (const QChar ch : *deviceId) {
        const char16_t u = ch.unicode();
        const bool digit = u >= u'0' && u <= u'9';
        // Only ASCII letters and digits pass, so Arabic letters and digits are dropped too.
        // Skipped characters leave digitsOnly alone: "00-12" still counts as numeric and gives
        // "12".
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
    // Without this check cleanedCode would turn a missing location into "POS" and the device would
    // get a code of its own under it.
    if (!snapshot || !snapshot->location) return std::nullopt;
    const std::optional<QString> device = deviceCodeOf(snapshot->deviceId);
    if (!device) return location;
    // "riy-01" with device "7" gives "RIY01D7". Cleaning this again in prefix changes nothing.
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
    // The result is never empty and never holds a "-", so a prefix has exactly two dashes; the
    // indexed lookup in lastSequence counts on that.
    return code.isEmpty() ? QStringLiteral("POS") : code;
}

QString ReferenceNumberGenerator::prefix(const QDateTime& now, const std::optional<QString>& locationCode) {
    return now.toLocalTime().toString(QStringLiteral("yyyyMMdd")) + u'-' + cleanedCode(locationCode) + u'-';
}

QString ReferenceNumberGenerator::fromSequence(qint64 sequence, const QDateTime& now,
                                               const std::optional<QString>& locationCode) {
    // Six is the least width, not a limit: 42 gives "000042", while 1234567 keeps its seven
    // digits.
    return prefix(now, locationCode) + QStringLiteral("%1").arg(sequence, 6, 10, QLatin1Char('0'));
}

// Takes the indexed query when the only dashes after the day are the one at position 8 and the
// last one, as in "20250301-RIY01D7-", and a key range otherwise. The prefix must not be empty,
// because the range is made by changing its last character.
qint64 ReferenceNumberGenerator::lastSequence(db::DbConnection& c, const QString& prefix) {
    // The prefix (which ends in "-") and the position are bound, never spliced into the text.
    const auto highest = [&c](const QString& sql, const db::DbValues& params) {
        const auto rows = c.query(sql, params);
        // MAX over no orders still gives a row, with a null in it; that null and an empty result
        // both become 0.
        return rows.empty() ? 0 : rows.front().integer(QStringLiteral("max_seq")).value_or(0);
    };
    // A day and a code without "-": the highest sequence is the last entry of the reference indexes'
    // range for that day and code.
    if (prefix.size() > 10 && prefix.at(8) == u'-' && prefix.indexOf(u'-', 9) == prefix.size() - 1) {
        // Built once and reused. The expressions come from the dao helpers, since an index on an
        // expression serves only queries that repeat it exactly.
        static const QString kIndexedSql = [] {
            const auto one = [](const char* column) {
                const QString quoted = db::quoteIdentifier(QLatin1String(column));
                return QStringLiteral("SELECT MAX(%1) AS s FROM \"orders\" WHERE %2 = ?1")
                    .arg(dao::referenceSequence(quoted), dao::referenceDayAndCode(quoted));
            };
            return QStringLiteral("SELECT MAX(s) AS max_seq FROM (%1 UNION ALL %2)").arg(one("uuid"), one("reference_number"));
        }();
        return highest(kIndexedSql, {prefix});
    }
    // Any other prefix: key ranges of the uuid's unique index and the reference number's index.
    QString upper = prefix;
    // Raising the last character gives the first key past the range: "20250301-A-B-" ends before
    // "20250301-A-B.", so just the keys that start with the prefix fall between.
    upper[upper.size() - 1] = QChar(upper.back().unicode() + 1);
    // SUBSTR counts from 1, so after a prefix of 13 characters the sequence starts at 14.
    const qint64 start = prefix.size() + 1;
    static const QString kRangeSql = QStringLiteral(
        "SELECT MAX(s) AS max_seq FROM ("
        "SELECT MAX(CAST(SUBSTR(\"uuid\", ?3) AS INTEGER)) AS s FROM \"orders\" WHERE \"uuid\" >= ?1 AND \"uuid\" < ?2 "
        "UNION ALL SELECT MAX(CAST(SUBSTR(\"reference_number\", ?3) AS INTEGER)) FROM \"orders\" "
        "WHERE \"reference_number\" >= ?1 AND \"reference_number\" < ?2)");
    return highest(kRangeSql, {prefix, upper, start});
}

QCoro::Task<qint64> ReferenceNumberGenerator::lastSequence(AppDatabase& database, QDateTime now,
                                                           std::optional<QString> code,
                                                           std::optional<QString> legacyCode) {
    const QString today = prefix(now, code);
    // Without a legacy code both prefixes are equal, which the read below takes as a sign to query
    // once.
    const QString legacy = legacyCode ? prefix(now, legacyCode) : today;
    // The prefixes are captured by value because this function may have returned before the read
    // runs.
    return database.read([today, legacy](db::DbConnection& c) {
        // The higher one wins, so numbering goes on across the change of form: 17 under the legacy
        // code and 3 under the new one give 17.
        return legacy == today ? lastSequence(c, today) : std::max(lastSequence(c, today), lastSequence(c, legacy));
    });
}
