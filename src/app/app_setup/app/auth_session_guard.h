#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/auth/unauthorized_failure.h"
#include "core/routing/app_route.h"
#include "features/authenticate/view/auth_state.h"

class AuthFailureStream;
class Clock;

// What the 401 policy reads and sends: the sign-in, admin and session state holders, the
// root navigator, the error flash and error tracking.
class AuthGuardTargets {
public:
    enum class Level { info, warning };

    virtual ~AuthGuardTargets() = default;
    virtual bool hasNavigator() const = 0;
    virtual bool signInRunning() const = 0;
    virtual bool adminAuthenticating() const = 0;
    virtual AuthStatus authStatus() const = 0;
    virtual std::optional<AppRoute> currentRoute() const = 0;
    virtual QString location() const = 0;
    virtual AppSessionSnapshotPtr snapshot() const = 0;

    virtual void endAdminSession() = 0;
    virtual void signOutExpired() = 0;
    virtual void downgradeToPersonalMode() = 0;
    virtual void unbindDevice() = 0;
    // An error flash over the root navigator: English and Arabic, the current language's shown.
    virtual void showError(const QString& en, const QString& ar) = 0;
    virtual void report(const QString& message, Level level, const QJsonObject& context) = 0;
    // The sales still waiting in the outbox to be sent.
    virtual QCoro::Task<int> queuedSales() = 0;
};

// Applies the session policy to the 401 failures of the stream, at most once every two
// seconds (on the monotonic clock), so a burst of failing requests acts once. A refused POS
// session token is the sync engine's to renew: it neither shows anything nor takes the window,
// so the refusal of the location token that may follow is acted on at once. A device channel the
// realtime server refused signs the user out as well, outside the window. Shows its child.
class AuthSessionGuard : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kWindow{2000};

    AuthSessionGuard(AuthFailureStream& stream, Clock& clock, std::shared_ptr<AuthGuardTargets> targets,
                     QWidget* child = nullptr, QWidget* parent = nullptr);
    ~AuthSessionGuard() override;

    // Handles one failure (the stream's slot).
    void onFailure(const UnauthorizedFailure& failure);
    // The realtime server refused a device channel and the device is being unbound, which clears
    // the stored sign-in with it: the user is signed out as soon as the sign-in state is settled
    // (not while the start reads it or a sign-in flow runs).
    void onDeviceRefused();
    // The sign-in state changed: a refusal that waited for it is acted on.
    void onSignInChanged();

private:
    void applyPolicy(const UnauthorizedFailure& failure);
    void sayDeviceDeactivated();

    Clock& clock_;
    std::shared_ptr<AuthGuardTargets> targets_;
    std::optional<std::chrono::milliseconds> lastAccepted_;
    std::optional<DeviceMode> refusedMode_;  // the mode of a refused device waiting for its sign-out
    QMetaObject::Connection subscription_;
};
