/*
 * Formats dates and times through one of two fixed locales, then turns the figures Western. The
 * named formats (clock, date, monthDayClock) only choose a pattern per language and go through the
 * format overloads, which end in westernDigits; new formats should do the same to keep the digits
 * uniform.
 */
#include "core/constant/display_date.h"

namespace display_date {

const QLocale& locale(bool arabic) {
    // Fixed territories keep the output independent of the system's settings; as statics they can
    // be returned by reference.
    static const QLocale en(QLocale::English, QLocale::UnitedStates);
    static const QLocale ar(QLocale::Arabic, QLocale::SaudiArabia);
    return arabic ? ar : en;
}

QString westernDigits(QString text) {
    // The text is a by-value copy, so it is edited in place. Each digit keeps its distance from
    // its block's zero: 0x0663 - 0x0660 = 3 becomes '3'.
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x0660 && u <= 0x0669) c = QChar(u'0' + (u - 0x0660));
        else if (u >= 0x06F0 && u <= 0x06F9) c = QChar(u'0' + (u - 0x06F0));
        else if (u == 0x066B) c = QLatin1Char('.');  // Arabic decimal separator
        else if (u == 0x066C) c = QLatin1Char(',');  // Arabic thousands separator
    }
    text.remove(QChar(0x061C));  // the Arabic letter mark some locales put around figures
    return text;
}

QString format(const QDateTime& value, const QString& pattern, bool arabic) {
    return westernDigits(locale(arabic).toString(value, pattern));
}

QString format(const QDate& value, const QString& pattern, bool arabic) {
    return westernDigits(locale(arabic).toString(value, pattern));
}

QString format(const QTime& value, const QString& pattern, bool arabic) {
    return westernDigits(locale(arabic).toString(value, pattern));
}

QString clock(const QTime& value, bool arabic) { return format(value, QStringLiteral("h:mm AP"), arabic); }

QString date(const QDate& value, bool arabic) {
    return format(value, arabic ? QStringLiteral("d MMM yyyy") : QStringLiteral("MMM d, yyyy"), arabic);
}

QString monthDayClock(const QDateTime& value, bool arabic) {
    // Day and time are formatted apart so that each language gets its own comma between them. Both
    // are read in the time zone the value carries; nothing is converted to local time here.
    const QString day = format(value.date(), arabic ? QStringLiteral("d MMM") : QStringLiteral("MMM d"), arabic);
    return day + (arabic ? QStringLiteral("، ") : QStringLiteral(", ")) + clock(value.time(), arabic);
}

}  // namespace display_date
