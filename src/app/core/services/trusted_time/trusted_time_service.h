#pragma once

#include <QDateTime>
#include <QObject>
#include <memory>
#include <optional>

#include <QCoroTask>

class Clock;
class PreferencesDao;
class UtcTimeHelper;

// Device time corrected by an offset to network time. The offset is measured once per run
// (sync) and kept in the preferences store, so it survives a restart.
class TrustedTimeService : public QObject {
    Q_OBJECT
public:
    static constexpr auto kOffsetKey = "trusted_time_offset_ms";
    static constexpr auto kHasSyncedKey = "trusted_time_has_synced";
    static constexpr auto kLastSyncKey = "trusted_time_last_sync_device_ms";
    static constexpr qint64 kMaxOffsetMs = 3'600'000;  // a larger gap is not corrected

    // Restores the stored offset.
    TrustedTimeService(std::shared_ptr<PreferencesDao> preferences, std::shared_ptr<UtcTimeHelper> utcTime,
                       Clock& clock, QObject* parent = nullptr);

    // Loads the three stored values; absent or unreadable values give the defaults.
    void restore();
    // Device time plus the offset, as local time.
    QDateTime now() const;
    // Measures and stores a new offset; any failure leaves the one in force. Never fails.
    QCoro::Task<> sync();

    qint64 offsetMs() const { return offsetMs_; }
    bool hasSynced() const { return hasSynced_; }
    std::optional<QDateTime> lastSync() const { return lastSync_; }

private:
    std::shared_ptr<PreferencesDao> preferences_;
    std::shared_ptr<UtcTimeHelper> utcTime_;
    Clock& clock_;
    qint64 offsetMs_ = 0;
    bool hasSynced_ = false;
    std::optional<QDateTime> lastSync_;
};
