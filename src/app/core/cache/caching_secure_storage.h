#pragma once

#include <QFuture>
#include <QHash>
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

#include "core/cache/secure_storage.h"

class Clock;
class ClockTimer;

// A write-through cache over secure storage: each key is read from the backing store at most once a
// run (reads of a key already on its way wait for that one), and every write or removal goes to the
// backing store and to the cache. Everybody who reads credentials shares the one instance, so each
// item has one home.
// A write or removal the backing store did not take is tried again on the clock, with a doubling
// back-off, until it is taken or a newer one replaces it; `storedChanged` tells when the first item
// is left unstored and when every item is stored again.
class CachingSecureStorage final : public QObject, public SecureStorage {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFirstRetry{5000};
    static constexpr std::chrono::milliseconds kLongestRetry{300000};

    // Without a clock nothing is tried again.
    explicit CachingSecureStorage(std::shared_ptr<SecureStorage> backing, Clock* clock = nullptr);
    // Keeps the clock for as long as the storage lives (a write still running when the registry
    // goes settles on it).
    CachingSecureStorage(std::shared_ptr<SecureStorage> backing, std::shared_ptr<Clock> clock);
    ~CachingSecureStorage() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    // The cache keeps the value even when the backing store refuses it (memory only until it is taken).
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;
    QCoro::Task<bool> contains(QString key) override;

    const std::shared_ptr<SecureStorage>& backing() const { return backing_; }
    // False while some write or removal waits to be tried again.
    bool allStored() const { return unstored_.isEmpty(); }

Q_SIGNALS:
    void storedChanged(bool allStored);

private:
    QCoro::Task<bool> store(QString key, std::optional<QString> value);
    void settle(const QString& key, const std::optional<QString>& value, bool stored);
    void scheduleRetry();
    QCoro::Task<> retry();

    std::shared_ptr<SecureStorage> backing_;
    std::shared_ptr<Clock> clockKeeper_;
    Clock* clock_;
    QHash<QString, std::optional<QString>> cache_;
    QHash<QString, QFuture<void>> reading_;  // keys whose backing read has not answered yet
    QHash<QString, std::optional<QString>> unstored_;  // the newest value (none: removal) not yet taken
    std::unique_ptr<ClockTimer> retryTimer_;
    std::chrono::milliseconds nextRetry_ = kFirstRetry;
    bool retrying_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
