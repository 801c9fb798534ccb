/*
 * Answers refused tokens with a sign-out, a device change or the end of the admin session, and a
 * message in English and Arabic. Failures from the stream pass through onFailure, which drops sync
 * tunnel calls and quick repeats, to applyPolicy, which chooses by sign-in status, route, token
 * and device mode. A refused device takes another path: onDeviceRefused stores the mode in
 * refusedMode_, and onSignInChanged acts on it once the sign-in has settled. Both paths read and
 * change the application through targets_.
 */
#include "app_setup/app/auth_session_guard.h"

#include <QUrl>
#include <QVBoxLayout>

#include "core/env/env.h"

#include "core/auth/auth_failure_stream.h"
#include "core/helpers/clock.h"
#include "core/helpers/detached.h"

namespace {

const QString kSessionEn = QStringLiteral("Your session has expired. Please log in again.");
const QString kSessionAr = QStringLiteral("لقد انتهت صلاحية جلستك. سجل دخولك مرة أخرى");
const QString kDeviceEn = QStringLiteral("This device is no longer activated.");
const QString kDeviceAr = QStringLiteral("هذا الجهاز لم يعد مفعّلًا");
const QString kAdminEn = QStringLiteral("Admin session expired.");
const QString kAdminAr = QStringLiteral("انتهت صلاحية صلاحيات المشرف");
const QString kStoreRefusedEn = QStringLiteral("The server no longer accepts this device's access. An administrator "
                                               "must sign in and activate the device again.");
const QString kStoreRefusedAr = QStringLiteral("لم يعد الخادم يقبل صلاحية هذا الجهاز. يجب أن يسجّل مشرف الدخول "
                                               "ويفعّل الجهاز مرة أخرى.");

// The POS session's own token is sent only through the point of sale's sync tunnel.
bool isPosSessionCall(const QString& endpoint) {
    // Only the path is compared, so a host or a query in the endpoint makes no difference.
    const QString path = QUrl(endpoint).path();
    // An empty tunnel must be skipped: every path ends with the empty string, so it would match
    // every call.
    for (const QString& tunnel : {Env::posSyncPush(), Env::posSyncPull()})
        if (!tunnel.isEmpty() && path.endsWith(tunnel)) return true;
    return false;
}

// Cuts the prefix by its length without looking for it, so it relies on describe() answering in
// the form "TokenSource.pat", which becomes "pat".
QString tokenName(TokenSource source) { return describe(source).mid(QStringLiteral("TokenSource.").size()); }

}  // namespace

