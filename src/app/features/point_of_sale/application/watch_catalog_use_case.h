#pragma once

#include "features/point_of_sale/domain/repositories/pos_catalog_forwarder.h"

// The catalog reads of the point of sale, over the catalog repository.
class WatchCatalogUseCase final : public PosCatalogForwarder {
public:
    explicit WatchCatalogUseCase(std::shared_ptr<PosCatalogRepository> repository)
        : PosCatalogForwarder(std::move(repository)) {}
};
