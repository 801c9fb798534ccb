/*
 * Picks the text table for a locale or widget and supplies the texts of both languages. Plain
 * texts come from one .def list that is expanded twice, with APP_TEXT taking the English and then
 * the Arabic argument, so the two tables cannot differ in their keys. Texts with a parameter are
 * written by hand for each language below.
 */
#include "core/constant/app_localizations.h"

#include <QObject>
#include <QVariant>

#include "core/constant/count_text.h"

const AppLocalizations& AppLocalizations::forLocale(const QLocale& locale) {
    // Both tables are built at the first call and live until the program ends, so callers may keep
    // the returned reference.
    static const AppLocalizationsEn english;
    static const AppLocalizationsAr arabic;
    // Only the language counts, not the territory: ar_EG and ar_SA share the Arabic table, while
    // fr_FR gets the English one.
    if (locale.language() == QLocale::Arabic) return arabic;
    return english;
}

// A widget's locale is its "locale" property.
const AppLocalizations& AppLocalizations::of(const QObject* widget) {
    // A null widget, or one whose property holds no locale, ends up with the application's default
    // QLocale.
    return forLocale(widget ? widget->property("locale").value<QLocale>() : QLocale());
}

#define APP_TEXT(key, en, ar) \
    QString AppLocalizationsEn::key() const { return QStringLiteral(en); }
#include "core/constant/app_localizations.def"
#undef APP_TEXT

// The macro must be undefined before this second definition, and the list must stay free of an
// include guard, or the Arabic bodies would be missing.
#define APP_TEXT(key, en, ar) \
    QString AppLocalizationsAr::key() const { return QStringLiteral(ar); }
#include "core/constant/app_localizations.def"
#undef APP_TEXT

QString AppLocalizationsEn::cs_has_difference(const QString& amount) const {
    return QStringLiteral("Difference of ") + amount;
}
QString AppLocalizationsEn::cs_syncing_orders(int count) const {
    // A count of 1 gives "Syncing 1 order...", 3 gives "Syncing 3 orders...".
    return QStringLiteral("Syncing ") + countText(count, count_nouns::lowerOrders, false) + QStringLiteral("...");
}
QString AppLocalizationsEn::reload_overlay_elapsed(const QString& value) const { return value; }
QString AppLocalizationsEn::reload_overlay_status_loading_dataset(const QString& dataset) const {
    return QStringLiteral("Loading ") + dataset + QStringLiteral(" data…");
}

QString AppLocalizationsAr::cs_has_difference(const QString& amount) const {
    return QStringLiteral("يوجد فرق ") + amount;
}
QString AppLocalizationsAr::cs_syncing_orders(int count) const {
    return QStringLiteral("جارٍ مزامنة ") + countText(count, count_nouns::lowerOrders, true) + QStringLiteral("...");
}
QString AppLocalizationsAr::reload_overlay_elapsed(const QString& value) const { return value; }
QString AppLocalizationsAr::reload_overlay_status_loading_dataset(const QString& dataset) const {
    return QStringLiteral("جاري تحميل بيانات ") + dataset + QStringLiteral("…");
}
