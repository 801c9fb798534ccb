/*
 * Keeps the credentials as a single JSON text under kKey in secure storage. In load, store and
 * clear, a thrown std::exception or a refused operation becomes a Failure through storageFailure,
 * so callers handle one kind of error. Each method copies storage_ first, which keeps the storage
 * alive while the coroutine is suspended.
 */
#include "features/authenticate/data/auth_cache_repository_impl.h"

#include <QJsonDocument>

#include "core/cache/secure_storage.h"
#include "core/networking/failure_from_exception.h"
#include "core/networking/rest_exceptions.h"

namespace {

QString textOf(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

// Builds a ClientException without throwing it, to reuse the common mapping with the lock icon,
// then puts the cause into details.
Failure AuthCacheRepositoryImpl::storageFailure(const QString& cause) {
    const ClientException exception(
        BilingualMessage{QStringLiteral("Secure storage unavailable"), QStringLiteral("تعذر الوصول إلى التخزين الآمن")},
        std::nullopt, cause);
    Failure failure = failureFromException(exception, FailureIcons::lock);
    failure.details = QJsonObject{{QStringLiteral("cause"), cause}};
    return failure;
}

QCoro::Task<Result<std::optional<CachedCredentials>>> AuthCacheRepositoryImpl::load() {
    const auto storage = storage_;
    try {
        const std::optional<QString> text = co_await storage->read(kKey);
        // A missing entry is a success with no value.
        if (!text) co_return Result<std::optional<CachedCredentials>>(std::nullopt);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            co_return std::unexpected(storageFailure(QStringLiteral("FormatException: ") + error.errorString()));
        // Valid JSON that is not an object, such as "[]", counts as no credentials, whereas text
        // that does not parse is a failure.
        if (!document.isObject()) co_return Result<std::optional<CachedCredentials>>(std::nullopt);
        co_return CachedCredentials::fromMap(document.object());
    } catch (const std::exception& e) {
        co_return std::unexpected(storageFailure(textOf(e)));
    }
}

QCoro::Task<Result<std::monostate>> AuthCacheRepositoryImpl::store(CachedCredentials credentials) {
    const auto storage = storage_;
    try {
        // A false return is a failure of its own, separate from an exception.
        if (!co_await storage->write(kKey, QString::fromUtf8(credentials.toJson())))
            co_return std::unexpected(storageFailure(QStringLiteral("the credentials could not be written")));
        co_return Result<std::monostate>(std::monostate{});
    } catch (const std::exception& e) {
        co_return std::unexpected(storageFailure(textOf(e)));
    }
}

QCoro::Task<Result<std::monostate>> AuthCacheRepositoryImpl::clear() {
    const auto storage = storage_;
    try {
        if (!co_await storage->remove(kKey))
            co_return std::unexpected(storageFailure(QStringLiteral("the credentials could not be deleted")));
        co_return Result<std::monostate>(std::monostate{});
    } catch (const std::exception& e) {
        co_return std::unexpected(storageFailure(textOf(e)));
    }
}

QCoro::Task<bool> AuthCacheRepositoryImpl::has() {
    const auto storage = storage_;
    try {
        co_return co_await storage->contains(kKey);
    } catch (const std::exception&) {
        // An error reads as no credentials, since a bool leaves no room for a failure.
        co_return false;
    }
}
