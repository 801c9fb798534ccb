/*
 * Turns slot times and attendance records into display text and tints. Slot texts are parsed by
 * attendance_time and worded by display_date in the language of the locale passed in, while the
 * working hours depend on the two instants alone.
 */
#include "features/attendance/domain/entities/attendance_history_entity.h"

#include "core/constant/display_date.h"
#include "features/attendance/domain/entities/attendance_time.h"

namespace {

QString slotTime(const QString& timeOfDay, const QDate& date, const QLocale& locale) {
    const std::optional<attendance_time::HourMinute> hm = attendance_time::parseTimeOfDay(timeOfDay);
    if (!hm) return timeOfDay;
    const QDateTime at = attendance_time::atHM(date, hm->hour, hm->minute);
    // The country part of the locale is ignored: any Arabic locale puts the day before the month,
    // any other language gets the month first.
    const bool arabic = locale.language() == QLocale::Arabic;
    const QString day = display_date::format(at.date(), arabic ? QStringLiteral("d MMM") : QStringLiteral("MMM d"), arabic);
    return day + u' ' + display_date::clock(at.time(), arabic);
}

}  // namespace

QString SlotDetailsEntity::startTime(const QDate& date, const QLocale& locale) const {
    return slotTime(start, date, locale);
}

QString SlotDetailsEntity::endTime(const QDate& date, const QLocale& locale) const {
    return slotTime(end, date, locale);
}

QColor AttendanceRecordEntity::color(bool dark) const {
    if (status == u"on time") return QColor::fromRgba(dark ? 0xFF26A69A : 0xFFA5D6A7);
    if (status == u"late") return QColor::fromRgba(dark ? 0xFFFFC233 : 0xFFFFE082);
    return QColor::fromRgba(0xFFEEEEEE);
}

QString AttendanceRecordEntity::workingHoursOf(const QDateTime& start, const std::optional<QDateTime>& end) {
    if (!end) return QStringLiteral("--");
    const qint64 ms = start.msecsTo(*end);
    if (ms < 0) return QStringLiteral("--");
    const qint64 hours = ms / 3'600'000;
    // Both divisions drop the fraction: 08:05:00 to 17:20:59 is 33,359,000 ms, so 9 hours and 555
    // - 540 = 15 minutes, shown as "09:15".
    const qint64 minutes = ms / 60'000 - hours * 60;
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

QString AttendanceRecordEntity::describe() const {
    return QStringLiteral("AttendanceRecordEntity(userId: %1, status: %2, start: %3, end: %4)")
        .arg(userId)
        .arg(status, start.toUTC().toString(Qt::ISODate),
             end ? end->toUTC().toString(Qt::ISODate) : QStringLiteral("null"));
}
