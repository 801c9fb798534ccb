/*
 * Works out the figures of a shift display: duration texts, a day's break total, a 0 to 1 progress
 * share with its colour, and the time since a start. The functions keep no state and call no
 * order. A negative duration counts as zero in the three duration texts, and a missing or
 * unreadable start stays distinct from zero elapsed seconds.
 */
#include "features/attendance/view/widgets/single/shift_math.h"

#include <algorithm>

#include "features/attendance/domain/entities/attendance_time.h"

namespace shift_math {

QString fmtHm(qint64 seconds) {
    seconds = std::max<qint64>(0, seconds);
    // Seconds are dropped, not rounded: 3659 gives "1h:00m".
    return QStringLiteral("%1h:%2m").arg(seconds / 3600).arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
}

QString hms(qint64 seconds) {
    seconds = std::max<qint64>(0, seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString hm(qint64 seconds) {
    seconds = std::max<qint64>(0, seconds);
    return QStringLiteral("%1:%2").arg(seconds / 3600, 2, 10, QLatin1Char('0')).arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
}

qint64 dayBreakSeconds(const DayRecord& day) {
    qint64 total = 0;
    for (const BaseAttendanceRecord& record : day.attendanceRecords) {
        const auto* flexible = std::get_if<FlexibleAttendanceRecord>(&record);
        if (!flexible) continue;
        // A flexible record whose attendance holds another alternative adds nothing.
        if (const auto* attendance = std::get_if<FlexibleAttendance>(&flexible->attendance))
            total += attendance->usedBreakSec.value_or(0) + attendance->exceededBreakSec.value_or(0);
    }
    return total;
}

double fraction(qint64 attended, qint64 required) {
    // Tested before the division, so a zero requirement never becomes a divisor.
    if (required <= 0) return 0;
    return std::clamp(double(attended) / double(required), 0.0, 1.0);
}

QString requiredHours(qint64 requiredSec) {
    QString text = QString::number(double(requiredSec) / 3600.0, 'g', QLocale::FloatingPointShortest);
    // 28800 seconds print as "8" and gain ".0"; 27000 print as "7.5" and stay.
    if (!text.contains(u'.') && !text.contains(u'e')) text += QStringLiteral(".0");
    return text;
}

std::optional<qint64> secondsSince(const std::optional<QString>& start, const QDateTime& now) {
    if (!start) return std::nullopt;
    const std::optional<QDateTime> parsed = attendance_time::tryParseDateTime(*start);
    if (!parsed) return std::nullopt;
    return std::max<qint64>(0, parsed->secsTo(now));
}

QColor progressColor(double fraction, bool dark) {
    if (fraction >= 1) return QColor::fromRgba(dark ? 0xFF3DD68C : 0xFF067A53);
    // Exactly 0.5 falls through to the last colour.
    if (fraction > 0.5) return QColor::fromRgba(dark ? 0xFFF5C518 : 0xFF9B5A00);
    return QColor::fromRgba(dark ? 0xFFF87A32 : 0xFFB83E00);
}

}  // namespace shift_math
