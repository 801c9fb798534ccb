#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Dates and times as shown on screen: English or Arabic names and day-period markers ("AM"/"PM",
// "ص"/"م"), Western digits in both languages. Patterns are QLocale's; "AP" is the marker.
namespace display_date {

const QLocale& locale(bool arabic);
QString format(const QDateTime& value, const QString& pattern, bool arabic);
QString format(const QDate& value, const QString& pattern, bool arabic);
QString format(const QTime& value, const QString& pattern, bool arabic);

// Hour on a 12-hour clock, minutes and the marker: "5:07 PM", "5:07 م".
QString clock(const QTime& value, bool arabic);
// "Mar 5, 2026" / "5 مارس 2026".
QString date(const QDate& value, bool arabic);
// "Mar 5, 2:07 PM" / "5 مارس، 2:07 م".
QString monthDayClock(const QDateTime& value, bool arabic);

// Arabic-Indic and extended Arabic-Indic digits, separators and signs as their Western forms.
QString westernDigits(QString text);

}  // namespace display_date
