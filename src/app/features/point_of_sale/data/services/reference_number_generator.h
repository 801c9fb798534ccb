#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <optional>

#include "core/components/database/engine/db_connection.h"

class AppDatabase;
class SessionSnapshotSource;

// Order reference numbers: the trusted local date (yyyyMMdd), the location code (letters and digits,
// upper case; "POS" when none) and the sequence padded to six digits, joined by "-".
class ReferenceNumberGenerator {
public:
    ReferenceNumberGenerator() = delete;

    // The code the references carry: the bound location's `code`; none without a bound location.
    static std::optional<QString> locationCodeOf(const SessionSnapshotSource* snapshots);
    static QString cleanedCode(const std::optional<QString>& locationCode);
    // "yyyyMMdd-CODE-" for the local date of `now`.
    static QString prefix(const QDateTime& now, const std::optional<QString>& locationCode);
    static QString fromSequence(qint64 sequence, const QDateTime& now, const std::optional<QString>& locationCode);

    // The highest sequence used today under this prefix, from the reference number or the uuid of each
    // order (a reconciled order may carry the server's uuid); 0 when none.
    static QCoro::Task<qint64> lastSequence(AppDatabase& database, QDateTime now, std::optional<QString> locationCode);
    static qint64 lastSequence(db::DbConnection& c, const QString& prefix);
};
