/*
 * Sets up access to the session's entries over the preferences and secure storage, and holds the
 * operations that do more than hand out an entry.
 */
#include "core/app_session/data/app_session_prefs.h"

#include "core/cache/secure_storage.h"

AppSessionPrefs::AppSessionPrefs(std::shared_ptr<PreferencesDao> preferences, std::shared_ptr<SecureStorage> secureStorage)
    : preferences_(std::move(preferences)), secureStorage_(std::move(secureStorage)) {}

bool AppSessionPrefs::hasStoredSignIn() const {
    try {
        // An absent flag and a stored false both give false.
        return isLoggedIn().read().value_or(false);
    } catch (const std::exception&) {
        return false;
    }
}

QCoro::Task<> AppSessionPrefs::clearAll() const {
    // Each removal is awaited before the next starts, so an exception at the token leaves the
    // entries after it stored.
    co_await deviceMode().remove();
    co_await deviceName().remove();
    co_await deviceId().remove();
    co_await token().remove();
    co_await locationToken().remove();
    co_await isLoggedIn().remove();
    co_await savedEmail().remove();
    co_await savedPass().remove();
    co_await activeTenantId().remove();
}
