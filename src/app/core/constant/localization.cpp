/*
 * Limits the application to Arabic and English, whatever the territory, and picks the first
 * locale.
 */
#include "core/constant/localization.h"

QList<QLocale> Localization::supportedLocales() { return {QLocale(QLocale::Arabic), QLocale(QLocale::English)}; }

bool Localization::isSupported(const QLocale& locale) {
    return locale.language() == QLocale::Arabic || locale.language() == QLocale::English;
}

QLocale Localization::computeDefaultLocale(const QLocale& platform) {
    // ar_EG is kept whole, territory included; fr_FR becomes plain English.
    return isSupported(platform) ? platform : QLocale(QLocale::English);
}
