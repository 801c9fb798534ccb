#pragma once

#include <QString>
#include <chrono>
#include <memory>

#include "core/cache/secure_storage.h"

namespace QKeychain {
class Job;
}

// Secure storage in the platform keyring through QtKeychain (the Secret Service on Linux).
// A keyring that is slow to answer (it may be asking for its password) is waited for. When none is
// reachable (no backend, a failing service), it warns once and keeps secrets in memory, trying the
// keyring again on every call; a write it could not store there reports false. Never a plaintext file.
class KeychainSecureStorage final : public SecureStorage {
public:
    // `service` names the items' namespace in the keyring (the application's name when empty);
    // a keyring call that has not answered within `timeout` is logged and waited for.
    explicit KeychainSecureStorage(QString service = {},
                                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
    ~KeychainSecureStorage() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;
    QCoro::Task<bool> contains(QString key) override;

    // False while the last call found the keyring unreachable.
    bool usesKeyring() const { return usesKeyring_; }
    const QString& service() const { return service_; }

private:
    enum class Outcome { done, notFound, refused, unreachable };
    struct Answer {
        Outcome outcome = Outcome::unreachable;
        QString text;
    };
    QCoro::Task<Answer> run(std::unique_ptr<QKeychain::Job> job);
    void fallBackToMemory(const QString& reason);

    QString service_;
    std::chrono::milliseconds timeout_;
    bool usesKeyring_ = true;
    bool warned_ = false;
    InMemorySecureStorage memory_;
};
