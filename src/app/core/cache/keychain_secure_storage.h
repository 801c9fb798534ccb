#pragma once

#include <QString>
#include <chrono>
#include <memory>

#include "core/cache/secure_storage.h"

namespace QKeychain {
class Job;
}

// Secure storage in the platform keyring through QtKeychain (the Secret Service on Linux).
// When no keyring is reachable (no backend, a failing or silent service), it warns once and
// keeps secrets in memory for the rest of the run: never in a plaintext file.
class KeychainSecureStorage final : public SecureStorage {
public:
    // `service` names the items' namespace in the keyring (the application's name when empty);
    // a keyring call that has not answered within `timeout` counts as unreachable.
    explicit KeychainSecureStorage(QString service = {},
                                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
    ~KeychainSecureStorage() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;
    QCoro::Task<bool> contains(QString key) override;

    // False once the keyring was found unreachable and secrets live in memory only.
    bool usesKeyring() const { return !memoryOnly_; }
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
    bool memoryOnly_ = false;
    InMemorySecureStorage memory_;
};
