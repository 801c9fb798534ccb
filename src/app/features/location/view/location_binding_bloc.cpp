/*
 * Runs the set-up of a device: choosing tenant and location, checking a name, binding,
 * reactivating and renaming. Events enter through onEvent(), which handles plain selections itself
 * and passes the work that awaits to handlers. The handlers share state(), which other events can
 * change during a wait, so they copy it afresh before they emit and test a QPointer to see whether
 * the bloc still exists. Submitting and reactivating both end in bind(), which stores the token,
 * tells the session and waits until the session shows the binding.
 */
#include "features/location/view/location_binding_bloc.h"

#include <QCoreApplication>
#include <QPointer>
#include <coroutine>

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/domain/admin_token_source.h"
#include "core/auth/bearer_tokens.h"
#include "core/networking/failure_from_exception.h"
#include "core/networking/paging/paged_flow.h"
#include "core/networking/rest_exceptions.h"
#include "features/location/application/rename_device_use_case.h"
#include "features/authenticate/api/sign_in_records.h"
#include "features/location/application/check_device_name_use_case.h"
#include "features/location/application/get_devices_usecase.h"
#include "features/location/application/get_location_list_use_case.h"
#include "features/location/application/set_location_use_case.h"

namespace {

template <class T, class Variant>
struct IndexOf;
// Finds the position of a type in the variant at compile time. For variant<A, B, C>, B gives 1; a
// type that is not listed gives 3, one past the last index, and so matches no alternative.
template <class T, class... Ts>
struct IndexOf<T, std::variant<Ts...>> {
    static constexpr std::size_t value = [] {
        constexpr bool matches[] = {std::is_same_v<T, Ts>...};
        for (std::size_t i = 0; i < sizeof...(Ts); ++i)
            if (matches[i]) return i;
        return sizeof...(Ts);
    }();
};
template <class T>
constexpr std::size_t laneOf = IndexOf<T, LocationBindingEvent>::value;

using ErrorSink = std::function<Failure(const std::exception&)>;

// A page fetch whose errors other than a Failure end as the failure the sink gives.
template <class T>
QCoro::Task<Result<Paginated<T>>> guardedPage(QCoro::Task<Result<Paginated<T>>> fetch, ErrorSink onError) {
    // The co_await has to stay inside the try, because an exception from the fetch comes out at
    // that point. Returning the task without awaiting it would let the exception pass by the sink.
    try {
        co_return co_await std::move(fetch);
    } catch (const std::exception& e) {
        co_return std::unexpected(onError(e));
    }
}

// Resumes its coroutine at the first state of the session that `done` accepts, or when the limit
// passes on the clock. The resumption is posted, so neither the signal nor the timer is inside
// its own callback when the coroutine goes on. Copyable: the wait itself is shared.
struct BindingAwaiter {
    // Shared by the signal, the timer and the suspended coroutine. A handle that is set means that
    // the wait is still open.
    struct Wait {
        QMetaObject::Connection connection;
        std::unique_ptr<ClockTimer> timer;
        std::coroutine_handle<> handle;
        bool result = false;

        void finish(bool outcome) {
            // The first outcome wins. A state change and the timeout can both arrive, and a second
            // resume of the same coroutine would be undefined behaviour.
            if (!handle) return;
            QObject::disconnect(connection);
            if (timer) timer->stop();
            // Set before the resumption is posted, since await_resume() reads it.
            result = outcome;
            // The handle is emptied here and not after the resume, so a second finish() that comes
            // while the call is still queued returns at once.
            const std::coroutine_handle<> h = std::exchange(handle, {});
            QMetaObject::invokeMethod(QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
        }
    };