AuthSessionGuard::AuthSessionGuard(AuthFailureStream& stream, Clock& clock, std::shared_ptr<AuthGuardTargets> targets,
                                   QWidget* child, QWidget* parent)
    : QWidget(parent), clock_(clock), targets_(std::move(targets)) {
    setObjectName(QStringLiteral("authSessionGuard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) layout->addWidget(child);
    subscription_ = connect(&stream, &AuthFailureStream::failed, this, &AuthSessionGuard::onFailure);
}

AuthSessionGuard::~AuthSessionGuard() { disconnect(subscription_); }

void AuthSessionGuard::onFailure(const UnauthorizedFailure& failure) {
    // The sync engine reads the session again itself and says whether that worked.
    if (failure.usedToken == TokenSource::pat && isPosSessionCall(failure.endpoint)) return;
    // The window runs from the last accepted failure. With failures at 0, 0.6 and 1.1 times
    // kWindow, the first and third are accepted and the second is dropped.
    const std::chrono::milliseconds now = clock_.elapsed();
    if (lastAccepted_ && now - *lastAccepted_ < kWindow) return;  // a dropped one does not extend the window
    // Set before the policy runs, so a failure that applyPolicy then leaves alone, say during a
    // sign-in, also opens the window.
    lastAccepted_ = now;
    applyPolicy(failure);
}

// The early returns leave alone a failure that comes with no navigator, during a sign-in, or with
// nobody signed in. The order of the later checks matters: the admin token is dealt with before
// the device mode is read, so its case needs no snapshot.
void AuthSessionGuard::applyPolicy(const UnauthorizedFailure& failure) {
    AuthGuardTargets& t = *targets_;
    if (!t.hasNavigator()) return;
    if (t.signInRunning() || t.adminAuthenticating()) return;
    const AuthStatus status = t.authStatus();
    if (status != AuthStatus::authenticated && status != AuthStatus::admin) return;
    // Only a known route that needs no device mode stops the policy; when the route is unknown, it
    // goes on.
    if (const std::optional<AppRoute> route = t.currentRoute(); route && !AppRouteNavigation::requiresMode(*route)) return;
    if (failure.usedToken == TokenSource::pat) {
        t.endAdminSession();
        t.showError(kAdminEn, kAdminAr);
        return;
    }
    const AppSessionSnapshotPtr snapshot = t.snapshot();
    // Without a chosen mode no branch below can be picked, so the failure is only reported and the
    // user stays signed in.
    if (!snapshot || snapshot->deviceMode == DeviceMode::unClaimed) {
        t.report(QStringLiteral("401 received before device mode was chosen — skipping policy"),
                 AuthGuardTargets::Level::info,
                 QJsonObject{{QStringLiteral("mode"), snapshot ? device_mode::name(snapshot->deviceMode) : QStringLiteral("null")},
                             {QStringLiteral("usedToken"), tokenName(failure.usedToken)},
                             {QStringLiteral("endpoint"), failure.endpoint},
                             {QStringLiteral("route"), t.location()}});
        return;
    }
    const DeviceMode mode = snapshot->deviceMode;
    // In personal mode the token makes no difference here, since the admin one has already
    // returned. In locationPersonal mode it decides: a refused user token ends the session, a
    // refused location token only downgrades the device.
    if (mode == DeviceMode::personal ||
        (mode == DeviceMode::locationPersonal && failure.usedToken == TokenSource::user)) {
        t.signOutExpired();
        t.showError(kSessionEn, kSessionAr);
    } else if (mode == DeviceMode::locationPersonal && failure.usedToken == TokenSource::location) {
        t.downgradeToPersonalMode();
        t.showError(kDeviceEn, kDeviceAr);
    } else if (mode == DeviceMode::store && failure.usedToken == TokenSource::location) {
        // A device that had no location token to send keeps its binding for its activation.
        if (!snapshot->needsActivation()) t.unbindDevice();
        t.signOutExpired();
        sayDeviceDeactivated();
    } else {
        // Reached, for example, by a user token refused in store mode. The session still ends, and
        // the report keeps the combination for later study.
        t.report(QStringLiteral("Unexpected 401 mode/token combination"), AuthGuardTargets::Level::warning,
                 QJsonObject{{QStringLiteral("mode"), device_mode::name(mode)},
                             {QStringLiteral("usedToken"), tokenName(failure.usedToken)},
                             {QStringLiteral("endpoint"), failure.endpoint}});
        t.signOutExpired();
        t.showError(kSessionEn, kSessionAr);
    }
}

void AuthSessionGuard::onDeviceRefused() {
    AuthGuardTargets& t = *targets_;
    if (t.authStatus() == AuthStatus::guest) return;  // whoever signs in next starts on an unbound device
    const AppSessionSnapshotPtr snapshot = t.snapshot();
    // The mode is kept now because it may have changed by the time onSignInChanged acts, and it
    // chooses the message. With no snapshot it counts as unclaimed, which gives the plain device
    // message.
    refusedMode_ = snapshot ? snapshot->deviceMode : DeviceMode::unClaimed;
    onSignInChanged();
}

// Must be called again whenever the sign-in moves on. With no refusal pending it does nothing;
// while a sign-in runs or the status is unknown, the refusal stays pending for the next call.
void AuthSessionGuard::onSignInChanged() {
    AuthGuardTargets& t = *targets_;
    if (!refusedMode_ || t.signInRunning()) return;
    const AuthStatus status = t.authStatus();
    if (status == AuthStatus::unknown) return;
    const DeviceMode mode = *refusedMode_;
    // Cleared before the sign-out, so that a status change coming back here from signOutExpired()
    // finds nothing pending and cannot act twice. A refusal that ends with nobody signed in is
    // dropped as well.
    refusedMode_.reset();
    if (status != AuthStatus::authenticated && status != AuthStatus::admin) return;
    t.signOutExpired();
    if (mode == DeviceMode::store) sayDeviceDeactivated();
    else t.showError(kDeviceEn, kDeviceAr);
}

// Shows the message only after the queued sales have been counted, so it returns before anything
// is on screen.
void AuthSessionGuard::sayDeviceDeactivated() {
    QPointer<AuthSessionGuard> self(this);
    std::shared_ptr<AuthGuardTargets> targets = targets_;
    // The guard and the targets come in as parameters, not captures: parameters are copied into
    // the coroutine's frame, while captures would die with this temporary lambda at the first
    // suspension.
    detached([](QPointer<AuthSessionGuard> self, std::shared_ptr<AuthGuardTargets> t) -> QCoro::Task<> {
        int queued = 0;
        try {
            queued = co_await t->queuedSales();
        } catch (const std::exception&) {
            queued = 0;  // the count is a courtesy: the message goes out without it
        }
        // The guard may have been destroyed during the wait; the QPointer is then null and no
        // message is shown.
        if (!self) co_return;
        QString en = kStoreRefusedEn;
        QString ar = kStoreRefusedAr;
        // A count of 0 adds no sentence, 1 takes the singular wording, and 3 gives "The 3 queued
        // sales are kept".
        if (queued == 1) {
            en += QStringLiteral(" The 1 queued sale is kept on this device and will be sent once it is activated.");
            ar += QStringLiteral(" البيع المنتظر محفوظ على هذا الجهاز وسيُرسل بعد تفعيله.");
        } else if (queued > 1) {
            en += QStringLiteral(" The %1 queued sales are kept on this device and will be sent once it is activated.")
                      .arg(queued);
            ar += QStringLiteral(" المبيعات المنتظرة (%1) محفوظة على هذا الجهاز وستُرسل بعد تفعيله.").arg(queued);
        }
        t->showError(en, ar);
    }(self, std::move(targets)));
}
