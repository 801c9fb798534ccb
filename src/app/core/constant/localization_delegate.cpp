/*
 * Checks a locale's language code and hands out the matching text table: load returns the shared
 * one, lookupAppLocalizations a new one that the caller owns.
 */
#include "core/constant/localization_delegate.h"

#include <stdexcept>

#include "core/constant/app_localizations.h"

namespace {
// The C locale counts as English, so a system without language settings is supported instead of
// raising the exception.
QString languageCode(const QLocale& locale) {
    // QLocale maps withdrawn codes ("iw", "in") to today's languages.
    return locale.language() == QLocale::C ? QStringLiteral("en") : QLocale::languageToCode(locale.language());
}
}  // namespace

bool AppLocalizationsDelegate::isSupported(const QLocale& locale) {
    const QString code = languageCode(locale);
    return code == QLatin1String("ar") || code == QLatin1String("en");
}

const AppLocalizations& AppLocalizationsDelegate::load(const QLocale& locale) {
    // The call is made only for its exception, hence the unused result. Without it, forLocale
    // would quietly answer an unsupported language with English.
    if (!isSupported(locale)) lookupAppLocalizations(locale);  // throws
    return AppLocalizations::forLocale(locale);
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale& locale) {
    const QString code = languageCode(locale);
    if (code == QLatin1String("ar")) return std::make_unique<AppLocalizationsAr>();
    if (code == QLatin1String("en")) return std::make_unique<AppLocalizationsEn>();
    throw std::invalid_argument(
        ("AppLocalizations.delegate failed to load unsupported locale \"" + locale.name() +
         "\". This is likely an issue with the localizations generation tool.")
            .toStdString());
}
