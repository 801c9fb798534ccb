/*
 * Finds the hook set provided above a widget and reads session and unread state through it.
 * provideOn registers the object on an owner, and maybeOf looks it up from a widget. The readers
 * test both the provider and the single hook first, because calling an empty std::function throws.
 */
#include "ui_kit/widgets/chrome/chrome_hooks.h"

#include <QWidget>

#include "core/app_session/application/app_session_bloc.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "core/state/scope.h"

void ChromeHooks::provideOn(QWidget* owner) { Scope::provide<ChromeHooks>(owner, this); }

ChromeHooks* ChromeHooks::maybeOf(const QWidget* widget) { return Scope::maybeOf<ChromeHooks>(widget); }

namespace chrome {

AppSessionSnapshotPtr snapshotOf(const QWidget* widget) {
    ChromeHooks* hooks = ChromeHooks::maybeOf(widget);
    // A filled hook has the last word, even when it returns null; the session scope is asked only
    // without one.
    if (hooks && hooks->snapshot) return hooks->snapshot();
    // The application session scope, when the root has placed one.
    const AppSessionScope* scope = AppSessionScope::maybeOf(widget);
    return scope ? scope->snapshot() : nullptr;
}

int unreadCountOf(const QWidget* widget) {
    ChromeHooks* hooks = ChromeHooks::maybeOf(widget);
    return hooks && hooks->unreadCount ? hooks->unreadCount() : 0;
}

bool hasUnreadChatsOf(const QWidget* widget) {
    ChromeHooks* hooks = ChromeHooks::maybeOf(widget);
    return hooks && hooks->hasUnreadChats && hooks->hasUnreadChats();
}

}  // namespace chrome
