#pragma once

#include <QCoroTask>
#include <QLocale>
#include <memory>
#include <optional>

#include "core/cache/preferences_dao.h"

// The chosen language code, under localeKey.
class LocaleDataSourceLocal : public PreferencesDao {
public:
    static inline const QString localeKey = QStringLiteral("settings.locale");

    explicit LocaleDataSourceLocal(std::shared_ptr<PreferencesStore> store);

    // The stored language as a locale (language only), or absent. A wrongly typed or
    // unknown value counts as absent: it is removed with a warning.
    QCoro::Task<std::optional<QLocale>> getLocale();
    // Writes the locale's language code; throws when the write fails.
    QCoro::Task<> setLocale(QLocale locale);
};