    AppSessionBloc* session;
    Clock* clock;
    std::chrono::milliseconds limit;
    std::function<bool()> done;
    std::shared_ptr<Wait> wait = std::make_shared<Wait>();

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        // Stored before the signal and the timer are set up, since finish() ignores a wait without
        // a handle.
        wait->handle = h;
        // The slot gets its own copy of the test and no pointer to the awaiter, so it does not
        // depend on which copy of the awaiter lives on.
        const std::function<bool()> accept = done;
        wait->connection = QObject::connect(session, &BlocBase::stateChanged, session, [w = wait, accept] {
            if (accept()) w->finish(true);
        });
        // The timer belongs to the wait, so its callback holds the wait weakly; a shared pointer
        // here would form a cycle that keeps both alive.
        wait->timer = clock->singleShot(limit, [w = std::weak_ptr<Wait>(wait)] {
            if (const auto shared = w.lock()) shared->finish(false);
        });
    }
    bool await_resume() const noexcept { return wait->result; }
};

}  // namespace

LocationBindingBloc::LocationBindingBloc(UseCases useCases, Session session, Clock& clock, QObject* parent)
    : Bloc(LocationBindingState{}, parent), useCases_(std::move(useCases)), session_(std::move(session)), clock_(clock) {}

LocationBindingBloc::~LocationBindingBloc() = default;

EventMode LocationBindingBloc::modeOf(std::size_t alternative) const {
    // The modes decide what happens to an event that arrives while one of its kind is running.
    // Loads, the name check and the reactivation drop the newcomer, a new search text replaces the
    // running one, and the rest, such as submit and rename, wait their turn.
    switch (alternative) {
    case laneOf<LocationBindingLocationsRequested>:
    case laneOf<LocationBindingRegisteredDevicesRequested>:
    case laneOf<LocationBindingDeviceNameCheckRequested>:
    case laneOf<LocationBindingReactivationRequested>: return EventMode::droppable;
    case laneOf<LocationBindingSearchChanged>: return EventMode::restartable;
    default: return EventMode::sequential;
    }
}

void LocationBindingBloc::requestReactivation() {
    add(LocationBindingReactivationRequested{});
}

DeviceReactivation::Progress LocationBindingBloc::reactivationProgress() const {
    // One status serves bind, reactivation and rename, so a failure of any of them shows up here.
    // The failure is gone again once the status moves on.
    const BindStatus& status = state().status;
    Progress progress{.running = std::holds_alternative<BindStatusSubmitting>(status), .failure = std::nullopt};
    if (const auto* failed = std::get_if<BindStatusFailure>(&status)) progress.failure = failed->failure;
    return progress;
}

QMetaObject::Connection LocationBindingBloc::onReactivationChanged(QObject* context, std::function<void()> changed) {
    return connect(this, &BlocBase::stateChanged, context, std::move(changed));
}

std::optional<QString> LocationBindingBloc::adminToken() const {
    // Having no admin source is a normal case and gives no token.
    return session_.admin ? session_.admin->adminToken() : std::nullopt;
}

Failure LocationBindingBloc::unexpectedFailure(const char* what, const std::exception* error) const {
    // A null error means that an answer or an outcome was refused without an exception; there is
    // then nothing to report, and just the failure is built.
    if (error)
        reportError(QStringLiteral("LocationBindingBloc: %1 failed: %2").arg(QLatin1String(what), QString::fromUtf8(error->what())));
    // Callers get the general server-error text; the detail of the exception goes to the report
    // alone.
    const ServerException exception(getFailure(FailureStrings::SERVER_ERROR), std::nullopt, QLatin1String(what));
    return failureFromException(exception);
}

