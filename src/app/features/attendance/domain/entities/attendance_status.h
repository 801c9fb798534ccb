#pragma once

#include <QColor>
#include <QString>
#include <optional>

// The shared labels and colours of day and attendance statuses.
namespace attendance_status {

inline const QString kAbsent = QStringLiteral("absent");
inline const QString kTimeOff = QStringLiteral("time-off");
inline const QString kHoliday = QStringLiteral("holiday");

// "absent", "time-off" and "holiday": not worked time.
bool isInactive(const std::optional<QString>& status);

}  // namespace attendance_status

// The label of a status in English or Arabic; the fallback for any status the table lacks.
QString attendanceStatusLabel(const std::optional<QString>& status, bool arabic, const QString& fallback);
// The colour of a status in the light or dark theme; the fallback (else a grey) for any other.
QColor attendanceStatusColor(const std::optional<QString>& status, bool dark,
                             std::optional<QColor> fallback = std::nullopt);
