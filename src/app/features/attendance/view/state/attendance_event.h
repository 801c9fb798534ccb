#pragma once

#include <QString>
#include <optional>
#include <variant>

struct AttendanceResetBloc {
    QString describe() const { return QStringLiteral("AttendanceEvent.resetBloc()"); }
    bool operator==(const AttendanceResetBloc&) const = default;
};
// The next page of the location's history list.
struct AttendanceGetHistory {
    QString describe() const { return QStringLiteral("AttendanceEvent.getAttendanceHistory()"); }
    bool operator==(const AttendanceGetHistory&) const = default;
};
// The next page of today's active list.
struct AttendanceGetActive {
    QString describe() const { return QStringLiteral("AttendanceEvent.getActiveAttendance()"); }
    bool operator==(const AttendanceGetActive&) const = default;
};
// A month of the employee's attendance; no month is the current one.
struct AttendanceGetEmployeeHistory {
    std::optional<int> month;
    std::optional<int> year;
    QString describe() const;
    bool operator==(const AttendanceGetEmployeeHistory&) const = default;
};

using AttendanceEvent =
    std::variant<AttendanceResetBloc, AttendanceGetHistory, AttendanceGetActive, AttendanceGetEmployeeHistory>;
