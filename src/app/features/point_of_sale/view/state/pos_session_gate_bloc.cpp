#include "features/point_of_sale/view/state/pos_session_gate_bloc.h"

#include <QPointer>
#include <exception>

#include "core/components/database/daos/session_dao.h"
#include "core/networking/rest_exceptions.h"
#include "features/point_of_sale/data/datasources/pos_session_remote_data_source.h"

namespace {

// The REST layer's own bilingual message, else the failure's text in both languages.
BilingualMessage messageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const RestClientException& e) {
        return e.message;
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        return {text, text};
    } catch (...) {
        const QString text = QStringLiteral("Unknown error");
        return {text, text};
    }
}

}  // namespace

PosSessionGateBloc::PosSessionGateBloc(std::shared_ptr<SessionDao> sessions,
                                       std::shared_ptr<PosSessionRemoteDataSource> remote, QObject* parent)
    : Bloc(PosSessionGateInitial{}, parent), sessions_(std::move(sessions)), remote_(std::move(remote)) {}

QCoro::Task<> PosSessionGateBloc::onEvent(PosSessionGateEvent event, Emitter emit) {
    if (std::holds_alternative<PosSessionGateCheckSession>(event)) co_await onCheck(emit);
    else co_await onClose(std::get<PosSessionGateCloseSession>(std::move(event)), emit);
}

QCoro::Task<> PosSessionGateBloc::onCheck(Emitter emit) {
    QPointer<PosSessionGateBloc> self(this);
    bool open = false;
    try {
        const std::optional<db::PosSession> session = co_await sessions_->getActiveSession();
        if (!self) co_return;
        open = session && session->id != closedOnServer_;
    } catch (...) {
        open = false;
    }
    if (!self) co_return;
    emit(open ? PosSessionGateState(PosSessionGateHasSession{}) : PosSessionGateState(PosSessionGateNoSession{}));
}

QCoro::Task<> PosSessionGateBloc::onClose(PosSessionGateCloseSession event, Emitter emit) {
    QPointer<PosSessionGateBloc> self(this);
    emit(PosSessionGateLoading{});
    std::exception_ptr failure;
    try {
        const std::optional<db::PosSession> session = co_await sessions_->getActiveSession();
        if (!self) co_return;
        if (!session) {
            emit(PosSessionGateError{kNoActiveSession});
            co_return;
        }
        if (session->id != closedOnServer_) {
            std::optional<QString> token = session->personalAccessToken;
            if (token && token->isEmpty()) token.reset();
            co_await remote_->closeSession(std::move(token), event.userId, event.pin, session->id,
                                           event.reasonOfCashDifference, event.closingCashAmount);
            if (!self) co_return;
            closedOnServer_ = session->id;
        }
        co_await sessions_->deleteAllSessions();
        if (!self) co_return;
        closedOnServer_.reset();
        emit(PosSessionGateNoSession{});
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    emit(PosSessionGateError{messageOf(failure)});
}
