#pragma once

#include <QString>
#include <memory>

class AppSessionBloc;
class ItemImageCacheManager;
class SettingsBloc;
class TenantLogoCacheManager;

// The app-wide state holders the application root is built with, and the image caches it
// provides to the widgets below it.
struct Dependencies {
    std::shared_ptr<SettingsBloc> settingsBloc;
    std::shared_ptr<AppSessionBloc> appSessionBloc;
    std::shared_ptr<TenantLogoCacheManager> tenantLogoCache;
    std::shared_ptr<ItemImageCacheManager> itemImageCache;

    QString describe() const;
};

// What composing produced, and how long it took.
struct CompositionResult {
    Dependencies dependencies;
    qint64 msSpent = 0;

    // "CompositionResult(dependencies: Dependencies(...), msSpent: 3)"
    QString describe() const;
};
