/*
 * Answers whether a cash session is open and runs the close as two steps, the server first and
 * then the local rows. Both handlers read the active session from the repository and compare it
 * with closedOnServer_, the id kept between a server close and the deletion of the rows. In both,
 * each repository await is followed by a check that the bloc still exists, since it may be
 * destroyed meanwhile.
 */
#include "features/point_of_sale/view/state/pos_session_gate_bloc.h"

#include <QPointer>

#include "features/point_of_sale/domain/repositories/pos_session_gate_repository.h"

namespace {

BilingualMessage messageOf(const Failure& failure) { return {failure.en, failure.ar}; }

}  // namespace

PosSessionGateBloc::PosSessionGateBloc(std::shared_ptr<PosSessionGateRepository> repository, QObject* parent)
    : Bloc(PosSessionGateInitial{}, parent), repository_(std::move(repository)) {}

QCoro::Task<> PosSessionGateBloc::onEvent(PosSessionGateEvent event, Emitter emit) {
    if (std::holds_alternative<PosSessionGateCheckSession>(event)) co_await onCheck(emit);
    else co_await onClose(std::get<PosSessionGateCloseSession>(std::move(event)), emit);
}

QCoro::Task<> PosSessionGateBloc::onCheck(Emitter emit) {
    QPointer<PosSessionGateBloc> self(this);
    const Result<std::optional<PosGateSession>> session = co_await repository_->activeSession();
    if (!self) co_return;
    // A failed read counts as no session. An empty closedOnServer_ differs from every id, so it
    // hides nothing.
    const bool open = session && *session && (*session)->id != closedOnServer_;
    emit(open ? PosSessionGateState(PosSessionGateHasSession{}) : PosSessionGateState(PosSessionGateNoSession{}));
}

QCoro::Task<> PosSessionGateBloc::onClose(PosSessionGateCloseSession event, Emitter emit) {
    QPointer<PosSessionGateBloc> self(this);
    emit(PosSessionGateLoading{});
    const Result<std::optional<PosGateSession>> session = co_await repository_->activeSession();
    if (!self) co_return;
    if (!session) {
        emit(PosSessionGateError{messageOf(session.error())});
        co_return;
    }
    if (!*session) {
        emit(PosSessionGateError{kNoActiveSession});
        co_return;
    }
    const PosGateSession active = **session;
    if (active.id != closedOnServer_) {
        const Result<void> closed = co_await repository_->closeOnServer(active, event.userId, event.pin,
                                                                        event.reasonOfCashDifference,
                                                                        event.closingCashAmount);
        if (!self) co_return;
        if (!closed) {
            emit(PosSessionGateError{messageOf(closed.error())});
            co_return;
        }
        // Set before the deletion: if that fails, the next close with this id skips the server
        // call and goes straight to the rows.
        closedOnServer_ = active.id;
    }
    const Result<void> deleted = co_await repository_->deleteAllSessions();
    if (!self) co_return;
    if (!deleted) {
        emit(PosSessionGateError{messageOf(deleted.error())});
        co_return;
    }
    // The rows are gone, so the id has nothing left to hide.
    closedOnServer_.reset();
    emit(PosSessionGateNoSession{});
}
