// Stock lists and their filter lists: decoded and turned into entities as the repository does.
#include "core/networking/api_response.h"
#include "features/inventory/data/models/inventory_models.h"
#include "fuzz_support.h"

// Runs the stock decoders twice over: the list and item models take the whole JSON value through
// their hooks, then the map-based models take each object found in it. A JsonReadError ends just
// the one decoding that raised it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QJsonValue value = fuzz::json(data, size);
    // Input that is no JSON still reaches both hooks as an undefined value, while forEachObject
    // then visits nothing.
    fuzz::decodes([&] { (void)toEntity(InventoryListModel::fromJson(inventoryListHook(value))); });
    fuzz::decodes([&] { (void)toEntity(InventoryItemModel::fromJson(inventoryItemHook(value))); });
    fuzz::forEachObject(value, [](const QJsonObject& o) {
        fuzz::decodes([&] { (void)toEntity(InventoryResponse::fromMap(o)); });
        fuzz::decodes([&] { (void)toEntity(StockFilterListsResponse::fromMap(o)); });
        fuzz::decodes([&] { (void)toEntity(StockFilterListsModel::fromMap(o)); });
        fuzz::decodes([&] { (void)toEntity(ItemTypeModel::fromMap(o)); });
        fuzz::decodes([&] { (void)InventoryCategoryModel::fromMap(o); });
        fuzz::decodes([&] { (void)ItemStatusModel::fromMap(o); });
        fuzz::decodes([&] { (void)ApiResponse::fromMap(o); });
    });
    return 0;
}