QCoro::Task<> LocationBindingBloc::onEvent(LocationBindingEvent event, Emitter emit) {
    // Both events replace the whole state, so selections, lists, name check and status start from
    // their defaults.
    if (std::holds_alternative<LocationBindingStarted>(event) || std::holds_alternative<LocationBindingReset>(event)) {
        emit(LocationBindingState{});
        co_return;
    }
    if (const auto* userType = std::get_if<LocationBindingUserTypeSelected>(&event)) {
        // The pattern used throughout: copy the state, change one part, emit the copy. Fields that
        // are not touched keep their values.
        LocationBindingState next = state();
        next.selection.isPersonalDevice = userType->isPersonalDevice;
        emit(std::move(next));
        co_return;
    }
    if (const auto* picked = std::get_if<LocationBindingTenantSelected>(&event)) {
        const WizardSelection& current = state().selection;
        // Picking the same tenant again changes nothing, which keeps the chosen location and the
        // loaded pages.
        if (current.tenant && current.tenant->id == picked->tenant.id) co_return;
        LocationBindingState next = state();
        // Another tenant makes the location and both lists meaningless, so they are cleared in the
        // same emit. The kind of device does not depend on the tenant and is kept. The fresh slice
        // also drops the search text.
        next.selection = WizardSelection{current.isPersonalDevice, picked->tenant, std::nullopt};
        next.locations = PagedSlice<SelectLocationEntity>{};
        next.devices = PagedSlice<Device>{};
        emit(std::move(next));
        co_return;
    }
    if (const auto* picked = std::get_if<LocationBindingLocationSelected>(&event)) {
        LocationBindingState next = state();
        next.selection.location = picked->location;
        emit(std::move(next));
        co_return;
    }
    if (const auto* request = std::get_if<LocationBindingLocationsRequested>(&event)) {
        co_await onLocationsRequested(request->refresh, emit);
    } else if (const auto* devices = std::get_if<LocationBindingRegisteredDevicesRequested>(&event)) {
        co_await onRegisteredDevicesRequested(devices->refresh, emit);
    } else if (auto* search = std::get_if<LocationBindingSearchChanged>(&event)) {
        // The event was taken by value, so its contents can be moved into the handler.
        co_await onSearchChanged(std::move(*search), emit);
    } else if (auto* check = std::get_if<LocationBindingDeviceNameCheckRequested>(&event)) {
        co_await onDeviceNameCheck(std::move(*check), emit);
    } else if (auto* submitted = std::get_if<LocationBindingSubmitted>(&event)) {
        co_await onSubmitted(std::move(*submitted), emit);
    } else if (auto* rename = std::get_if<LocationBindingRenameDeviceRequested>(&event)) {
        co_await onRenameRequested(std::move(*rename), emit);
    } else if (std::holds_alternative<LocationBindingReactivationRequested>(event)) {
        co_await onReactivationRequested(emit);
    }
}

QCoro::Task<> LocationBindingBloc::onLocationsRequested(bool refresh, Emitter emit) {
    // A QPointer turns null when the bloc is destroyed. The coroutine can resume after that, so
    // self is tested before members are used again.
    QPointer<LocationBindingBloc> self(this);
    // Without a tenant there is nothing to ask for; the list goes back to idle instead of showing
    // a load or an error.
    if (!state().selection.tenant) {
        LocationBindingState next = state();
        next.locations.list = PagedAsync<SelectLocationEntity>::idle();
        emit(std::move(next));
        co_return;
    }
    PageMode mode = refresh ? PageMode::refresh : PageMode::loadMore;
    // Usually one pass. A load drops requests that arrive while it runs, so the loop catches up
    // itself: if "ma" is loading and the search becomes "main", the texts differ afterwards and a
    // second pass loads the first page for "main".
    while (true) {
        // The tenant is there on each pass: the check above covers the first one, and the exit
        // test at the end of the loop covers the later ones.
        const QString tenantId = state().selection.tenant->id;
        const PagedSlice<SelectLocationEntity> slice = state().locations;
        const QString search = slice.search;
        const auto useCase = useCases_.getLocationList;
        // The sink can run after the bloc is gone, when unexpectedFailure() can no longer be
        // called; an empty Failure then stands in.
        const ErrorSink sink = [self](const std::exception& e) {
            return self ? self->unexpectedFailure("the location list", &e) : Failure{};
        };
        // Captures copies of the use case and the tenant id instead of this, so a fetch does not
        // reach into the bloc.
        const PagedFlow::PageFetch<SelectLocationEntity> fetch = [useCase, tenantId, sink](PageRequest request) {
            return guardedPage<SelectLocationEntity>((*useCase)(std::move(request), tenantId), sink);
        };
        // Slices keep the search text current when they land: a newer search is not undone.
        const std::function<void(PagedSlice<SelectLocationEntity>)> onSlice = [self, emit](PagedSlice<SelectLocationEntity> s) {
            if (!self) return;
            // Read when the slice lands and not when the load began, so a selection made in the
            // meantime is kept.
            LocationBindingState next = self->state();
            s.search = next.locations.search;
            s.filters = next.locations.filters;
            next.locations = std::move(s);
            emit(std::move(next));
        };
        co_await PagedFlow::loadSlice<SelectLocationEntity>(slice, fetch, mode, onSlice);
        if (!self) co_return;
        // The search changed while the page loaded (its refresh was dropped): load its first page.
        const WizardSelection& now = state().selection;
        if (!now.tenant || now.tenant->id != tenantId || state().locations.search == search) co_return;
        // The pages loaded so far belong to the old search text, so the next pass starts over even
        // if the request was to load more.
        mode = PageMode::refresh;
    }
}

