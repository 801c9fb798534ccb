/*
 * Reads and writes the theme as three separate preference entries. Reading repairs as it goes: an
 * entry of the wrong type or an undecodable mode is logged and removed, so the next read finds it
 * absent. Writing stops at the first entry that fails.
 */
#include "app_setup/settings/theme_data_source_local.h"

#include <stdexcept>

#include "core/services/logging/logger_logging.h"

namespace {

// Reads an entry; a value of another type counts as absent and is removed, with a warning.
template <class T>
QCoro::Task<std::optional<T>> readOrDrop(TypedEntry<T> entry) {
    // The message is carried out of the handler because co_await is not allowed inside a catch
    // block, and the removal below must be awaited.
    QString problem;
    try {
        co_return entry.read();
    } catch (const PreferencesEntryError& e) {
        problem = e.message();
    }
    LoggerLogging::root().warning(QStringLiteral("Ignoring the stored setting %1 (%2); it was removed.")
                                      .arg(entry.key(), problem));
    co_await entry.remove();
    co_return std::nullopt;
}

// Turns a false write result into an exception, which ThemeRepositoryImpl::setTheme catches and
// returns as a write failure.
void requireWritten(bool written, const QString& key) {
    if (!written) throw std::runtime_error(QStringLiteral("The setting %1 could not be saved").arg(key).toStdString());
}

}  // namespace

ThemeDataSourceLocal::ThemeDataSourceLocal(std::shared_ptr<PreferencesStore> store)
    : PreferencesDao(std::move(store)) {}

QCoro::Task<std::optional<AppTheme>> ThemeDataSourceLocal::getTheme() {
    const std::optional<qint64> seed = co_await readOrDrop(intEntry(seedColorKey));
    std::optional<QString> modeText = co_await readOrDrop(stringEntry(modeKey));
    std::optional<ThemeMode> mode;
    QString undecodable;
    if (modeText) {
        try {
            mode = codec_.decode(*modeText);
        } catch (const ArgumentError& e) {
            undecodable = e.message();
        }
    }
    if (!undecodable.isEmpty()) {
        LoggerLogging::root().warning(
            QStringLiteral("Ignoring the stored setting %1 (%2); it was removed.").arg(modeKey, undecodable));
        co_await stringEntry(modeKey).remove();
    }
    // Read before the check for absence, so a density of the wrong type is removed even when no
    // theme is returned.
    const std::optional<QString> densityText = co_await readOrDrop(stringEntry(densityKey));
    if (!seed || !mode) co_return std::nullopt;
    // A missing or unknown density does not discard the theme; it falls back to comfortable.
    const DensityPreference density =
        densityText ? densityFromName(*densityText).value_or(DensityPreference::comfortable)
                    : DensityPreference::comfortable;
    // The cast brings the stored 64-bit number back to 32-bit ARGB: 4278190080 becomes 0xFF000000.
    co_return AppTheme{*mode, static_cast<quint32>(*seed), density};
}

QCoro::Task<> ThemeDataSourceLocal::setTheme(AppTheme theme) {
    requireWritten(co_await intEntry(seedColorKey).set(static_cast<qint64>(theme.seedColor)), seedColorKey);
    requireWritten(co_await stringEntry(modeKey).set(codec_.encode(theme.mode)), modeKey);
    requireWritten(co_await stringEntry(densityKey).set(densityName(theme.density)), densityKey);
}
