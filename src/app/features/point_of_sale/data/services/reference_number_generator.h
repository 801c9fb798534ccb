#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <optional>

#include "core/components/database/engine/db_connection.h"

class AppDatabase;
class SessionSnapshotSource;

// Order reference numbers: the trusted local date (yyyyMMdd), the code (letters and digits, upper case;
// "POS" when none) and the sequence padded to six digits, joined by "-". The code is the location's code
// followed by "D" and the bound device's id on the server ("RIY01D7", "RIY01DTILLA3"): the server gives
// each device its own id and keeps it through a rebind, so two tills of a location never make the same
// number and a till keeps its code; the sequence is per device.
class ReferenceNumberGenerator {
public:
    ReferenceNumberGenerator() = delete;

    // The code the references carry: the bound location's `code`; none without a bound location.
    static std::optional<QString> locationCodeOf(const SessionSnapshotSource* snapshots);
    // The code of this device's references: the location code and "D" with the device code of the
    // bind answer; the location code alone without one; none without a location.
    static std::optional<QString> referenceCodeOf(const SessionSnapshotSource* snapshots);
    // The device id's letters and digits, upper case (a numeric id without its leading zeros); none
    // when it has neither.
    static std::optional<QString> deviceCodeOf(const std::optional<QString>& deviceId);
    static QString cleanedCode(const std::optional<QString>& locationCode);
    // "yyyyMMdd-CODE-" for the local date of `now`.
    static QString prefix(const QDateTime& now, const std::optional<QString>& locationCode);
    static QString fromSequence(qint64 sequence, const QDateTime& now, const std::optional<QString>& locationCode);

    // The highest sequence used today under this code, from the reference number or the uuid of each
    // order (orders of earlier releases carry the reference as their uuid); with a legacy code (the
    // location code alone, the form of earlier releases) its numbers count too. 0 when none.
    static QCoro::Task<qint64> lastSequence(AppDatabase& database, QDateTime now, std::optional<QString> code,
                                            std::optional<QString> legacyCode = std::nullopt);
    static qint64 lastSequence(db::DbConnection& c, const QString& prefix);
};
