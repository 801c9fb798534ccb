#pragma once

#include <QList>
#include <memory>
#include <optional>

#include "core/state/bloc.h"
#include "features/attendance/application/attendance_history_use_case.h"
#include "features/attendance/application/employee_attendance_history_use_case.h"
#include "features/attendance/view/state/attendance_event.h"
#include "features/attendance/view/state/attendance_record_list.h"
#include "features/attendance/view/state/attendance_state.h"

class Clock;

// The one state holder of the attendance page: the location's history list, today's active
// list and the employee's month, each its own part of the state. Besides the state it keeps the
// pages gathered so far and the last loaded months, which the views read while a part loads.
// A page or month asked for before a resetBloc is dropped when it arrives.
class AttendanceBloc final : public Bloc<AttendanceEvent, FeatureState> {
    Q_OBJECT
public:
    static QString activeQuery() { return QStringLiteral("?per_page=10&today=1"); }
    static QString historyQuery() { return QStringLiteral("?per_page=12&today=0"); }

    // The clock gives "now" for the current month; it must outlive the holder.
    AttendanceBloc(std::shared_ptr<AttendanceHistoryUseCase> history,
                   std::shared_ptr<EmployeeAttendanceHistoryUseCase> employeeHistory, Clock& clock);

    const QList<AttendanceRecordEntity>& historyList() const { return history_.records(); }
    const QList<AttendanceRecordEntity>& activeList() const { return active_.records(); }
    const std::optional<QString>& historyNextPageUrl() const { return history_.nextPageUrl(); }
    const std::optional<QString>& activeNextPageUrl() const { return active_.nextPageUrl(); }
    bool historyReachedMax() const { return history_.reachedMax(); }
    bool activeReachedMax() const { return active_.reachedMax(); }
    std::optional<int> selectedMonth() const { return selectedMonth_; }
    const std::optional<EmpAttendanceHist>& lastEmployeeHistory() const { return lastEmployeeHistory_; }
    const std::optional<EmpAttendanceHist>& currMonthHistory() const { return currMonthHistory_; }

    // A failure as the error form of a part.
    static AttendanceError errorOf(const Failure& failure);

protected:
    QCoro::Task<> onEvent(AttendanceEvent event, Emitter emit) override;

private:
    enum class ListKind { history, active };

    AttendanceRecordList& data(ListKind kind) { return kind == ListKind::history ? history_ : active_; }
    static AttendanceState& partOf(FeatureState& state, ListKind kind);

    void onReset(Emitter emit);
    QCoro::Task<> onList(ListKind kind, Emitter emit);
    QCoro::Task<> onEmployeeHistory(AttendanceGetEmployeeHistory event, Emitter emit);

    std::shared_ptr<AttendanceHistoryUseCase> historyUseCase_;
    std::shared_ptr<EmployeeAttendanceHistoryUseCase> employeeUseCase_;
    Clock& clock_;
    AttendanceRecordList history_;
    AttendanceRecordList active_;
    std::optional<int> selectedMonth_;
    std::optional<EmpAttendanceHist> lastEmployeeHistory_;
    std::optional<EmpAttendanceHist> currMonthHistory_;
    quint64 generation_ = 0;  // advanced by every reset
};
