#pragma once

#include <QMetaObject>
#include <memory>

#include "core/app_session/domain/admin_token_source.h"
#include "core/state/bloc.h"
#include "features/admin/view/admin_session_event.h"
#include "features/admin/view/admin_session_state.h"

class AdminUseCase;
class AppSessionBloc;

// The admin session: an in-memory elevation of the device to an administrator's rights, one for
// the whole run. Nothing of it is stored. It ends on endRequested, and by itself when the session
// snapshot disappears while it is active. Its token goes out only as the personal-access-token
// choice of the binding requests.
class AdminSessionBloc final : public Bloc<AdminSessionEvent, AdminSessionState>, public AdminTokenSource {
public:
    AdminSessionBloc(std::shared_ptr<AdminUseCase> useCase, std::shared_ptr<AppSessionBloc> appSession,
                     QObject* parent = nullptr);
    ~AdminSessionBloc() override;

    bool isActive() const { return admin_session::isActive(state()); }
    bool isAuthenticating() const { return admin_session::isAuthenticating(state()); }
    std::optional<QString> token() const { return admin_session::tokenOf(state()); }
    std::optional<QString> adminToken() const override { return token(); }

    // Stops following the session, then closes.
    void close() override;

protected:
    QCoro::Task<> onEvent(AdminSessionEvent event, Emitter emit) override;

private:
    QCoro::Task<> login(AdminSessionLoginRequested event, Emitter emit);

    std::shared_ptr<AdminUseCase> useCase_;
    std::shared_ptr<AppSessionBloc> appSession_;
    QMetaObject::Connection appSessionSub_;
};
