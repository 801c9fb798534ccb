#pragma once

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <optional>

// The platform's secure storage for credentials: text items by key.
class SecureStorage {
public:
    virtual ~SecureStorage() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    virtual QCoro::Task<bool> remove(QString key) = 0;
    virtual QCoro::Task<bool> contains(QString key) = 0;
};

// Keeps items in memory only: for tests, and the fallback when no keyring is reachable.
class InMemorySecureStorage final : public SecureStorage {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        auto it = items_.constFind(key);
        co_return it == items_.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    QCoro::Task<bool> write(QString key, QString value) override {
        items_.insert(key, value);
        co_return true;
    }
    QCoro::Task<bool> remove(QString key) override {
        items_.remove(key);
        co_return true;
    }
    QCoro::Task<bool> contains(QString key) override { co_return items_.contains(key); }

private:
    QMap<QString, QString> items_;
};
