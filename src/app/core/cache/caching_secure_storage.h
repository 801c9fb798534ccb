#pragma once

#include <QFuture>
#include <QHash>
#include <memory>
#include <optional>

#include "core/cache/secure_storage.h"

// A write-through cache over secure storage: each key is read from the backing store at most once a
// run (reads of a key already on its way wait for that one), and every write or removal goes to the
// backing store and to the cache. Everybody who reads credentials shares the one instance, so each
// item has one home.
class CachingSecureStorage final : public SecureStorage {
public:
    explicit CachingSecureStorage(std::shared_ptr<SecureStorage> backing) : backing_(std::move(backing)) {}

    QCoro::Task<std::optional<QString>> read(QString key) override;
    // The cache keeps the value even when the backing store refuses it (memory only for this run).
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;
    QCoro::Task<bool> contains(QString key) override;

    const std::shared_ptr<SecureStorage>& backing() const { return backing_; }

private:
    std::shared_ptr<SecureStorage> backing_;
    QHash<QString, std::optional<QString>> cache_;
    QHash<QString, QFuture<void>> reading_;  // keys whose backing read has not answered yet
};
