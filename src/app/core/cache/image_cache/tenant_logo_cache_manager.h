#pragma once

#include <QString>
#include <memory>
#include <optional>

#include <QCoroTask>

#include "core/cache/image_cache/image_file_cache.h"

// The cache of tenant logos, keyed by the logo's URL. The run has one, made by the registry.
class TenantLogoCacheManager {
public:
    static ImageCacheConfig config();

    explicit TenantLogoCacheManager(std::shared_ptr<ImageFileCache> cache);

    ImageFileCache& cache() const { return *cache_; }
    // Makes sure the logo is cached; nothing for an absent or empty URL. Never fails.
    QCoro::Task<> preWarm(std::optional<QString> url);

private:
    std::shared_ptr<ImageFileCache> cache_;
};
