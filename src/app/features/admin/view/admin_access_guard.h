#pragma once

#include <QCoroTask>
#include <memory>

#include "core/app_session/domain/app_session_snapshot.h"

class AdminSessionBloc;
class AppRouter;
class QWidget;

// The one door into the admin panel: whoever holds admin rights goes straight in, everyone
// else is asked for an administrator's credentials first.
class AdminAccessGuard {
public:
    // Pushes the admin panel when the rights are there; otherwise opens the credentials modal
    // (a bottom sheet below 920 wide, a dialog from 920, chosen now) and completes when it
    // closes. A successful sign-in pushes the panel from the root navigator. `admin` is the run's
    // admin session (none in a build without it: only a session that is admin by itself goes in).
    static QCoro::Task<> openAdminPanel(QWidget* context, std::shared_ptr<AdminSessionBloc> admin);

    // The session snapshot where the widget stands, or none.
    static AppSessionSnapshotPtr snapshotOf(const QWidget* widget);
    // An active admin session, or a snapshot that is admin by itself.
    static bool hasAdminRights(const AdminSessionBloc* admin, const AppSessionSnapshotPtr& snapshot);
    // The router a widget's page stands in, else the root navigator.
    static AppRouter* routerOf(const QWidget* widget);
};
