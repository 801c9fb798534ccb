/*
 * Lets the schema upgrade read, write and remove stored session entries by enum value. The token
 * goes to secure storage and is awaited, the signed-in flag is a bool preference, and the text
 * preferences are looked up through one shared switch. Rows are cleared on the connection handed
 * in, entries through the preferences object.
 */
#include "core/app_session/data/app_session_migration_store.h"

#include <stdexcept>

#include "core/app_session/data/app_session_local_data_source.h"
#include "core/app_session/data/app_session_prefs.h"

namespace {

// Picks the typed entry for the text preferences only, so callers must branch off the token and,
// where they accept it, the signed-in flag first.
TypedEntry<QString> textEntry(const AppSessionPrefs& prefs, MigrationSessionEntry entry) {
    switch (entry) {
        case MigrationSessionEntry::savedEmail: return prefs.savedEmail();
        case MigrationSessionEntry::activeTenantId: return prefs.activeTenantId();
        case MigrationSessionEntry::deviceMode: return prefs.deviceMode();
        case MigrationSessionEntry::deviceId: return prefs.deviceId();
        case MigrationSessionEntry::deviceName: return prefs.deviceName();
        case MigrationSessionEntry::deviceUuid: return prefs.deviceUuid();
        case MigrationSessionEntry::token:
        case MigrationSessionEntry::isLoggedIn: break;
    }
    // Reached for token and isLoggedIn: text(isLoggedIn) ends here, and the exception surfaces
    // when the caller awaits the task.
    throw std::logic_error("not a text preference");
}

}  // namespace

QCoro::Task<bool> AppSessionMigrationStore::has(MigrationSessionEntry entry) {
    // The copy lives in the coroutine frame, so the preferences stay alive across a suspension
    // even if this store is destroyed meanwhile.
    const auto prefs = prefs_;
    if (entry == MigrationSessionEntry::token) {
        const auto token = prefs->token();
        co_return (co_await token.read()).has_value();
    }
    // Tests presence, not the value: a stored false still answers true.
    if (entry == MigrationSessionEntry::isLoggedIn) co_return prefs->isLoggedIn().read().has_value();
    co_return textEntry(*prefs, entry).read().has_value();
}

QCoro::Task<std::optional<QString>> AppSessionMigrationStore::text(MigrationSessionEntry entry) {
    const auto prefs = prefs_;
    if (entry == MigrationSessionEntry::token) {
        const auto token = prefs->token();
        co_return co_await token.read();
    }
    co_return textEntry(*prefs, entry).read();
}

QCoro::Task<> AppSessionMigrationStore::setText(MigrationSessionEntry entry, QString value) {
    const auto prefs = prefs_;
    if (entry == MigrationSessionEntry::token) {
        co_await prefs->token().set(std::move(value));
        co_return;
    }
    co_await textEntry(*prefs, entry).set(std::move(value));
}

QCoro::Task<> AppSessionMigrationStore::setFlag(MigrationSessionEntry entry, bool value) {
    // Thrown inside the coroutine, so the caller sees it on awaiting the task, before anything is
    // written.
    if (entry != MigrationSessionEntry::isLoggedIn) throw std::logic_error("not a flag preference");
    const auto prefs = prefs_;
    co_await prefs->isLoggedIn().set(value);
}

QCoro::Task<> AppSessionMigrationStore::remove(MigrationSessionEntry entry) {
    const auto prefs = prefs_;
    if (entry == MigrationSessionEntry::token) co_await prefs->token().remove();
    else if (entry == MigrationSessionEntry::isLoggedIn) co_await prefs->isLoggedIn().remove();
    else co_await textEntry(*prefs, entry).remove();
}

void AppSessionMigrationStore::clearSessionRows(db::DbConnection& c) { AppSessionLocalDataSource::clearSessionRows(c); }

// The device UUID is outside clearAll, so has(deviceUuid) answers the same before and after.
QCoro::Task<> AppSessionMigrationStore::clearSessionEntries() {
    const auto prefs = prefs_;
    co_await prefs->clearAll();
}
