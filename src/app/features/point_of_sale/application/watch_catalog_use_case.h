#pragma once

#include "core/helpers/result.h"
#include "core/networking/result_of.h"
#include "features/point_of_sale/domain/repositories/pos_catalog_forwarder.h"

// The catalog reads of the point of sale, over the catalog repository.
class WatchCatalogUseCase final : public PosCatalogForwarder {
public:
    explicit WatchCatalogUseCase(std::shared_ptr<PosCatalogRepository> repository)
        : PosCatalogForwarder(std::move(repository)) {}

    // The item with the barcode, none when no item has it; a failure of the store is the result's.
    QCoro::Task<Result<std::optional<PosItemEntity>>> lookUpBarcode(QString barcode) {
        return resultOf(findByBarcode(std::move(barcode)));
    }
};