QCoro::Task<> LocationBindingBloc::onRegisteredDevicesRequested(bool refresh, Emitter emit) {
    QPointer<LocationBindingBloc> self(this);
    const WizardSelection selection = state().selection;
    // Registered devices belong to one location of one tenant, so both must be chosen before a
    // fetch.
    if (!selection.tenant || !selection.location) {
        LocationBindingState next = state();
        next.devices.list = PagedAsync<Device>::idle();
        emit(std::move(next));
        co_return;
    }
    const auto useCase = useCases_.getDevices;
    const QString tenantId = selection.tenant->id;
    const int locationId = selection.location->id;
    // Read once at the start, so the fetches of this request use the same token.
    const std::optional<QString> token = adminToken();
    const ErrorSink sink = [self](const std::exception& e) {
        return self ? self->unexpectedFailure("the registered devices", &e) : Failure{};
    };
    const PagedFlow::PageFetch<Device> fetch = [useCase, tenantId, locationId, token, sink](PageRequest request) {
        return guardedPage<Device>((*useCase)(std::move(request), tenantId, locationId, token), sink);
    };
    const std::function<void(PagedSlice<Device>)> onSlice = [self, emit](PagedSlice<Device> s) {
        if (!self) return;
        LocationBindingState next = self->state();
        // The slice is taken over whole; unlike the location list, there is no search text to
        // carry across.
        next.devices = std::move(s);
        emit(std::move(next));
    };
    const PagedSlice<Device> slice = state().devices;
    co_await PagedFlow::loadSlice<Device>(slice, fetch, refresh ? PageMode::refresh : PageMode::loadMore, onSlice);
}

QCoro::Task<> LocationBindingBloc::onSearchChanged(LocationBindingSearchChanged event, Emitter emit) {
    QPointer<LocationBindingBloc> self(this);
    LocationBindingState next = state();
    // Emitted before the wait, so a location load that is still running sees the new text when it
    // ends. "  main " and "main" count as the same search.
    next.locations.search = event.query.trimmed();
    next.locations.filters = {};
    emit(std::move(next));
    Clock& clock = clock_;
    // This wait and the restartable mode together hold back the load while the user types: a new
    // text replaces this handler during its sleep, and just the last one gets past it.
    co_await clock.sleep(kSearchWait);
    // Goes in as an event and not as a direct call, so it follows the mode of location requests.
    // The true asks for a refresh, since a new text needs its first page.
    if (self) self->add(LocationBindingLocationsRequested{true});
}

QCoro::Task<> LocationBindingBloc::onDeviceNameCheck(LocationBindingDeviceNameCheckRequested event, Emitter emit) {
    QPointer<LocationBindingBloc> self(this);
    const WizardSelection selection = state().selection;
    std::optional<int> locationId;
    // The location picked in the wizard comes first; the one in the session is used when none has
    // been picked.
    if (selection.location) locationId = selection.location->id;
    else if (const AppSessionSnapshotPtr snapshot = session_.appSession->currentSnapshot(); snapshot && snapshot->location)
        locationId = snapshot->location->id;
    // With no tenant or no location the check ends quietly and the former name status stays.
    if (!selection.tenant || !locationId) co_return;

    LocationBindingState checking = state();
    checking.nameCheck = NameCheckChecking{};
    emit(std::move(checking));

    CheckDeviceNameParams params{*locationId, event.deviceName.trimmed(), selection.tenant->id, adminToken()};
    const auto useCase = useCases_.checkDeviceName;
    // Starts as available and changes on failure. A taken name needs no branch of its own, because
    // the repository returns it as a failure.
    NameCheckStatus outcome = NameCheckAvailable{};
    try {
        Result<ApiResponse> result = co_await (*useCase)(std::move(params));
        if (!result) outcome = NameCheckUnavailable{result.error()};
    } catch (const std::exception& e) {
        if (!self) co_return;
        outcome = NameCheckUnavailable{unexpectedFailure("the device-name check", &e)};
    }
    if (!self) co_return;
    // A fresh copy, because the state may have changed while the server was asked.
    LocationBindingState next = state();
    next.nameCheck = std::move(outcome);
    emit(std::move(next));
}

