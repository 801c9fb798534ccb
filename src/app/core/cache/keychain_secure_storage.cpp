/*
 * Reads, writes and deletes secrets as QtKeychain jobs, one job per call. read(), write() and
 * remove() hand their job to run(), which waits for the keyring and reduces the result to an
 * Outcome plus a text, and they then switch on that outcome. Only an unreachable keyring leads to
 * memory_; a refusal is logged and reported as a failure or a missing item. Members are touched
 * after the waits, so the object must outlive its pending calls.
 */
#include "core/cache/keychain_secure_storage.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <qt6keychain/keychain.h>

#include "core/services/logging/logger_logging.h"

KeychainSecureStorage::KeychainSecureStorage(QString service, std::chrono::milliseconds timeout)
    : service_(std::move(service)), timeout_(timeout) {
    // Read once, here, so the application name must be set before construction for it to count.
    if (service_.isEmpty()) service_ = QCoreApplication::applicationName();
    if (service_.isEmpty()) service_ = QStringLiteral("vanto_dudedev");
}

KeychainSecureStorage::~KeychainSecureStorage() = default;

void KeychainSecureStorage::fallBackToMemory(const QString& reason) {
    usesKeyring_ = false;
    if (warned_) return;
    warned_ = true;
    LoggerLogging::root().warning(QStringLiteral("No keyring is reachable (%1); secrets are kept in memory "
                                                 "until it answers.")
                                      .arg(reason));
}

QCoro::Task<KeychainSecureStorage::Answer> KeychainSecureStorage::run(std::unique_ptr<QKeychain::Job> job) {
    // The unique_ptr owns the job; QtKeychain's own delete after finishing would free it a second
    // time.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);  // never a plaintext file
    // start() may emit finished before anything awaits it; the flag records that, as waiting for a
    // signal already gone would not end.
    auto finished = std::make_shared<bool>(false);
    QObject::connect(job.get(), &QKeychain::Job::finished, job.get(), [finished] { *finished = true; });
    job->start();
    if (!*finished) {
        const auto signalled = co_await qCoro(job.get(), &QKeychain::Job::finished, timeout_);
        if (!signalled && !*finished) {
            // A keyring that asks for a password (a new or locked one) answers once that is done.
            LoggerLogging::root().info(QStringLiteral("The keyring has not answered within %1 ms; waiting for it "
                                                      "(it may be asking for its password).")
                                           .arg(timeout_.count()));
            co_await qCoro(job.get(), &QKeychain::Job::finished);
        }
    }
    // Any answer counts as reached for now; on unreachable the caller clears the flag through
    // fallBackToMemory().
    usesKeyring_ = true;
    switch (job->error()) {
    case QKeychain::NoError: {
        // Just read jobs carry a text; for a write or a delete the cast gives null and the text
        // stays empty.
        auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(job.get());
        co_return Answer{Outcome::done, reader ? reader->textData() : QString()};
    }
    case QKeychain::EntryNotFound: co_return Answer{Outcome::notFound, {}};
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::CouldNotDeleteEntry: co_return Answer{Outcome::refused, job->errorString()};
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError: break;
    }
    co_return Answer{Outcome::unreachable, job->errorString()};
}

QCoro::Task<std::optional<QString>> KeychainSecureStorage::read(QString key) {
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(service_);
    job->setKey(key);
    const Answer answer = co_await run(std::move(job));
    switch (answer.outcome) {
    case Outcome::done: co_return answer.text;
    case Outcome::notFound: co_return std::nullopt;
    // The keyring did answer, so memory is not consulted and the caller sees the item as absent.
    case Outcome::refused:
        LoggerLogging::root().warning(QStringLiteral("The keyring refused to read an item: ") + answer.text);
        co_return std::nullopt;
    case Outcome::unreachable: break;
    }
    fallBackToMemory(answer.text);
    co_return co_await memory_.read(key);
}

QCoro::Task<bool> KeychainSecureStorage::write(QString key, QString value) {
    auto job = std::make_unique<QKeychain::WritePasswordJob>(service_);
    job->setKey(key);
    job->setTextData(value);
    const Answer answer = co_await run(std::move(job));
    switch (answer.outcome) {
    // The keyring now holds the value, so a copy left in memory by an earlier failed write is
    // dropped.
    case Outcome::done: co_await memory_.remove(key); co_return true;
    case Outcome::notFound:
    case Outcome::refused:
        LoggerLogging::root().warning(QStringLiteral("The keyring refused to store an item: ") + answer.text);
        co_return false;
    case Outcome::unreachable: break;
    }
    fallBackToMemory(answer.text);
    co_await memory_.write(key, value);
    co_return false;  // not stored: the caller tries again
}

QCoro::Task<bool> KeychainSecureStorage::remove(QString key) {
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(service_);
    job->setKey(key);
    const Answer answer = co_await run(std::move(job));
    switch (answer.outcome) {
    case Outcome::done:
    case Outcome::notFound: co_return true;
    case Outcome::refused:
        LoggerLogging::root().warning(QStringLiteral("The keyring refused to delete an item: ") + answer.text);
        co_return false;
    case Outcome::unreachable: break;
    }
    fallBackToMemory(answer.text);
    co_return co_await memory_.remove(key);
}

QCoro::Task<bool> KeychainSecureStorage::contains(QString key) {
    // Runs a whole read, so a refused item counts as not contained and an unreachable keyring
    // falls back to memory.
    co_return (co_await read(key)).has_value();
}
