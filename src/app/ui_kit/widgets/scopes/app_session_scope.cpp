/*
 * Carries the session bloc's state into the widget tree and turns each different state into
 * signals of varying breadth. The constructor provides the scope, copies the current state and
 * subscribes; onState compares later states with that copy. In the other direction, a tenant
 * switch goes to the bloc as an event.
 */
#include "ui_kit/widgets/scopes/app_session_scope.h"

#include "ui_kit/widgets/scopes/scope_child.h"

#include <QVBoxLayout>

#include "core/app_session/application/app_session_bloc.h"
#include "core/state/scope.h"

AppSessionScope::AppSessionScope(AppSessionBloc* bloc, QWidget* child, QWidget* parent)
    : QWidget(parent), bloc_(bloc) {
    setObjectName(QStringLiteral("appSessionScope"));
    Scope::provide<AppSessionScope>(this, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (bloc_) {
        state_ = bloc_->state();
        connect(bloc_, &BlocBase::stateChanged, this, &AppSessionScope::onState);
        connect(bloc_, &AppSessionBloc::permissionsSyncingChanged, this, &AppSessionScope::permissionsSyncingChanged);
    }
    // Comes after the layout is set, because replaceScopeChild adds the child to it.
    setChild(child);
}

AppSessionScope::~AppSessionScope() = default;

AppSessionScope* AppSessionScope::maybeOf(const QWidget* widget) { return Scope::maybeOf<AppSessionScope>(widget); }

AppSessionScope& AppSessionScope::of(const QWidget* widget) { return Scope::of<AppSessionScope>(widget); }

AppSessionSnapshotPtr AppSessionScope::snapshotOf(const QWidget* widget) {
    return Scope::of<AppSessionScope>(widget, ScopeError::Kind::model).snapshot();
}

bool AppSessionScope::permissionsSyncing() const { return bloc_ && bloc_->permissionsSyncing(); }

void AppSessionScope::switchActiveTenant(const QString& tenantId) {
    if (bloc_) bloc_->add(AppSessionSwitchActiveTenant{tenantId});
}

void AppSessionScope::setChild(QWidget* child) { replaceScopeChild(this, child_, child); }

void AppSessionScope::onState() {
    if (!bloc_) return;
    const AppSessionState next = bloc_->state();
    if (next == state_) return;
    const bool snapshotMoved = next.snapshot != state_.snapshot;
    const bool statusMoved = next.status != state_.status;
    // Stored after the comparisons, which need the old state, and before the signals, so slots
    // reading state() see the new one. A new snapshot raises all three signals, a new status alone
    // the first two.
    state_ = next;
    Q_EMIT changed();
    if (snapshotMoved || statusMoved) Q_EMIT statusChanged();
    if (snapshotMoved) Q_EMIT snapshotChanged(state_.snapshot);
}