QCoro::Task<> LocationBindingBloc::onSubmitted(LocationBindingSubmitted event, Emitter emit) {
    const WizardSelection selection = state().selection;
    // Tests that the kind of device has been chosen, not that it is personal: an optional holding
    // false passes.
    if (!selection.isPersonalDevice || !selection.tenant || !selection.location) co_return;
    const AppSessionSnapshotPtr snapshot = session_.appSession->currentSnapshot();
    // A device counts as new when the session has no snapshot or no device id. With no snapshot,
    // isNewDevice is true, formerStore is false, and the old device id and location token are sent
    // as absent.
    const bool isNewDevice = !snapshot || !snapshot->deviceId.has_value();
    const bool formerStore = snapshot && snapshot->deviceMode == DeviceMode::store;
    SetLocationParams params{selection.tenant->id,
                             selection.location->id,
                             isNewDevice,
                             event.deviceName,
                             snapshot ? snapshot->deviceId : std::nullopt,
                             snapshot ? snapshot->locationToken : std::nullopt,
                             adminToken()};
    co_await bind(std::move(params), *selection.tenant, *selection.isPersonalDevice, formerStore, emit);
}

QCoro::Task<> LocationBindingBloc::onReactivationRequested(Emitter emit) {
    const AppSessionSnapshotPtr snapshot = session_.appSession->currentSnapshot();
    // Reactivation repeats a known binding, so tenant, location, device id and name must be in the
    // snapshot. If one is missing, or no activation is needed, the state stays as it is.
    if (!snapshot || !snapshot->needsActivation() || !snapshot->activeTenant || !snapshot->location ||
        !snapshot->deviceId || !snapshot->deviceName)
        co_return;
    // The device keeps its id and name and is not new. The location token is left out, unlike in
    // onSubmitted().
    SetLocationParams params{snapshot->activeTenant->id,
                             snapshot->location->id,
                             false,
                             *snapshot->deviceName,
                             snapshot->deviceId,
                             std::nullopt,
                             adminToken()};
    // Bound as a store device that was one before: personal is false and formerStore is true.
    co_await bind(std::move(params), *snapshot->activeTenant, false, true, emit);
}

