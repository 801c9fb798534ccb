#pragma once

#include <QLocale>
#include <QString>
#include <memory>

class AppLocalizations;

// Hands the generated localizations to the views: Arabic and English, nothing else.
class AppLocalizationsDelegate {
public:
    // True when the locale's language code (withdrawn codes replaced) is "ar" or "en".
    static bool isSupported(const QLocale& locale);
    // The table of a supported locale, at once.
    static const AppLocalizations& load(const QLocale& locale);
    // The tables never change while the language stays.
    static bool shouldReload(const AppLocalizationsDelegate& /*previous*/) { return false; }
};

// A new table for "ar" or "en"; any other language is a programming error and throws
// std::invalid_argument.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale& locale);
