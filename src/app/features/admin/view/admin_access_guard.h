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
    // closes. A successful sign-in pushes the panel from the root navigator.
    static QCoro::Task<> openAdminPanel(QWidget* context);

    // The run's admin session where the widget stands (the root's holders), or none.
    static std::shared_ptr<AdminSessionBloc> adminSessionOf(const QWidget* widget);
    // The session snapshot where the widget stands, or none.
    static AppSessionSnapshotPtr snapshotOf(const QWidget* widget);
    // An active admin session, or a snapshot that is admin by itself.
    static bool hasAdminRights(const AdminSessionBloc* admin, const AppSessionSnapshotPtr& snapshot);
    // The router a widget's page stands in, else the root navigator.
    static AppRouter* routerOf(const QWidget* widget);
};
