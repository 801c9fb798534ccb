#pragma once

#include <QCoroTask>
#include <QLocale>
#include <QObject>
#include <functional>
#include <optional>
#include <vector>

#include "core/app_session/domain/app_session_snapshot.h"
#include "ui_kit/theme/app_theme.h"
#include "ui_kit/widgets/modals/setting_modal.h"

class QWidget;

// What the kit's chrome asks of the layers above it: the session snapshot, the notification
// and ticket-chat state, the admin entry, sign-out, navigation, the palette, the settings
// changes and the update check. The application root provides one on the window (Scope) and
// fills the hooks; an empty hook does nothing and reads as nothing, so the kit works alone.
class ChromeHooks : public QObject {
    Q_OBJECT
public:
    explicit ChromeHooks(QObject* parent = nullptr) : QObject(parent) {}

    // Session: the current snapshot, or none; the app session scope's when this is empty.
    std::function<AppSessionSnapshotPtr()> snapshot;
    // Opens the admin panel (the admin access guard) from the given context.
    std::function<void(QWidget*)> openAdminPanel;
    // The sign-out request, not caused by an expired token.
    std::function<void()> signOut;
    // The landing's version-update event.
    std::function<void()> updateVersion;
    // The manual update check; completes when the updater has the request.
    std::function<QCoro::Task<>()> checkForUpdate;
    // Navigation to the landing route.
    std::function<void(QWidget*)> goLanding;
    // The command palette.
    std::function<void(QWidget*)> showGlobalSearch;

    // Notifications: the unread count, the inbox modal and the next-page load.
    std::function<int()> unreadCount;
    std::function<void(QWidget*)> showNotificationList;
    std::function<void()> getInboxNotifications;

    // Ticket chat: the unread flag, the started and fetch events, the chat modal.
    std::function<bool()> hasUnreadChats;
    std::function<void(bool initializeCreateTicket, bool initializeStreaming)> ticketChatStarted;
    std::function<void(bool emitLoading)> fetchTickets;
    std::function<void(QWidget*)> showChatModal;

    // Settings: the locale and the theme mode.
    std::function<void(const QLocale&)> setLocale;
    std::function<void(ThemeMode)> setThemeMode;

    // The settings menu's content for an opener, with the page's profile and options when it
    // gives its own; the kit shows a plain stand-in without it.
    std::function<QWidget*(QWidget* opener, const SettingModalOptions& options)> settingMenuContent;

    void provideOn(QWidget* owner);
    static ChromeHooks* maybeOf(const QWidget* widget);

Q_SIGNALS:
    // Emitted by the root when the values behind the hooks change.
    void snapshotChanged();
    void unreadCountChanged();
    void unreadChatsChanged();
};

// The hooks read where a widget stands; each is inert without a provider or a hook.
namespace chrome {
AppSessionSnapshotPtr snapshotOf(const QWidget* widget);
int unreadCountOf(const QWidget* widget);
bool hasUnreadChatsOf(const QWidget* widget);
template <class F, class... Args>
void call(const QWidget* widget, F ChromeHooks::*hook, Args&&... args) {
    if (ChromeHooks* hooks = ChromeHooks::maybeOf(widget); hooks && (hooks->*hook)) (hooks->*hook)(std::forward<Args>(args)...);
}
}  // namespace chrome
