#include "app_setup/app/app.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app_setup/settings/settings_bloc.h"
#include "app_setup/settings/settings_scope.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/cache/image_cache/item_image_cache_manager.h"
#include "core/cache/image_cache/tenant_logo_cache_manager.h"
#include "core/state/scope.h"

App::App(CompositionResult composition, QWidget* parent) : QWidget(parent), composition_(std::move(composition)) {
    setObjectName(QStringLiteral("appRoot"));
    const Dependencies& dependencies = composition_.dependencies;
    if (dependencies.appSessionBloc) Scope::provide<AppSessionBloc>(this, dependencies.appSessionBloc.get());
    if (dependencies.tenantLogoCache)
        Scope::provide<TenantLogoCacheManager>(this, dependencies.tenantLogoCache.get());
    if (dependencies.itemImageCache) Scope::provide<ItemImageCacheManager>(this, dependencies.itemImageCache.get());

    auto* placeholder = new QLabel(QStringLiteral("VANTO Dudedev"));
    placeholder->setObjectName(QStringLiteral("appRootPlaceholder"));
    placeholder->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (dependencies.settingsBloc) {
        auto* settings = new SettingsScope(dependencies.settingsBloc.get(), placeholder);
        settings->setObjectName(QStringLiteral("settingsScope"));
        layout->addWidget(settings);
    } else {
        layout->addWidget(placeholder);
    }
}

App::~App() = default;
