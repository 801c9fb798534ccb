#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "app_setup/app/root_services.h"
#include "core/routing/app_router.h"

#include "ui_kit/layout/screen_scale.h"

class AuthSessionGuard;
class ChromeHooks;
class OnscreenKeyboardHost;
class QVBoxLayout;
class SettingsScope;
class WebSocketManager;

// The application shell below the settings and session scopes, built with what the registry
// hands it (RootServices): the router's pages inside the 401 guard and the key bindings, the
// app-wide state holders on its scope (made at first read), the run's sign-in state holder,
// the design size the screens scale from, the on-screen keyboard's host, and the tenant's
// colours on the theme. The chrome's update check is the program's manual one, when it gives one.
class MaterialContext : public QWidget {
    Q_OBJECT
public:
    explicit MaterialContext(RootServices services, QWidget* parent = nullptr,
                             std::function<QCoro::Task<>()> checkForUpdates = {});
    ~MaterialContext() override;

    // The design size the screens scale from: the tablet's, or the desktop's.
    static QSize designSize(bool tablet) { return ScreenDesign::forTablet(tablet).size; }
    RootHolders& holders() { return *services_.holders; }
    const ScreenDesign& screenDesign() const { return design_; }
    // The root's router, built with it.
    AppRouter* router() const { return router_; }
    // Hosted, never opened on desktop builds; none without the registry's visibility flag.
    OnscreenKeyboardHost* keyboardHost() const { return keyboard_; }
    // Once the realtime manager exists: a channel joined again after a loss that is the user's
    // notification channel tells the tasks and ticket state holders (when made) to fetch what they
    // missed, and a refused device channel goes to the 401 guard.
    void relayResubscriptions(WebSocketManager& manager);

private:
    RootServices services_;  // the root's sign-in holder among them, shared with its router and screens
    ScreenDesign design_;
    QPointer<AppRouter> router_;
    OnscreenKeyboardHost* keyboard_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QPointer<WebSocketManager> relayed_;
    QPointer<AuthSessionGuard> guard_;
    // A warning while a secret waits to be stored in the keyring, and a note once it is.
    void sayWhenSecretsAreUnstored(AppRouter* router);
    // While a field uses the on-screen keyboard the screens below leave its height free.
    void keyboardVisibilityChanged(bool visible);
    void applyTenantColors();
    // What the kit's chrome asks of the application: session, sign-out, settings, the menu.
    void provideChromeHooks(std::function<QCoro::Task<>()> checkForUpdates);
    // The bell's count and the inbox's next page, from the root's notifications holder.
    void provideNotificationHooks(ChromeHooks& hooks);
    // The ticket chat's hooks: the unread flag, its change, the started and fetch events, the panel.
    void provideTicketChatHooks(ChromeHooks& hooks);
};
