#pragma once

#include <QLocale>
#include <QString>

class QObject;

// The texts of the point of sale, the cash-session close and the data-reload overlay, in
// one table per language. Texts that take a value have a parameter.
class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;

    // The table of a language: Arabic for "ar", English otherwise.
    static const AppLocalizations& forLocale(const QLocale& locale);
    // The table of the widget's current language (its locale, inherited from its parents).
    static const AppLocalizations& of(const QObject* widget);

    virtual QString languageCode() const = 0;  // "en" or "ar"
    bool isEnglish() const { return languageCode() == QLatin1String("en"); }

#define APP_TEXT(key, en, ar) virtual QString key() const = 0;
#include "core/constant/app_localizations.def"
#undef APP_TEXT
    virtual QString cs_has_difference(const QString& amount) const = 0;
    virtual QString cs_syncing_orders(int count) const = 0;
    virtual QString reload_overlay_elapsed(const QString& value) const = 0;
    virtual QString reload_overlay_status_loading_dataset(const QString& dataset) const = 0;
};

class AppLocalizationsEn final : public AppLocalizations {
public:
    QString languageCode() const override { return QStringLiteral("en"); }
#define APP_TEXT(key, en, ar) QString key() const override;
#include "core/constant/app_localizations.def"
#undef APP_TEXT
    QString cs_has_difference(const QString& amount) const override;
    QString cs_syncing_orders(int count) const override;
    QString reload_overlay_elapsed(const QString& value) const override;
    QString reload_overlay_status_loading_dataset(const QString& dataset) const override;
};

class AppLocalizationsAr final : public AppLocalizations {
public:
    QString languageCode() const override { return QStringLiteral("ar"); }
#define APP_TEXT(key, en, ar) QString key() const override;
#include "core/constant/app_localizations.def"
#undef APP_TEXT
    QString cs_has_difference(const QString& amount) const override;
    QString cs_syncing_orders(int count) const override;
    QString reload_overlay_elapsed(const QString& value) const override;
    QString reload_overlay_status_loading_dataset(const QString& dataset) const override;
};
