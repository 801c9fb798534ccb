/*
 * Turns attendance events into new copies of the three-part state. A load emits its part as
 * loading, awaits a use case, then emits that part as loaded or as an error, leaving the other two
 * parts as they are. Gathered pages and loaded months live in members beside the state, so a
 * failed load does not lose them. A reset advances generation_, and each load compares its own
 * copy of that number after the wait.
 */
#include "features/attendance/view/state/attendance_bloc.h"

#include <QPointer>

#include "core/helpers/clock.h"
#include "core/networking/rest_exceptions.h"


AttendanceBloc::AttendanceBloc(std::shared_ptr<AttendanceHistoryUseCase> history,
                               std::shared_ptr<EmployeeAttendanceHistoryUseCase> employeeHistory, Clock& clock)
    : Bloc(FeatureState{}), historyUseCase_(std::move(history)), employeeUseCase_(std::move(employeeHistory)),
      clock_(clock) {}

AttendanceError AttendanceBloc::errorOf(const Failure& failure) {
    AttendanceError error;
    error.message.insert(QStringLiteral("en"), failure.en);
    error.message.insert(QStringLiteral("ar"), failure.ar);
    error.icon = failure.icon;
    // The cast gives null both for a missing exception and for one of another type, so the next
    // line tests the pointer as well: no exception, or a ServerException, leaves isError false.
    const auto* server = dynamic_cast<const ServerException*>(failure.exception.get());
    error.isError = failure.exception && !server;
    return error;
}

AttendanceState& AttendanceBloc::partOf(FeatureState& state, ListKind kind) {
    return kind == ListKind::history ? state.historyState : state.activeState;
}

QCoro::Task<> AttendanceBloc::onEvent(AttendanceEvent event, Emitter emit) {
    if (std::holds_alternative<AttendanceResetBloc>(event)) {
        onReset(emit);
    } else if (std::holds_alternative<AttendanceGetHistory>(event)) {
        co_await onList(ListKind::history, emit);
    } else if (std::holds_alternative<AttendanceGetActive>(event)) {
        co_await onList(ListKind::active, emit);
    } else {
        // The last branch takes whatever is left. An event type added to the variant needs its own
        // branch above, as std::get throws on another alternative.
        co_await onEmployeeHistory(std::get<AttendanceGetEmployeeHistory>(std::move(event)), emit);
    }
}

// Leaves the gathered lists alone: the emitted state is initial again, and that makes the next
// onList clear its list.
void AttendanceBloc::onReset(Emitter emit) {
    lastEmployeeHistory_.reset();
    currMonthHistory_.reset();
    ++generation_;
    emit(FeatureState{});
}

QCoro::Task<> AttendanceBloc::onList(ListKind kind, Emitter emit) {
    QPointer<AttendanceBloc> self(this);
    const FeatureState& current = state();
    if (isInitial(kind == ListKind::history ? current.historyState : current.activeState)) data(kind).clear();
    // Returns before the loading state is emitted, so asking past the last page changes nothing on
    // screen.
    if (data(kind).reachedMax()) co_return;
    FeatureState loading = state();
    partOf(loading, kind) = AttendanceLoading{};
    emit(std::move(loading));

    const quint64 generation = generation_;
    ApiPaginationParams params{data(kind).nextPageUrl(), kind == ListKind::active ? activeQuery() : historyQuery()};
    // A copy of the pointer, so the use case lives through the wait even if the bloc is destroyed
    // meanwhile.
    const std::shared_ptr<AttendanceHistoryUseCase> useCase = historyUseCase_;
    const Result<AttendanceHistoryEntity> answer = co_await (*useCase)(std::move(params));
    // self comes first: generation_ is a member and may be read only while the bloc exists.
    if (!self || emit.isDone() || generation != generation_) co_return;

    // Read afresh, since another part may have changed during the wait and an older copy would
    // undo that. On failure the list keeps its records and next address, so a retry asks for the
    // same page.
    FeatureState next = state();
    if (!answer) {
        partOf(next, kind) = errorOf(answer.error());
        emit(std::move(next));
        co_return;
    }
    AttendanceRecordList& list = data(kind);
    // Records without a next address mean a list that is already complete, so the answer starts it
    // anew.
    if (!list.nextPageUrl() && !list.records().isEmpty()) list.clear();
    if (answer->attendances) list.append(*answer->attendances);
    list.setNextPageUrl(answer->pagination.nextPageUrl);
    AttendanceLoaded loaded;
    loaded.hasReachedMax = list.reachedMax();
    loaded.history = list.records();
    partOf(next, kind) = std::move(loaded);
    emit(std::move(next));
}

QCoro::Task<> AttendanceBloc::onEmployeeHistory(AttendanceGetEmployeeHistory event, Emitter emit) {
    QPointer<AttendanceBloc> self(this);
    FeatureState loading = state();
    loading.employeeHistoryState = AttendanceLoading{};
    emit(std::move(loading));

    const QDate today = clock_.now().toLocalTime().date();
    const int month = event.month.value_or(today.month());
    const int year = event.year.value_or(today.year());
    // On 15 March 2025, month 3 without a year is current and sends no body, while month 2 sends
    // "?month=2&year=2025".
    const bool current = !event.month || (month == today.month() && year == today.year());
    selectedMonth_ = month;
    std::optional<QJsonObject> body;
    if (!current)
        body = QJsonObject{{QStringLiteral("query"), QStringLiteral("?month=%1&year=%2").arg(month).arg(year)}};

    const quint64 generation = generation_;
    const std::shared_ptr<EmployeeAttendanceHistoryUseCase> useCase = employeeUseCase_;
    const Result<EmpAttendanceHist> answer = co_await (*useCase)(std::move(body));
    if (!self || emit.isDone() || generation != generation_) co_return;

    FeatureState next = state();
    if (!answer) {
        next.employeeHistoryState = errorOf(answer.error());
        emit(std::move(next));
        co_return;
    }
    lastEmployeeHistory_ = *answer;
    // Kept when another month loads, so the state below still carries the current month next to
    // the one asked for.
    if (current) currMonthHistory_ = *answer;
    AttendanceLoaded loaded;
    loaded.employeeHistory = *answer;
    loaded.currMonth = currMonthHistory_;
    next.employeeHistoryState = std::move(loaded);
    emit(std::move(next));
}
