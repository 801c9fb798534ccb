#include "features/inventory/data/repositories/inventory_repository_impl.h"

#include "core/networking/bilingual_message.h"
#include "core/networking/failure_from_exception.h"
#include "core/networking/rest_exceptions.h"
#include "core/services/logging/logger_logging.h"

namespace {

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
    const std::shared_ptr<InventoryDataSource> held = std::move(source);
    try {
        const Response response = co_await std::move(call);
        co_return Entity(converted(response));
    } catch (const RestClientException& e) {
        co_return std::unexpected(failureFromException(e, FailureIcons::error));
    } catch (const std::exception& e) {
        LoggerLogging::root().error(QStringLiteral("Inventory: the answer of ") + operation +
                                        QStringLiteral(" did not decode"),
                                    e);
        co_return std::unexpected(InventoryRepositoryImpl::undecodable());
    }
}

}  // namespace

Failure InventoryRepositoryImpl::undecodable() {
    const BilingualMessage text = getFailure(FailureStrings::SERVER_ERROR);
    Failure failure = Failure::of(text.en, text.ar);
    failure.icon = FailureIcons::error;
    return failure;
}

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
