/*
 * Builds one-line texts of events and states, with absent values written as null. FeatureState
 * joins the texts of its three parts, and each part comes from the describe() of the alternative
 * it holds.
 */
#include "features/attendance/view/state/attendance_event.h"
#include "features/attendance/view/state/attendance_state.h"

#include "core/helpers/describe.h"

namespace {

QString orNull(const std::optional<int>& v) { return v ? QString::number(*v) : QStringLiteral("null"); }

}  // namespace

QString AttendanceGetEmployeeHistory::describe() const {
    return QStringLiteral("AttendanceEvent.getEmployeeAttendanceHistory(month: %1, year: %2)").arg(orNull(month), orNull(year));
}

QString AttendanceLoaded::describe() const {
    // Three outcomes: true, false, or null for a part that does not page.
    const QString reached = hasReachedMax ? (*hasReachedMax ? QStringLiteral("true") : QStringLiteral("false"))
                                          : QStringLiteral("null");
    // One arg call fills the places in a single pass, so a percent sign inside a value is not
    // taken for a place.
    return QStringLiteral("AttendanceState.loaded(hasReachedMax: %1, history: %2, employeeHistory: %3, currMonth: %4)")
        .arg(reached, history ? QStringLiteral("%1 records").arg(history->size()) : QStringLiteral("null"),
             employeeHistory ? employeeHistory->describe() : QStringLiteral("null"),
             currMonth ? currMonth->describe() : QStringLiteral("null"));
}

// Gives the English message alone; without one the text is empty.
QString AttendanceError::describe() const {
    return QStringLiteral("AttendanceState.error(message: %1, icon: %2, isError: %3)")
        .arg(message.value(QStringLiteral("en")), icon, isError ? QStringLiteral("true") : QStringLiteral("false"));
}

QString FeatureState::describe() const {
    // The leading :: is needed, as the member of the same name hides the free function.
    return QStringLiteral("FeatureState(historyState: %1, activeState: %2, employeeHistoryState: %3)")
        .arg(::describe(historyState), ::describe(activeState), ::describe(employeeHistoryState));
}
