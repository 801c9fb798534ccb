/*
 * Builds the text form of each settings event and cuts a locale down to its language code, so
 * ar_EG and ar both give "ar".
 */
#include "app_setup/settings/settings_event.h"

QString localeLanguageCode(const QLocale& locale) { return QLocale::languageToCode(locale.language()); }

QString SettingsUpdateTheme::describe() const {
    return QStringLiteral("SettingsEvent.updateTheme(appTheme: ") + appTheme.describe() + QStringLiteral(")");
}

QString SettingsUpdateLocale::describe() const {
    return QStringLiteral("SettingsEvent.updateLocale(locale: ") + localeLanguageCode(locale) + QStringLiteral(")");
}
