#pragma once

#include <memory>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/helpers/clock.h"
#include "core/services/trusted_time/utc_time_helper.h"
#include "features/attendance/application/attendance_qr_token_service.h"
#include "support/sntp_test_responder.h"

namespace attendance_test {

// A test key of 32 bytes, Base64.
inline const QString kTestKey = QStringLiteral("dGVzdC1rZXktb2YtMzItYnl0ZXMtZXhhY3RseSEhISE=");

// The token service over a local NTP responder on the manual clock and a session whose bound
// location tests set.
struct QrWorld {
    explicit QrWorld(QString key = kTestKey, QDateTime at = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC))
        : start(std::move(at)) {
        responder.setTimeSource([this] { return networkMs(); });
        time = std::make_shared<UtcTimeHelper>(clock, std::vector<NtpServer>{{QStringLiteral("127.0.0.1"), responder.port()}});
        session = std::make_shared<FunctionSnapshotSource>([this] { return snapshot; });
        service = std::make_shared<AttendanceQrTokenService>(time, session, SecureEncryptionHelper(std::move(key)), clock);
        bind(42);
    }

    // The network's time: the clock's start plus its monotonic reading (so setNow on the device
    // clock leaves it alone).
    qint64 networkMs() const { return start.toMSecsSinceEpoch() + clock.elapsed().count(); }

    void bind(std::optional<int> location) {
        auto next = std::make_shared<AppSessionSnapshot>();
        next->deviceMode = DeviceMode::locationPersonal;
        if (location) {
            LocationEntity branch;
            branch.id = *location;
            branch.nameEn = QStringLiteral("Branch");
            next->location = branch;
        }
        snapshot = std::move(next);
    }

    QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
    ManualClock clock{start};
    SntpTestResponder responder;
    std::shared_ptr<UtcTimeHelper> time;
    AppSessionSnapshotPtr snapshot;
    std::shared_ptr<FunctionSnapshotSource> session;
    std::shared_ptr<AttendanceQrTokenService> service;
};

}  // namespace attendance_test
