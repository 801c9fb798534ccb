#pragma once

#include "features/point_of_sale/data/datasources/pos_locale_data_source.h"
#include "features/point_of_sale/domain/repositories/pos_catalog_forwarder.h"

// The catalog repository over the local data source; database failures pass through unchanged.
class PosCatalogRepositoryImpl final : public PosCatalogForwarder {
public:
    explicit PosCatalogRepositoryImpl(std::shared_ptr<POSLocaleDataSource> source) : PosCatalogForwarder(std::move(source)) {}
};
