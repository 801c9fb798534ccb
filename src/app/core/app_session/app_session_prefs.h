#pragma once

#include <memory>

#include "core/cache/preferences_dao.h"

// The session's typed entries under the "session." preference keys, each made when asked
// for. The bearer tokens are credentials and live in secure storage (BearerTokens), not here.
class AppSessionPrefs {
public:
    static inline const QString deviceModeKey = QStringLiteral("session.device_mode");
    static inline const QString isLoggedInKey = QStringLiteral("session.is_logged_in");

    explicit AppSessionPrefs(std::shared_ptr<PreferencesDao> preferences) : preferences_(std::move(preferences)) {}

    // The device mode's name.
    TypedEntry<QString> deviceMode() const { return preferences_->stringEntry(deviceModeKey); }
    TypedEntry<bool> isLoggedIn() const { return preferences_->boolEntry(isLoggedInKey); }

    const std::shared_ptr<PreferencesDao>& preferences() const { return preferences_; }

private:
    std::shared_ptr<PreferencesDao> preferences_;
};
