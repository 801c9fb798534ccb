#pragma once

#include <QWidget>
#include <memory>

class AppRouter;
class RootHolders;
class AppSessionBloc;
class AuthBloc;
class SettingsScope;

// The run's globals: the registry's sign-in state holder (shared by the screens and the
// router), its session state holder, and the router built from both. Made at first use.
namespace app_globals {
std::shared_ptr<AuthBloc> authBloc();
std::shared_ptr<AppSessionBloc> appSessionBloc();
AppRouter* rootRouter();
}  // namespace app_globals

// The application shell below the settings and session scopes: the router's pages inside the
// 401 guard and the key bindings, the app-wide state holders on its scope (made by the
// registry at first read), and the tenant's colours on the theme.
class MaterialContext : public QWidget {
    Q_OBJECT
public:
    explicit MaterialContext(QWidget* parent = nullptr);
    ~MaterialContext() override;

    // The design size the screens scale from: the tablet's, or the desktop's.
    static QSize designSize(bool tablet) { return tablet ? QSize(820, 1180) : QSize(3024, 1964); }
    RootHolders& holders() { return *holders_; }

private:
    std::unique_ptr<RootHolders> holders_;
    void applyTenantColors();
    // What the kit's chrome asks of the application: session, sign-out, settings, the menu.
    void provideChromeHooks();
};
