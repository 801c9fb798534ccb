#include "ui_kit/widgets/chrome/chrome_hooks.h"

#include <QWidget>

#include "core/state/scope.h"

void ChromeHooks::provideOn(QWidget* owner) { Scope::provide<ChromeHooks>(owner, this); }

ChromeHooks* ChromeHooks::maybeOf(const QWidget* widget) { return Scope::maybeOf<ChromeHooks>(widget); }

namespace chrome {

AppSessionSnapshotPtr snapshotOf(const QWidget* widget) {
    ChromeHooks* hooks = ChromeHooks::maybeOf(widget);
    return hooks && hooks->snapshot ? hooks->snapshot() : nullptr;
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
