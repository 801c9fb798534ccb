#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "core/auth/token_preferences.h"
#include "core/cache/secure_storage.h"

class HttpClientManager;

// The bearer-token operations: the manager holds the tokens in memory, secure storage holds
// their persistent copies (under the two keys below). Never in plain preferences.
// A long-lived service: it must outlive the tasks it starts.
class BearerTokens {
public:
    static inline const QString kUserTokenKey = QStringLiteral("session.token");
    static inline const QString kLocationTokenKey = QStringLiteral("session.location_token");

    BearerTokens(HttpClientManager& manager, std::shared_ptr<SecureStorage> storage,
                 std::shared_ptr<TokenPreferences> preferences = nullptr);

    // Gives the token (or none) to the manager; persists a non-empty one, else deletes the copy.
    QCoro::Task<> setUserToken(std::optional<QString> token);
    QCoro::Task<> setLocationToken(std::optional<QString> token);
    // Loads both persisted tokens (a missing or empty one leaves the manager's as it was) and the
    // device mode (unknown or none: unClaimed). A plain-store copy is moved to secure storage first.
    QCoro::Task<> hydrateTokensFromStorage();

private:
    QCoro::Task<std::optional<QString>> readPersisted(QString key);
    QCoro::Task<> persist(QString key, std::optional<QString> token);

    HttpClientManager& manager_;
    std::shared_ptr<SecureStorage> storage_;
    std::shared_ptr<TokenPreferences> preferences_;
};
