#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

#include "core/helpers/json_read.h"

// A date or time text of an attendance answer that does not parse: a decoding error like any
// other field's.
class AttendanceFormatError : public JsonReadError {
public:
    using JsonReadError::JsonReadError;
};

// The time rule of the attendance feature. A date-time text is ISO-8601 (a space may stand for
// the "T"): with "Z" or an offset it is a UTC instant, without one a local time. Every time text
// shown is the local time of its instant, so an unzoned text reads as it stands.
namespace attendance_time {

// Raises AttendanceFormatError for a text that does not parse.
QDateTime parseDateTime(const QString& text);
std::optional<QDateTime> tryParseDateTime(const QString& text);
// A "yyyy-MM-dd" day key (ASCII digits) as a date; none for any other text.
std::optional<QDate> parseDayKey(const QString& text);
QString dayKey(const QDate& date);

struct HourMinute {
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const HourMinute&) const = default;
};
// A time of day, "HH:mm:ss" or "HH:mm" (surrounding space ignored); none otherwise.
std::optional<HourMinute> parseTimeOfDay(const QString& text);

// The local date-time of the date at h:m, and the local midnight of a date-time's local day.
QDateTime atHM(const QDate& date, int hour, int minute);
QDateTime dateOnly(const QDateTime& value);

// "HH:mm" of the value's local time.
QString formatTime(const QDateTime& value);
// "h:mm AM" of the value's local time: no leading zero, hours 0 and 12 give 12; the markers
// are "ص" and "م" in Arabic.
QString formatClock(const QDateTime& value, bool arabic);
// formatClock of a date-time text; "—" when there is none or it does not parse.
QString fmtTime(const std::optional<QString>& text, bool arabic);
// "hh:mm AM" of the value's local time; the markers are "ص" and "م" in Arabic.
QString formatClockPadded(const QDateTime& value, bool arabic);
// "d MMM yyyy" of the value's local day, the month's short name in the language.
QString formatDayMonthYear(const QDateTime& value, bool arabic);
// "MMM d, h:mm AM" of the value's local time ("d MMM، h:mm م" in Arabic).
QString formatMonthDayClock(const QDateTime& value, bool arabic);
// "h:mm AM" of a time-of-day text ("ص"/"م" in Arabic); the text itself when it does not parse.
QString formatToAmPm(const QString& timeOfDay, bool arabic);
// U+202A from " → " to U+202C: a range kept left to right inside Arabic text.
QString formatLtrTimeRange(const QString& from, const QString& to);
// The full name of a month (1 to 12) in the locale's language; std::invalid_argument otherwise.
QString localizedMonthName(const QLocale& locale, int month);
// Splits at single spaces, drops empty words, capitalises each and joins with single spaces.
QString capitalizeWords(const QString& text);

}  // namespace attendance_time
