#pragma once

#include <QString>
#include <functional>
#include <memory>

class AppSessionBloc;
class ItemImageCacheManager;
class SettingsBloc;
struct RootServices;
class TenantLogoCacheManager;

// The app-wide state holders the application root is built with, the image caches it
// provides to the widgets below it, and what its shell is built with.
struct Dependencies {
    std::shared_ptr<SettingsBloc> settingsBloc;
    std::shared_ptr<AppSessionBloc> appSessionBloc;
    std::shared_ptr<TenantLogoCacheManager> tenantLogoCache;
    std::shared_ptr<ItemImageCacheManager> itemImageCache;
    std::function<RootServices()> rootServices;  // from the registry, once for each root built

    QString describe() const;
};

// What composing produced, and how long it took.
struct CompositionResult {
    Dependencies dependencies;
    qint64 msSpent = 0;

    // "CompositionResult(dependencies: Dependencies(...), msSpent: 3)"
    QString describe() const;
};
