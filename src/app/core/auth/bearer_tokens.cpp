/*
 * Keeps the tokens in the HTTP manager and in secure storage in step. The setters update the
 * manager first and storage second; at startup hydration goes the other way, from storage to the
 * manager.
 */
#include "core/auth/bearer_tokens.h"

#include "core/networking/http_client_manager.h"

BearerTokens::BearerTokens(HttpClientManager& manager, std::shared_ptr<SecureStorage> storage,
                           std::shared_ptr<TokenPreferences> preferences)
    : manager_(manager), storage_(std::move(storage)), preferences_(std::move(preferences)) {}

QCoro::Task<> BearerTokens::persist(QString key, std::optional<QString> token) {
    if (token && !token->isEmpty()) co_await storage_->write(key, *token);
    else co_await storage_->remove(key);
}

QCoro::Task<> BearerTokens::setUserToken(std::optional<QString> token) {
    // Comes before the first co_await, so the manager has the token without waiting for storage,
    // and before the move, which empties the local copy.
    manager_.setUserToken(token);
    co_await persist(kUserTokenKey, std::move(token));
}

QCoro::Task<> BearerTokens::setLocationToken(std::optional<QString> token) {
    manager_.setLocationToken(token);
    co_await persist(kLocationTokenKey, std::move(token));
}

QCoro::Task<std::optional<QString>> BearerTokens::readPersisted(QString key) {
    if (preferences_) {
        const std::optional<QString> legacy = co_await preferences_->takePlainValue(key);
        // A non-empty plain copy wins over the secure one and overwrites it; otherwise the secure
        // copy is read.
        if (legacy && !legacy->isEmpty()) {
            co_await storage_->write(key, *legacy);
            co_return legacy;
        }
    }
    co_return co_await storage_->read(key);
}

QCoro::Task<> BearerTokens::hydrateTokensFromStorage() {
    const std::optional<QString> user = co_await readPersisted(kUserTokenKey);
    if (user && !user->isEmpty()) manager_.setUserToken(user);
    const std::optional<QString> location = co_await readPersisted(kLocationTokenKey);
    if (location && !location->isEmpty()) manager_.setLocationToken(location);
    const std::optional<QString> modeName = preferences_ ? preferences_->deviceModeName() : std::nullopt;
    manager_.setDeviceMode(modeName ? device_mode::fromName(*modeName).value_or(DeviceMode::unClaimed)
                                    : DeviceMode::unClaimed);
}
