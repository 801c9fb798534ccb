/*
 * Reads and writes the language code as a string entry in the preferences store, turning it into a
 * locale on the way out and back into a code on the way in.
 */
#include "app_setup/settings/locale_data_source_local.h"

#include <stdexcept>

#include "core/services/logging/logger_logging.h"

LocaleDataSourceLocal::LocaleDataSourceLocal(std::shared_ptr<PreferencesStore> store)
    : PreferencesDao(std::move(store)) {}

QCoro::Task<std::optional<QLocale>> LocaleDataSourceLocal::getLocale() {
    const TypedEntry<QString> entry = stringEntry(localeKey);
    std::optional<QString> code;
    QString problem;
    try {
        code = entry.read();
    } catch (const PreferencesEntryError& e) {
        // A handler cannot contain co_await, so the message is carried out of it and the entry is
        // removed below.
        problem = e.message();
    }
    if (!problem.isEmpty()) {
        LoggerLogging::root().warning(
            QStringLiteral("Ignoring the stored setting %1 (%2); it was removed.").arg(localeKey, problem));
        co_await entry.remove();
        co_return std::nullopt;
    }
    if (!code) co_return std::nullopt;
    const QLocale::Language language = QLocale::codeToLanguage(*code);
    if (language == QLocale::AnyLanguage) co_return std::nullopt;  // a code Qt does not know
    co_return QLocale(language);
}

QCoro::Task<> LocaleDataSourceLocal::setLocale(QLocale locale) {
    // Territory and script are dropped: en_GB is stored as "en".
    const QString code = QLocale::languageToCode(locale.language());
    if (!co_await stringEntry(localeKey).set(code))
        throw std::runtime_error(QStringLiteral("The setting %1 could not be saved").arg(localeKey).toStdString());
}
