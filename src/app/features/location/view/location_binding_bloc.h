#pragma once

#include <chrono>
#include <memory>

#include "core/app_session/domain/device_reactivation.h"
#include "core/helpers/clock.h"
#include "core/state/bloc.h"
#include "features/location/api/location_binding_event.h"
#include "features/location/api/location_binding_state.h"

class AdminTokenSource;
class AppSessionBloc;
class BearerTokens;
class CheckDeviceNameUseCase;
class GetDevicesUsecase;
class GetLocationListUseCase;
class RenameDeviceUseCase;
class SetLocationUseCase;
struct SetLocationParams;

// The one binding state holder of the run, behind the setup wizard, the rebind wizard and the
// device naming section. Each event kind has its own queue: the list requests and the name check
// are dropped while one of their kind runs, a search change restarts its handler. A bind
// registers the device on the server, stores its location token, hands the binding to the session
// and waits (at most kBindWait on the clock) until the session shows it. The session snapshot and
// the admin token are read at each use, never kept. A store device that lost its location token
// is activated again under its kept id and name. Running loads are not cancelled by a reset:
// what they bring lands in the then-current state.
class LocationBindingBloc final : public Bloc<LocationBindingEvent, LocationBindingState>, public DeviceReactivation {
public:
    static constexpr std::chrono::milliseconds kSearchWait{300};
    static constexpr std::chrono::milliseconds kBindWait{8000};

    struct UseCases {
        std::shared_ptr<GetLocationListUseCase> getLocationList;
        std::shared_ptr<GetDevicesUsecase> getDevices;
        std::shared_ptr<SetLocationUseCase> setLocation;
        std::shared_ptr<RenameDeviceUseCase> renameDevice;
        std::shared_ptr<CheckDeviceNameUseCase> checkDeviceName;
    };
    struct Session {
        std::shared_ptr<AppSessionBloc> appSession;
        std::shared_ptr<const AdminTokenSource> admin;  // may be absent: no admin token then
        std::shared_ptr<BearerTokens> tokens;           // where the new location token is stored
    };

    LocationBindingBloc(UseCases useCases, Session session, Clock& clock, QObject* parent = nullptr);
    ~LocationBindingBloc() override;

    void requestReactivation() override;
    Progress reactivationProgress() const override;
    QMetaObject::Connection onReactivationChanged(QObject* context, std::function<void()> changed) override;

protected:
    QCoro::Task<> onEvent(LocationBindingEvent event, Emitter emit) override;
    EventMode modeOf(std::size_t alternative) const override;

private:
    QCoro::Task<> onLocationsRequested(bool refresh, Emitter emit);
    QCoro::Task<> onRegisteredDevicesRequested(bool refresh, Emitter emit);
    QCoro::Task<> onSearchChanged(LocationBindingSearchChanged event, Emitter emit);
    QCoro::Task<> onDeviceNameCheck(LocationBindingDeviceNameCheckRequested event, Emitter emit);
    QCoro::Task<> onSubmitted(LocationBindingSubmitted event, Emitter emit);
    QCoro::Task<> onReactivationRequested(Emitter emit);
    // Sends the bind, stores the new location token, hands the binding to the session and waits
    // for it there; the status follows each step.
    QCoro::Task<> bind(SetLocationParams params, TenantEntity tenant, bool personal, bool formerStore, Emitter emit);
    QCoro::Task<> onRenameRequested(LocationBindingRenameDeviceRequested event, Emitter emit);
    // Resolves when the session is idle with this tenant active, this location bound and this
    // location token; false when the wait runs out first.
    QCoro::Task<bool> waitForBinding(QString tenantId, int locationId, QString token);

    std::optional<QString> adminToken() const;
    // The server-error failure, for a bind the session never shows and for errors that are not a
    // Failure (reported first).
    Failure unexpectedFailure(const char* what, const std::exception* error) const;

    UseCases useCases_;
    Session session_;
    Clock& clock_;
};
