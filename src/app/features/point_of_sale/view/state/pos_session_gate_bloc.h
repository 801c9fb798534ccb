#pragma once

#include <memory>
#include <optional>

#include "core/state/bloc.h"
#include "features/point_of_sale/view/state/pos_session_gate_event.h"
#include "features/point_of_sale/view/state/pos_session_gate_state.h"

class PosSessionGateRepository;

// Checks for the active cash session and closes it: on the server first, then every local
// session row. A session the server closed whose local rows could not be deleted is remembered,
// so the next close only deletes the rows and checking reports no session.
class PosSessionGateBloc final : public Bloc<PosSessionGateEvent, PosSessionGateState> {
public:
    static inline const BilingualMessage kNoActiveSession{QStringLiteral("No active session found."),
                                                          QStringLiteral("لا توجد جلسة متاحة")};

    explicit PosSessionGateBloc(std::shared_ptr<PosSessionGateRepository> repository, QObject* parent = nullptr);

    std::optional<qint64> closedOnServer() const { return closedOnServer_; }

protected:
    QCoro::Task<> onEvent(PosSessionGateEvent event, Emitter emit) override;

private:
    QCoro::Task<> onCheck(Emitter emit);
    QCoro::Task<> onClose(PosSessionGateCloseSession event, Emitter emit);

    std::shared_ptr<PosSessionGateRepository> repository_;
    std::optional<qint64> closedOnServer_;
};
