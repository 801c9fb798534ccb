#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

#include "features/attendance/domain/entities/emp_attendance_hist.h"

// The figures the live shift block and the day detail share.
namespace shift_math {

// Whole hours, "h:", the minutes within the hour in two digits, "m" (30600 gives "8h:30m").
QString fmtHm(qint64 seconds);
// Hours, minutes and seconds in at least two digits each; hours are not wrapped at 24.
QString hms(qint64 seconds);
QString hm(qint64 seconds);
// The used and exceeded break seconds of the day's flexible records.
qint64 dayBreakSeconds(const DayRecord& day);
// attended / required within 0..1; 0 without a required time.
double fraction(qint64 attended, qint64 required);
// The required hours in shortest round-trip form with at least one decimal ("8.0", "7.5").
QString requiredHours(qint64 requiredSec);
// Whole seconds from a date-time text to now; none when absent or it does not parse. A start
// later than now counts 0.
std::optional<qint64> secondsSince(const std::optional<QString>& start, const QDateTime& now);
// The progress colour: green at the whole, yellow above half, orange at half and below.
QColor progressColor(double fraction, bool dark);

}  // namespace shift_math
