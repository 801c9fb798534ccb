#include "app_setup/app/auth_session_guard.h"

#include <QUrl>
#include <QVBoxLayout>

#include "core/env/env.h"

#include "core/auth/auth_failure_stream.h"
#include "core/helpers/clock.h"

namespace {

const QString kSessionEn = QStringLiteral("Your session has expired. Please log in again.");
const QString kSessionAr = QStringLiteral("لقد انتهت صلاحية جلستك. سجل دخولك مرة أخرى");
const QString kDeviceEn = QStringLiteral("This device is no longer activated.");
const QString kDeviceAr = QStringLiteral("هذا الجهاز لم يعد مفعّلًا");
const QString kAdminEn = QStringLiteral("Admin session expired.");
const QString kAdminAr = QStringLiteral("انتهت صلاحية صلاحيات المشرف");
const QString kPosSessionEn = QStringLiteral("The POS session's access was renewed. Reading the session again.");
const QString kPosSessionAr = QStringLiteral("تم تجديد صلاحية جلسة نقطة البيع. جارٍ قراءة الجلسة مرة أخرى.");

// The POS session's own token is sent only through the point of sale's sync tunnel.
bool isPosSessionCall(const QString& endpoint) {
    const QString path = QUrl(endpoint).path();
    for (const QString& tunnel : {Env::posSyncPush(), Env::posSyncPull()})
        if (!tunnel.isEmpty() && path.endsWith(tunnel)) return true;
    return false;
}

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
    const std::chrono::milliseconds now = clock_.elapsed();
    if (lastAccepted_ && now - *lastAccepted_ < kWindow) return;  // a dropped one does not extend the window
    lastAccepted_ = now;
    applyPolicy(failure);
}

void AuthSessionGuard::applyPolicy(const UnauthorizedFailure& failure) {
    AuthGuardTargets& t = *targets_;
    if (!t.hasNavigator()) return;
    if (t.signInRunning() || t.adminAuthenticating()) return;
    const AuthStatus status = t.authStatus();
    if (status != AuthStatus::authenticated && status != AuthStatus::admin) return;
    if (const std::optional<AppRoute> route = t.currentRoute(); route && !AppRouteNavigation::requiresMode(*route)) return;
    if (failure.usedToken == TokenSource::pat && isPosSessionCall(failure.endpoint)) {
        // The sync engine reads the session again itself; no admin session is involved.
        t.showError(kPosSessionEn, kPosSessionAr);
        return;
    }
    if (failure.usedToken == TokenSource::pat) {
        t.endAdminSession();
        t.showError(kAdminEn, kAdminAr);
        return;
    }
    const AppSessionSnapshotPtr snapshot = t.snapshot();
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
    if (mode == DeviceMode::personal ||
        (mode == DeviceMode::locationPersonal && failure.usedToken == TokenSource::user)) {
        t.signOutExpired();
        t.showError(kSessionEn, kSessionAr);
    } else if (mode == DeviceMode::locationPersonal && failure.usedToken == TokenSource::location) {
        t.downgradeToPersonalMode();
        t.showError(kDeviceEn, kDeviceAr);
    } else if (mode == DeviceMode::store && failure.usedToken == TokenSource::location) {
        t.unbindDevice();
        t.signOutExpired();
        t.showError(kDeviceEn, kDeviceAr);
    } else {
        t.report(QStringLiteral("Unexpected 401 mode/token combination"), AuthGuardTargets::Level::warning,
                 QJsonObject{{QStringLiteral("mode"), device_mode::name(mode)},
                             {QStringLiteral("usedToken"), tokenName(failure.usedToken)},
                             {QStringLiteral("endpoint"), failure.endpoint}});
        t.signOutExpired();
        t.showError(kSessionEn, kSessionAr);
    }
}
