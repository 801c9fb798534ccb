#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/routing/app_router.h"
#include "features/global_search/view/global_search_modal.h"

#include "ui_kit/layout/screen_scale.h"

class ChromeHooks;
class RootHolders;
class AppSessionBloc;
class AuthBloc;
class OnscreenKeyboardHost;
class QVBoxLayout;
class SettingsScope;
class WebSocketManager;

// The registry's session state holder, when registered.
namespace app_globals {
std::shared_ptr<AppSessionBloc> appSessionBloc();
}  // namespace app_globals

// The application shell below the settings and session scopes: the router's pages inside the
// 401 guard and the key bindings, the app-wide state holders on its scope (made by the
// registry at first read), the run's sign-in state holder, the design size the screens scale
// from, the on-screen keyboard's host, and the tenant's colours on the theme. The chrome's
// update check is the program's manual one, when it gives one.
class MaterialContext : public QWidget {
    Q_OBJECT
public:
    explicit MaterialContext(QWidget* parent = nullptr, std::function<QCoro::Task<>()> checkForUpdates = {});
    ~MaterialContext() override;

    // The design size the screens scale from: the tablet's, or the desktop's.
    static QSize designSize(bool tablet) { return ScreenDesign::forTablet(tablet).size; }
    RootHolders& holders() { return *holders_; }
    const ScreenDesign& screenDesign() const { return design_; }
    // The root's router, built with it.
    AppRouter* router() const { return router_; }
    // Hosted, never opened on desktop builds; none without the registry's visibility flag.
    OnscreenKeyboardHost* keyboardHost() const { return keyboard_; }
    // Once the realtime manager exists: a channel joined again after a loss that is the user's
    // notification channel tells the tasks and ticket state holders (when made) to fetch what they missed.
    void relayResubscriptions(WebSocketManager& manager);

private:
    std::unique_ptr<RootHolders> holders_;
    std::shared_ptr<AuthBloc> auth_;  // the root's sign-in holder, shared with its router and screens
    ScreenDesign design_;
    QPointer<AppRouter> router_;
    OnscreenKeyboardHost* keyboard_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QPointer<WebSocketManager> relayed_;
    // A warning while a secret waits to be stored in the keyring, and a note once it is.
    void sayWhenSecretsAreUnstored(AppRouter* router);
    // While a field uses the on-screen keyboard the screens below leave its height free.
    void keyboardVisibilityChanged(bool visible);
    void applyTenantColors();
    // What the kit's chrome asks of the application: session, sign-out, settings, the menu.
    void provideChromeHooks(std::function<QCoro::Task<>()> checkForUpdates);
    // The palette's state holder and verifiers, from this root's holders; none without the feature.
    GlobalSearchServices globalSearchServices();
    // The bell's count and the inbox's next page, from the root's notifications holder.
    void provideNotificationHooks(ChromeHooks& hooks);
    // The ticket chat's hooks: the unread flag, its change, the started and fetch events, the panel.
    void provideTicketChatHooks(ChromeHooks& hooks);
};