QCoro::Task<> LocationBindingBloc::bind(SetLocationParams params, TenantEntity tenant, bool personal, bool formerStore,
                                        Emitter emit) {
    QPointer<LocationBindingBloc> self(this);
    // Uses self without testing it, so after a co_await the test must come before a call to this.
    const auto withStatus = [self](BindStatus status) {
        LocationBindingState next = self->state();
        next.status = std::move(status);
        return next;
    };
    emit(withStatus(BindStatusSubmitting{}));

    // Copied out now, because params is moved into the use case below and both values are needed
    // after the answer.
    const bool isNewDevice = params.isNewDevice;
    const int locationId = params.id;
    const auto useCase = useCases_.setLocation;
    // Declared outside the try so that it can be read afterwards; it stays empty until the await
    // gives an answer.
    std::optional<Result<LocationSetResponse>> result;
    try {
        result = co_await (*useCase)(std::move(params));
    } catch (const std::exception& e) {
        if (!self) co_return;
        emit(withStatus(BindStatusFailure{unexpectedFailure("the device bind", &e)}));
        co_return;
    }
    if (!self) co_return;
    // A failure from the repository is shown as it is, with the server's own message; just
    // exceptions are turned into the general text.
    if (!*result) {
        emit(withStatus(BindStatusFailure{result->error()}));
        co_return;
    }
    const LocationSetResponse response = **result;
    // Without a token the session would drop the binding and unbind a working device: refuse the
    // answer before anything is written.
    if (response.token.trimmed().isEmpty()) {
        // Blanks alone count as no token. No exception was thrown, so null is passed.
        emit(withStatus(BindStatusFailure{unexpectedFailure("the device bind (no token)", nullptr)}));
        co_return;
    }
    // Own copies of the shared pointers keep both objects alive across the awaits, even if the
    // bloc is destroyed meanwhile.
    const auto tokens = session_.tokens;
    const auto appSession = session_.appSession;
    // The token is stored first: the bind event below does not carry it, yet waitForBinding()
    // expects the session's snapshot to show it.
    co_await tokens->setLocationToken(response.token);
    if (!self) co_return;

    // The two flags follow from the kind of device. A personal device that was a store gives false
    // and true; a store device gives true and false, whatever it was before.
    appSession->add(AppSessionBindDevice{toEntity(response.user), tenant, response.location, !personal,
                                         response.deviceId, response.deviceName, personal && formerStore});
    // Adding the event does not mean that the session has taken the binding, so success is
    // reported after its state shows it.
    const bool shown = co_await waitForBinding(tenant.id, locationId, response.token);
    if (!self) co_return;
    // The flag is set for a personal device that is new or was a store. Binding a known personal
    // device again gives false, and so does a reactivation.
    if (shown) emit(withStatus(BindStatusSuccess{response.message, personal && (isNewDevice || formerStore)}));
    else emit(withStatus(BindStatusFailure{unexpectedFailure("the session bind", nullptr)}));
}

QCoro::Task<bool> LocationBindingBloc::waitForBinding(QString tenantId, int locationId, QString token) {
    // The local shared pointer keeps the session alive for the whole wait. The test captures the
    // raw pointer, because it is stored in a connection of the session itself, and a shared one
    // there would make the session hold itself.
    const auto appSession = session_.appSession;
    AppSessionBloc* session = appSession.get();
    const std::function<bool()> done = [session, tenantId, locationId, token] {
        const AppSessionState& s = session->state();
        // The token is compared as well as tenant and location. When a device is bound again to
        // the same place, the ids match already and the new token alone tells the new binding from
        // the old.
        return s.isIdle() && s.snapshot && s.snapshot->activeTenant && s.snapshot->activeTenant->id == tenantId &&
               s.snapshot->location && s.snapshot->location->id == locationId && s.snapshot->locationToken == token;
    };
    // If no accepted state comes within kBindWait, the wait ends with false and bind() reports a
    // failure.
    BindingAwaiter awaiter{session, &clock_, kBindWait, done};
    const bool shown = co_await awaiter;
    co_return shown;
}

QCoro::Task<> LocationBindingBloc::onRenameRequested(LocationBindingRenameDeviceRequested event, Emitter emit) {
    QPointer<LocationBindingBloc> self(this);
    const auto withStatus = [self](BindStatus status) {
        LocationBindingState next = self->state();
        next.status = std::move(status);
        return next;
    };
    // Shares the status field with bind(), so this replaces an earlier bind result.
    emit(withStatus(BindStatusRenaming{}));
    const auto useCase = useCases_.renameDevice;
    const auto appSession = session_.appSession;
    std::optional<Result<RenameDeviceResponse>> result;
    try {
        // An exception and a returned failure both end in BindStatusFailure; the session is told
        // nothing in either case.
        result = co_await (*useCase)(event.deviceName);
    } catch (const std::exception& e) {
        if (!self) co_return;
        emit(withStatus(BindStatusFailure{unexpectedFailure("the device rename", &e)}));
        co_return;
    }
    if (!self) co_return;
    if (!*result) {
        emit(withStatus(BindStatusFailure{result->error()}));
        co_return;
    }
    // The id and the name come from the server's answer, not from the event, so the session takes
    // what the server returned.
    appSession->add(AppSessionRenameDevice{(*result)->deviceId, (*result)->deviceName});
    // Success is emitted right after the event is added, without waiting for the session as bind()
    // does.
    emit(withStatus(BindStatusRenameSuccess{(*result)->message, (*result)->deviceName}));
}
