/*
 * Parses date and time texts strictly and formats them for display. The parsers check length and
 * digit positions by hand before building a value and report failure as an empty optional, which
 * parseDateTime turns into an exception. The formatters that take a QDateTime convert it to local
 * time first, so a UTC instant and an unzoned local text are shown by the same rule.
 */
#include "features/attendance/domain/entities/attendance_time.h"

#include <QStringList>

#include "core/constant/display_date.h"

namespace attendance_time {

namespace {

bool digitsAt(const QString& s, qsizetype from, qsizetype count) {
    // The bound check comes before any character is read; number has none of its own and relies on
    // digitsAt having accepted the same range.
    if (from + count > s.size()) return false;
    for (qsizetype i = from; i < from + count; ++i)
        if (s.at(i) < u'0' || s.at(i) > u'9') return false;
    return true;
}

int number(const QString& s, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) value = value * 10 + (s.at(i).unicode() - u'0');
    return value;
}

}  // namespace

std::optional<QDateTime> tryParseDateTime(const QString& text) {
    QString s = text.trimmed();
    // Ten characters can only be a bare day, which becomes the start of that day in local time.
    if (s.size() == 10) {
        const std::optional<QDate> date = parseDayKey(s);
        if (!date) return std::nullopt;
        return date->startOfDay();
    }
    // Sixteen is the length of "2024-03-05T08:00", the shortest date and time accepted; the check
    // also makes index 10 valid below.
    if (s.size() < 16 || !parseDayKey(s.left(10))) return std::nullopt;
    if (s.at(10) == u' ' || s.at(10) == u't') s[10] = u'T';
    if (s.at(10) != u'T') return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!parsed.isValid()) return std::nullopt;
    // Text without a zone stays local; with one it becomes UTC, so "2024-03-05 08:00:00+03:00"
    // turns into 05:00 UTC.
    if (parsed.timeSpec() == Qt::LocalTime) return parsed;
    return parsed.toUTC();
}

QDateTime parseDateTime(const QString& text) {
    if (std::optional<QDateTime> parsed = tryParseDateTime(text)) return *parsed;
    throw AttendanceFormatError("not a date-time: " + text.left(40).toStdString());
}

std::optional<QDate> parseDayKey(const QString& text) {
    if (text.size() != 10 || !digitsAt(text, 0, 4) || text.at(4) != u'-' || !digitsAt(text, 5, 2) ||
        text.at(7) != u'-' || !digitsAt(text, 8, 2))
        return std::nullopt;
    const QDate date(number(text, 0, 4), number(text, 5, 2), number(text, 8, 2));
    // Digits in the right places can still name no day: 2023-02-29 is refused here.
    if (!date.isValid()) return std::nullopt;
    return date;
}

QString dayKey(const QDate& date) { return date.toString(Qt::ISODate); }

std::optional<HourMinute> parseTimeOfDay(const QString& text) {
    const QString s = text.trimmed();
    if (s.size() != 5 && s.size() != 8) return std::nullopt;
    if (!digitsAt(s, 0, 2) || s.at(2) != u':' || !digitsAt(s, 3, 2)) return std::nullopt;
    HourMinute hm{number(s, 0, 2), number(s, 3, 2), 0};
    if (s.size() == 8) {
        if (s.at(5) != u':' || !digitsAt(s, 6, 2)) return std::nullopt;
        hm.second = number(s, 6, 2);
    }
    // The length rule has already refused "8:00"; this one refuses "24:00" and a leap second of
    // 60.
    if (hm.hour > 23 || hm.minute > 59 || hm.second > 59) return std::nullopt;
    return hm;
}

QDateTime atHM(const QDate& date, int hour, int minute) { return QDateTime(date, QTime(hour, minute)); }

// The conversion comes before the day is taken: 22:30 UTC on 5 March belongs to 6 March in a UTC+3
// zone.
QDateTime dateOnly(const QDateTime& value) { return value.toLocalTime().date().startOfDay(); }

QString formatTime(const QDateTime& value) {
    const QTime t = value.toLocalTime().time();
    return QStringLiteral("%1:%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(t.minute(), 2, 10, QLatin1Char('0'));
}

namespace {

QString clockText(const QTime& t, bool padded, bool arabic) {
    return display_date::format(t, padded ? QStringLiteral("hh:mm AP") : QStringLiteral("h:mm AP"), arabic);
}

}  // namespace

QString formatClock(const QDateTime& value, bool arabic) { return clockText(value.toLocalTime().time(), false, arabic); }

QString fmtTime(const std::optional<QString>& text, bool arabic) {
    if (!text) return QStringLiteral("—");
    const std::optional<QDateTime> parsed = tryParseDateTime(*text);
    return parsed ? formatClock(*parsed, arabic) : QStringLiteral("—");
}

QString formatClockPadded(const QDateTime& value, bool arabic) {
    return clockText(value.toLocalTime().time(), true, arabic);
}

QString formatDayMonthYear(const QDateTime& value, bool arabic) {
    return display_date::format(value.toLocalTime().date(), QStringLiteral("d MMM yyyy"), arabic);
}

QString formatMonthDayClock(const QDateTime& value, bool arabic) {
    return display_date::monthDayClock(value.toLocalTime(), arabic);
}

QString formatToAmPm(const QString& timeOfDay, bool arabic) {
    const std::optional<HourMinute> hm = parseTimeOfDay(timeOfDay);
    if (!hm) return timeOfDay;
    return display_date::clock(QTime(hm->hour, hm->minute), arabic);
}

QString formatLtrTimeRange(const QString& from, const QString& to) {
    // The closing U+202C ends the embedding, so text appended after the range keeps its own
    // direction.
    return QChar(0x202A) + from + QStringLiteral(" \u2192 ") + to + QChar(0x202C);
}

QString localizedMonthName(const QLocale& locale, int month) {
    if (month < 1 || month > 12) throw std::invalid_argument("month: must be between 1 and 12 inclusive");
    // Year and day are fillers, as the pattern prints the month alone; the range check above keeps
    // the date valid.
    return display_date::format(QDate(2024, month, 1), QStringLiteral("MMMM"), locale.language() == QLocale::Arabic);
}

QString capitalizeWords(const QString& text) {
    QStringList words;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) words.append(word.left(1).toUpper() + word.mid(1));
    return words.join(u' ');
}

}  // namespace attendance_time
