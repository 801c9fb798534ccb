#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "core/cache/secure_storage.h"

// One text item of secure storage under a fixed key, with the operations of a preferences entry.
// Reads are asynchronous: the store may have to ask the keyring.
class SecureEntry {
public:
    SecureEntry(std::shared_ptr<SecureStorage> storage, QString key) : storage_(std::move(storage)), key_(std::move(key)) {}

    const QString& key() const { return key_; }
    QCoro::Task<std::optional<QString>> read() const { return storage_->read(key_); }
    QCoro::Task<bool> set(QString value) const { return storage_->write(key_, std::move(value)); }
    QCoro::Task<> remove() const;

private:
    std::shared_ptr<SecureStorage> storage_;
    QString key_;
};

inline QCoro::Task<> SecureEntry::remove() const {
    const auto storage = storage_;
    co_await storage->remove(key_);
}
