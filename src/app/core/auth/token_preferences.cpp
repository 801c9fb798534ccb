/*
 * Reads single entries through the preferences DAO, and hands an old token over to its caller
 * while deleting the plain copy.
 */
#include "core/auth/token_preferences.h"

#include "core/cache/preferences_dao.h"

PreferencesTokenPreferences::PreferencesTokenPreferences(std::shared_ptr<PreferencesDao> preferences)
    : preferences_(std::move(preferences)) {}

std::optional<QString> PreferencesTokenPreferences::deviceModeName() const {
    try {
        return preferences_->stringEntry(QStringLiteral("session.device_mode")).read();
    } catch (const PreferencesEntryError&) {
        return std::nullopt;  // a value of another type counts as none
    }
}

QCoro::Task<std::optional<QString>> PreferencesTokenPreferences::takePlainValue(QString key) {
    const TypedEntry<QString> entry = preferences_->stringEntry(key);
    // This tests the raw value whatever its type, so an absent key ends here without a removal,
    // while an entry of the wrong type is still removed below and returned as none.
    if (!preferences_->store()->value(key)) co_return std::nullopt;
    std::optional<QString> value;
    try {
        value = entry.read();
    } catch (const PreferencesEntryError&) {
    }
    co_await entry.remove();  // a credential never stays in the plain store
    co_return value;
}
