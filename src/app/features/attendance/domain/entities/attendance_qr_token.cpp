/*
 * Works out how much of a QR pass's life is left and puts passes and failures into log text.
 * Feeding nowAt's result to the remaining-time methods keeps the device's wall clock out of the
 * calculation.
 */
#include "features/attendance/domain/entities/attendance_qr_token.h"

#include <algorithm>

int AttendanceQrToken::remainingSeconds(const QDateTime& now) const {
    const qint64 ms = now.msecsTo(expiresAt);
    // Truncation makes the last partial second read 0: 1,999 ms gives 1, and 999 ms gives 0
    // although the expiry is still ahead.
    return ms <= 0 ? 0 : int(ms / 1000);
}

double AttendanceQrToken::remainingFraction(const QDateTime& now) const {
    const qint64 total = issuedAt.msecsTo(expiresAt);
    if (total <= 0) return 0;
    // The clamp covers a `now` before issuedAt or after the expiry; 45 s left of 60 gives 0.75.
    return std::clamp(double(now.msecsTo(expiresAt)) / double(total), 0.0, 1.0);
}

QDateTime AttendanceQrToken::nowAt(std::chrono::milliseconds elapsed) const {
    // `elapsed` must come from the same monotonic clock as issuedElapsed: readings of 5,000 and
    // 20,000 ms put "now" 15 s after issuedAt.
    return issuedAt.addMSecs((elapsed - issuedElapsed).count());
}

QString AttendanceQrToken::describe() const {
    return QStringLiteral("AttendanceQrToken(issuedAt: %1, expiresAt: %2)")
        .arg(issuedAt.toString(Qt::ISODateWithMs), expiresAt.toString(Qt::ISODateWithMs));
}

QString describeQrFailure(const AttendanceQrFailure& failure) {
    if (const auto* time = std::get_if<AccurateTimeUnavailable>(&failure)) return time->toString();
    if (const auto* location = std::get_if<AttendanceQrLocationMissing>(&failure)) return location->toString();
    switch (std::get<EncryptionError>(failure)) {
        case EncryptionError::invalidKey: return QStringLiteral("EncryptionError.invalidKey");
        case EncryptionError::invalidInput: return QStringLiteral("EncryptionError.invalidInput");
        case EncryptionError::cipherFailure: return QStringLiteral("EncryptionError.cipherFailure");
    }
    return QStringLiteral("EncryptionError");
}
