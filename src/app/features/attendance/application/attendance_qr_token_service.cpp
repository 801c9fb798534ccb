/*
 * Builds one token per generate() call by awaiting the time source, reading the bound location
 * from the session, forming the JSON plaintext and encrypting it. The first step that fails ends
 * the call with its own error. The location is read after the wait, so a token carries the one
 * bound when the time arrived.
 */
#include "features/attendance/application/attendance_qr_token_service.h"

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/helpers/clock.h"
#include "core/helpers/ordered_json.h"
#include "core/services/logging/logger_logging.h"
#include "core/services/trusted_time/utc_time_helper.h"

// The lambda shares ownership of the helper, so the helper lives as long as any copy of the time
// source does.
AttendanceQrTokenService::AttendanceQrTokenService(std::shared_ptr<UtcTimeHelper> time,
                                                   std::shared_ptr<const SessionSnapshotSource> session,
                                                   SecureEncryptionHelper encryption, Clock& clock)
    : AttendanceQrTokenService(
          [time = std::move(time)] { return time->getAccurateUtcTime(); }, std::move(session), std::move(encryption),
          clock) {}

AttendanceQrTokenService::AttendanceQrTokenService(TimeSource time, std::shared_ptr<const SessionSnapshotSource> session,
                                                   SecureEncryptionHelper encryption, Clock& clock)
    : time_(std::move(time)), session_(std::move(session)), encryption_(std::move(encryption)), clock_(clock) {}

std::optional<int> AttendanceQrTokenService::boundLocation() const {
    // A null session source counts as having no session, so it yields no location.
    const AppSessionSnapshotPtr snapshot = session_ ? session_->currentSnapshot() : nullptr;
    if (!snapshot || !snapshot->location) return std::nullopt;
    return snapshot->location->id;
}

QByteArray AttendanceQrTokenService::plaintext(const QDateTime& issuedAt, int locationId) {
    // The format has no zone part, so the Z is added by hand and holds only after toUTC():
    // 14:05:00 at UTC+2 becomes 12:05:00.000Z.
    const QString date = issuedAt.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z';
    OrderedJsonObject json;
    json.insert(QStringLiteral("date"), date);
    json.insert(QStringLiteral("location"), QString::number(locationId));
    return json.toJson();
}

QCoro::Task<std::expected<AttendanceQrToken, AttendanceQrFailure>> AttendanceQrTokenService::generate() {
    // This copy keeps the callable and its captures in the coroutine frame during the wait. The
    // code after the wait reads members, so the service must outlive the task.
    const TimeSource time = time_;
    QCoro::Task<std::expected<QDateTime, AccurateTimeUnavailable>> asked = time();
    const std::expected<QDateTime, AccurateTimeUnavailable> now = co_await std::move(asked);
    if (!now) co_return std::unexpected(AttendanceQrFailure(now.error()));
    // Taken right after the time arrives, so that this reading and the issue time describe the
    // same moment.
    const std::chrono::milliseconds arrived = clock_.elapsed();
    const std::optional<int> location = boundLocation();
    if (!location) co_return std::unexpected(AttendanceQrFailure(AttendanceQrLocationMissing{}));
    QByteArray plain = plaintext(*now, *location);
    const std::expected<QString, EncryptionError> token = encryption_.encrypt(QString::fromUtf8(plain));
    plain.fill('\0');
    if (!token) {
        // Other encryption errors are returned without a log entry, as is a repeated key error.
        if (!keyErrorLogged_ && token.error() == EncryptionError::invalidKey) {
            keyErrorLogged_ = true;
            LoggerLogging::root().error(QStringLiteral("Attendance QR: the configured key is unusable (") +
                                        describeQrFailure(token.error()) + u')');
        }
        co_return std::unexpected(AttendanceQrFailure(token.error()));
    }
    // addSecs() takes seconds, so kValidity has to count in seconds.
    const QDateTime issuedAt = now->toUTC();
    co_return AttendanceQrToken{*token, issuedAt, issuedAt.addSecs(AttendanceQrToken::kValidity.count()), *location,
                                arrived};
}
