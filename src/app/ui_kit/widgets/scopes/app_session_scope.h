#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/application/app_session_state.h"


// Makes the application session visible to every widget below it. The root places it above
// everything else and hands it the registry's AppSessionBloc. Dependents subscribe by aspect:
//  - changed(): every new session state (the whole scope, as `of`);
//  - snapshotChanged(): only when the state holds another snapshot object (as `snapshotOf`);
//  - statusChanged(): when the snapshot or the status changed.
// A state equal to the previous one notifies nobody.
class AppSessionScope : public QWidget {
    Q_OBJECT
public:
    AppSessionScope(AppSessionBloc* bloc, QWidget* child = nullptr, QWidget* parent = nullptr);
    ~AppSessionScope() override;

    // The nearest scope above a widget; ScopeError ("Out of scope, not found inherited widget a
    // AppSessionScope of the exact type") without one. Connect to changed() to follow it.
    static AppSessionScope& of(const QWidget* widget);
    // The current snapshot (none when none); ScopeError with the model text without a scope.
    // Connect to snapshotChanged() of the scope to follow it.
    static AppSessionSnapshotPtr snapshotOf(const QWidget* widget);
    static AppSessionScope* maybeOf(const QWidget* widget);

    AppSessionSnapshotPtr snapshot() const { return state_.snapshot; }
    const AppSessionState& state() const { return state_; }
    // The state holder's access-profile refresh flag.
    bool permissionsSyncing() const;
    // Adds the tenant switch to the state holder.
    void switchActiveTenant(const QString& tenantId);
    AppSessionBloc* bloc() const { return bloc_; }

    QWidget* child() const { return child_; }
    void setChild(QWidget* child);

Q_SIGNALS:
    void changed();
    void snapshotChanged(AppSessionSnapshotPtr snapshot);
    void statusChanged();
    void permissionsSyncingChanged(bool syncing);

private:
    void onState();

    QPointer<AppSessionBloc> bloc_;
    QPointer<QWidget> child_;
    AppSessionState state_;
};
