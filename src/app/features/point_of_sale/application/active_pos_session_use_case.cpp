/*
 * Reads the open session from the session store, once as a Result or live as a watch. The session
 * passes through unchanged; only the cashier text is picked out of it here.
 */
#include "features/point_of_sale/application/active_pos_session_use_case.h"

#include "core/components/database/daos/session_dao.h"
#include "core/networking/result_of.h"

ActivePosSessionUseCase::ActivePosSessionUseCase(std::shared_ptr<SessionDao> sessions)
    : sessions_(std::move(sessions)) {}

QCoro::Task<Result<std::optional<db::PosSession>>> ActivePosSessionUseCase::read() {
    return resultOf(sessions_->getActiveSession());
}

QCoro::Task<Result<std::optional<QString>>> ActivePosSessionUseCase::cashierInfo() {
    // The local share keeps the store alive across the await even if this object is destroyed
    // meanwhile.
    const std::shared_ptr<SessionDao> sessions = sessions_;
    const Result<std::optional<db::PosSession>> open = co_await resultOf(sessions->getActiveSession());
    if (!open) co_return std::unexpected(open.error());
    co_return *open ? (*open)->cashierInfo : std::nullopt;
}

db::WatchSubscription ActivePosSessionUseCase::watch(QObject* context, OnSession onValue) {
    return sessions_->watchActiveSession(context, std::move(onValue));
}
