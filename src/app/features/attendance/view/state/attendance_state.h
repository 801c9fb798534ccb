/*
 * Defines the values the attendance page is drawn from: each part is initial, loading, loaded or
 * an error, and FeatureState holds three such parts side by side. The types are plain values
 * compared member by member, so two errors with the same content are equal even when they come
 * from different requests. The helpers at the end test or open a part.
 */
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <variant>

#include "features/attendance/domain/entities/attendance_history_entity.h"
#include "features/attendance/domain/entities/emp_attendance_hist.h"

// First in the variant, so a default-made FeatureState has its three parts initial.
struct AttendanceInitial {
    QString describe() const { return QStringLiteral("AttendanceState.initial()"); }
    bool operator==(const AttendanceInitial&) const = default;
};
struct AttendanceLoading {
    QString describe() const { return QStringLiteral("AttendanceState.loading()"); }
    bool operator==(const AttendanceLoading&) const = default;
};
// A list part uses hasReachedMax and history; the employee part employeeHistory and currMonth.
struct AttendanceLoaded {
    std::optional<bool> hasReachedMax;
    std::optional<QList<AttendanceRecordEntity>> history;
    std::optional<EmpAttendanceHist> employeeHistory;
    std::optional<EmpAttendanceHist> currMonth;
    QString describe() const;
    bool operator==(const AttendanceLoaded&) const = default;
};
// A failure ready to show. The message may lack a language, so a reader needs a fallback.
struct AttendanceError {
    QMap<QString, QString> message;  // by language code
    QString icon;
    bool isError = false;  // the error look; false for a server or connection problem
    QString describe() const;
    bool operator==(const AttendanceError&) const = default;
};
using AttendanceState = std::variant<AttendanceInitial, AttendanceLoading, AttendanceLoaded, AttendanceError>;

inline bool isInitial(const AttendanceState& s) { return std::holds_alternative<AttendanceInitial>(s); }
inline bool isLoading(const AttendanceState& s) { return std::holds_alternative<AttendanceLoading>(s); }
// Points into the given state and is null for another alternative. The state must outlive the
// pointer, so do not pass a temporary.
inline const AttendanceLoaded* loadedOf(const AttendanceState& s) { return std::get_if<AttendanceLoaded>(&s); }
inline const AttendanceError* errorOf(const AttendanceState& s) { return std::get_if<AttendanceError>(&s); }

// The attendance holder's one state: three independent parts.
struct FeatureState {
    AttendanceState historyState;
    AttendanceState activeState;
    AttendanceState employeeHistoryState;
    QString describe() const;
    bool operator==(const FeatureState&) const = default;
};
