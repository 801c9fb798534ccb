#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <variant>

#include "core/services/device/secure_encryption_helper.h"
#include "core/services/trusted_time/accurate_time_unavailable.h"

// A short-lived attendance pass: the Base64 QR content, the trusted time it carries and the
// location it names. `issuedElapsed` is the monotonic reading taken when the time arrived, so
// the card measures its age whatever the device clock does. The content is a secret while it
// lives: describe() shows the times only.
struct AttendanceQrToken {
    static constexpr std::chrono::seconds kValidity{60};

    QString token;
    QDateTime issuedAt;   // UTC
    QDateTime expiresAt;  // issuedAt + 60 s
    int locationId = 0;
    std::chrono::milliseconds issuedElapsed{0};

    // Whole seconds from `now` to the expiry, 0 once past.
    int remainingSeconds(const QDateTime& now) const;
    // The share of the validity left at `now`, 0 to 1.
    double remainingFraction(const QDateTime& now) const;
    // "Now" as issuedAt plus the monotonic time since the token arrived.
    QDateTime nowAt(std::chrono::milliseconds elapsed) const;

    QString describe() const;
    bool operator==(const AttendanceQrToken&) const = default;
};

// The session is bound to no location.
struct AttendanceQrLocationMissing {
    QString toString() const {
        return QStringLiteral("AttendanceQrLocationMissing: no active location in GlobalDataCache");
    }
    QString describe() const { return toString(); }
    bool operator==(const AttendanceQrLocationMissing&) const = default;
};

// Why no token was made.
using AttendanceQrFailure = std::variant<AccurateTimeUnavailable, AttendanceQrLocationMissing, EncryptionError>;
QString describeQrFailure(const AttendanceQrFailure& failure);
