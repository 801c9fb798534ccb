/*
 * Builds the root widget from a finished composition. The constructor takes ownership of the
 * composition, publishes its session and image caches on itself through Scope, then wraps the
 * shell in the settings and session scopes and lays out the outermost one. The state holders are
 * optional, but the root services are required and their absence throws.
 */
#include "app_setup/app/app.h"

#include <QVBoxLayout>
#include <stdexcept>

#include "app_setup/app/material_context.h"
#include "app_setup/app/root_services.h"
#include "app_setup/settings/settings_bloc.h"
#include "app_setup/settings/settings_scope.h"
#include "core/app_session/application/app_session_bloc.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "core/cache/image_cache/item_image_cache_manager.h"
#include "core/cache/image_cache/tenant_logo_cache_manager.h"
#include "core/state/scope.h"

App::App(CompositionResult composition, std::function<QCoro::Task<>()> checkForUpdates, QWidget* parent)
    : QWidget(parent), composition_(std::move(composition)) {
    setObjectName(QStringLiteral("appRoot"));
    // Read from the member, since the parameter has been moved from by now.
    const Dependencies& dependencies = composition_.dependencies;
    if (dependencies.appSessionBloc) Scope::provide<AppSessionBloc>(this, dependencies.appSessionBloc.get());
    if (dependencies.tenantLogoCache)
        Scope::provide<TenantLogoCacheManager>(this, dependencies.tenantLogoCache.get());
    if (dependencies.itemImageCache) Scope::provide<ItemImageCacheManager>(this, dependencies.itemImageCache.get());

    // From the outside in: the session scope, the settings scope, the shell.
    if (!dependencies.rootServices) throw std::logic_error("The composition gives the application root no services");
    // shell names the outermost widget so far, and each wrapper takes it as its child. Without a
    // settings bloc the session scope therefore holds the MaterialContext directly.
    QWidget* shell = new MaterialContext(dependencies.rootServices(), nullptr, std::move(checkForUpdates));
    if (dependencies.settingsBloc) {
        auto* settings = new SettingsScope(dependencies.settingsBloc.get(), shell);
        settings->setObjectName(QStringLiteral("settingsScope"));
        shell = settings;
    }
    if (dependencies.appSessionBloc) {
        auto* session = new AppSessionScope(dependencies.appSessionBloc.get(), shell);
        session->setObjectName(QStringLiteral("appSessionScope"));
        shell = session;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shell);
}

App::~App() = default;
