#pragma once

#include <memory>

#include "core/auth/bearer_tokens.h"
#include "core/cache/preferences_dao.h"
#include "core/cache/secure_entry.h"

class SecureStorage;

// The session's typed entries under the "session." keys. The bearer tokens and the saved password are
// credentials: they live in secure storage only, under the same keys and through the same (caching)
// store as BearerTokens, never in the preferences file.
class AppSessionPrefs {
public:
    static inline const QString deviceModeKey = QStringLiteral("session.device_mode");
    static inline const QString deviceNameKey = QStringLiteral("session.device_name");
    static inline const QString deviceUuidKey = QStringLiteral("session.device_uuid");
    static inline const QString deviceIdKey = QStringLiteral("session.device_id");
    static inline const QString tokenKey = BearerTokens::kUserTokenKey;
    static inline const QString locationTokenKey = BearerTokens::kLocationTokenKey;
    static inline const QString isLoggedInKey = QStringLiteral("session.is_logged_in");
    static inline const QString savedEmailKey = QStringLiteral("session.saved_email");
    static inline const QString savedPassKey = QStringLiteral("session.saved_pass");
    static inline const QString activeTenantIdKey = QStringLiteral("session.active_tenant_id");
    static inline const QString hasCompletedInitialSetupKey = QStringLiteral("session.has_completed_initial_setup");
    static inline const QString shouldShowModeChoiceAfterDeactivationKey =
        QStringLiteral("session.show_mode_choice_after_deactivation");

    AppSessionPrefs(std::shared_ptr<PreferencesDao> preferences, std::shared_ptr<SecureStorage> secureStorage);

    // A DeviceMode name; absent counts as unClaimed.
    TypedEntry<QString> deviceMode() const { return preferences_->stringEntry(deviceModeKey); }
    TypedEntry<QString> deviceName() const { return preferences_->stringEntry(deviceNameKey); }
    TypedEntry<QString> deviceUuid() const { return preferences_->stringEntry(deviceUuidKey); }
    TypedEntry<QString> deviceId() const { return preferences_->stringEntry(deviceIdKey); }
    SecureEntry token() const { return {secureStorage_, tokenKey}; }
    SecureEntry locationToken() const { return {secureStorage_, locationTokenKey}; }
    TypedEntry<bool> isLoggedIn() const { return preferences_->boolEntry(isLoggedInKey); }
    // Whether a sign-in is stored; a stored value of another type counts as none.
    bool hasStoredSignIn() const;
    TypedEntry<QString> savedEmail() const { return preferences_->stringEntry(savedEmailKey); }
    SecureEntry savedPass() const { return {secureStorage_, savedPassKey}; }
    TypedEntry<QString> activeTenantId() const { return preferences_->stringEntry(activeTenantIdKey); }
    TypedEntry<bool> hasCompletedInitialSetup() const { return preferences_->boolEntry(hasCompletedInitialSetupKey); }
    TypedEntry<bool> shouldShowModeChoiceAfterDeactivation() const {
        return preferences_->boolEntry(shouldShowModeChoiceAfterDeactivationKey);
    }

    // Removes the mode, device name and id, both tokens, the signed-in flag, the saved e-mail and
    // password and the active tenant, one after the other; the device UUID and both setup flags stay.
    QCoro::Task<> clearAll() const;

    const std::shared_ptr<PreferencesDao>& preferences() const { return preferences_; }
    const std::shared_ptr<SecureStorage>& secureStorage() const { return secureStorage_; }

private:
    std::shared_ptr<PreferencesDao> preferences_;
    std::shared_ptr<SecureStorage> secureStorage_;
};
