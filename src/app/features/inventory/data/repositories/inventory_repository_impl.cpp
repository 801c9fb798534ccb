/*
 * Forwards the inventory calls to the data source and turns their answers into entities or
 * Failures. A method starts the remote call and hands the pending task to guarded, which passes it
 * to guardedAnswer together with the matching conversion and an operation name such as
 * "inventory.getInventory". Since the conversion runs inside that step, a decoded answer and a
 * failure reach the caller through the same Result.
 */
#include "features/inventory/data/repositories/inventory_repository_impl.h"

#include "core/networking/guarded_answer.h"

namespace {

// The fallback for answers that need no conversion, such as ApiResponse. The two plain overloads
// below are preferred for their own response types, so a new response type with an entity needs an
// overload here.
template <class T>
T converted(T value) {
    return value;
}
InventoryResponseEntity converted(const InventoryResponse& response) { return toEntity(response); }
StockFilterListsEntity converted(const StockFilterListsResponse& response) { return toEntity(response); }

// Awaits the call and converts its answer in one guarded step; the source lives as long as the call.
template <class Entity, class Response>
QCoro::Task<Result<Entity>> guarded(std::shared_ptr<InventoryDataSource> source, QCoro::Task<Response> call,
                                    QString operation) {
    return guardedAnswer<Entity>(
        std::move(source), std::move(call), [](const Response& response) { return converted(response); },
        QStringLiteral("inventory.") + operation);
}

}  // namespace

Failure InventoryRepositoryImpl::undecodable() { return undecodableAnswerFailure(); }

QCoro::Task<Result<InventoryResponseEntity>> InventoryRepositoryImpl::getInventory(ApiPaginationParams params) {
    return guarded<InventoryResponseEntity>(remote_, remote_->getInventory(std::move(params)),
                                            QStringLiteral("getInventory"));
}

QCoro::Task<Result<InventoryResponseEntity>> InventoryRepositoryImpl::sourceLocationItems(ApiPaginationParams params) {
    return guarded<InventoryResponseEntity>(remote_, remote_->sourceLocationItems(std::move(params)),
                                            QStringLiteral("sourceLocationItems"));
}

QCoro::Task<Result<StockFilterListsEntity>> InventoryRepositoryImpl::getFilterLists() {
    return guarded<StockFilterListsEntity>(remote_, remote_->getFilterLists(), QStringLiteral("getFilterLists"));
}

QCoro::Task<Result<ApiResponse>> InventoryRepositoryImpl::addProduct(AddInventoryProductParams params) {
    return guarded<ApiResponse>(remote_, remote_->addProduct(std::move(params)), QStringLiteral("addProduct"));
}
