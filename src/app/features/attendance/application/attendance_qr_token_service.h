#pragma once

#include <QCoroTask>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

#include "core/services/device/secure_encryption_helper.h"
#include "features/attendance/domain/entities/attendance_qr_token.h"

class Clock;
class SessionSnapshotSource;
class UtcTimeHelper;

// Makes attendance QR tokens: the trusted UTC time and the bound location as
// {"date":"…Z","location":"42"} (that exact text), AES-encrypted under the configured key, in
// Base64. Nothing is kept between calls; a failure makes no token and is not reported, except
// that an unusable key logs its kind once (never the key).
class AttendanceQrTokenService {
public:
    // The accurate UTC time, or why there is none.
    using TimeSource = std::function<QCoro::Task<std::expected<QDateTime, AccurateTimeUnavailable>>()>;

    AttendanceQrTokenService(std::shared_ptr<UtcTimeHelper> time, std::shared_ptr<const SessionSnapshotSource> session,
                             SecureEncryptionHelper encryption, Clock& clock);
    AttendanceQrTokenService(TimeSource time, std::shared_ptr<const SessionSnapshotSource> session,
                             SecureEncryptionHelper encryption, Clock& clock);

    QCoro::Task<std::expected<AttendanceQrToken, AttendanceQrFailure>> generate();

    // The bound location of the current session, none without one.
    std::optional<int> boundLocation() const;
    // The exact plaintext of a token.
    static QByteArray plaintext(const QDateTime& issuedAt, int locationId);

private:
    TimeSource time_;
    std::shared_ptr<const SessionSnapshotSource> session_;
    SecureEncryptionHelper encryption_;
    Clock& clock_;
    bool keyErrorLogged_ = false;
};
