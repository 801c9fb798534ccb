/*
 * Corrects the device clock by an offset held in memory and mirrored in the preferences store. The
 * constructor restores the stored offset, so now() can apply it before sync() has run. sync() gets
 * network time from the UtcTimeHelper, replaces the offset in memory and then writes it out.
 */
#include "core/services/trusted_time/trusted_time_service.h"

#include <QPointer>
#include <cstdlib>

#include "core/cache/preferences_dao.h"
#include "core/helpers/clock.h"
#include "core/services/logging/dev_log.h"
#include "core/services/trusted_time/utc_time_helper.h"

namespace {

// The stored value, nothing when absent or of another type.
template <class T>
std::optional<T> readEntry(const TypedEntry<T>& entry) {
    try {
        return entry.read();
    } catch (const PreferencesEntryError&) {
        return std::nullopt;
    }
}

}  // namespace

TrustedTimeService::TrustedTimeService(std::shared_ptr<PreferencesDao> preferences,
                                       std::shared_ptr<UtcTimeHelper> utcTime, Clock& clock, QObject* parent)
    : QObject(parent), preferences_(std::move(preferences)), utcTime_(std::move(utcTime)), clock_(clock) {
    restore();
}

void TrustedTimeService::restore() {
    // Each entry falls back by itself, so one unreadable value does not discard the others.
    offsetMs_ = readEntry(preferences_->intEntry(QString::fromLatin1(kOffsetKey))).value_or(0);
    hasSynced_ = readEntry(preferences_->boolEntry(QString::fromLatin1(kHasSyncedKey))).value_or(false);
    const auto lastSyncMs = readEntry(preferences_->intEntry(QString::fromLatin1(kLastSyncKey)));
    lastSync_ = lastSyncMs ? std::optional(QDateTime::fromMSecsSinceEpoch(*lastSyncMs).toLocalTime()) : std::nullopt;
}

QDateTime TrustedTimeService::now() const { return clock_.now().addMSecs(offsetMs_).toLocalTime(); }

QCoro::Task<> TrustedTimeService::sync() {
    // The service may be destroyed while this coroutine is suspended. self detects that, and the
    // copied shared pointers keep the helper and the store alive until the end.
    QPointer<TrustedTimeService> self(this);
    std::shared_ptr<UtcTimeHelper> utcTime = utcTime_;
    std::shared_ptr<PreferencesDao> preferences = preferences_;
    try {
        const auto network = co_await utcTime->getAccurateUtcTime();
        if (!self) co_return;
        if (!network) {
            DevLog::channel(QStringLiteral("trusted-time"))(QStringLiteral("sync skipped"), network.error().toString());
            co_return;
        }
        const qint64 deviceMs = clock_.nowMs();
        // Positive when the device is behind: network 10:00:05 against device 10:00:00 gives 5000.
        // A gap of exactly one hour is still accepted below.
        const qint64 offset = network->toMSecsSinceEpoch() - deviceMs;
        if (std::llabs(offset) > kMaxOffsetMs) {
            DevLog::channel(QStringLiteral("trusted-time"))(QStringLiteral("offset over one hour ignored"));
            co_return;
        }
        // Members are set before the first write is awaited and not touched afterwards, as the
        // service may be gone by then. A write that throws is logged and the new offset stays in
        // force.
        offsetMs_ = offset;
        hasSynced_ = true;
        lastSync_ = QDateTime::fromMSecsSinceEpoch(deviceMs).toLocalTime();
        co_await preferences->intEntry(QString::fromLatin1(kOffsetKey)).set(offset);
        co_await preferences->boolEntry(QString::fromLatin1(kHasSyncedKey)).set(true);
        co_await preferences->intEntry(QString::fromLatin1(kLastSyncKey)).set(deviceMs);
    } catch (const std::exception& e) {
        DevLog::channel(QStringLiteral("trusted-time"))(QStringLiteral("sync failed"), QString::fromUtf8(e.what()));
    }
}
