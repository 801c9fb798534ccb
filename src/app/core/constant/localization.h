#pragma once

#include <QList>
#include <QLocale>

// The languages the application speaks and the locale of a first run.
class Localization {
public:
    Localization() = delete;

    // Arabic and English.
    static QList<QLocale> supportedLocales();
    static bool isSupported(const QLocale& locale);
    // The platform's locale when its language is supported, else English.
    static QLocale computeDefaultLocale(const QLocale& platform = QLocale::system());
};
