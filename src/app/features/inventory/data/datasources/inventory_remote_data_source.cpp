/*
 * Turns the inventory's requests into REST calls and decodes the answers. The two item lists share
 * urlOf and a decoder and differ only in their route. Reads go through HttpDelegate, while
 * addProduct posts on the client directly, so that it can accept an answer it cannot decode.
 */
#include "features/inventory/data/datasources/inventory_remote_data_source.h"

#include "core/env/env.h"
#include "core/networking/http_delegate.h"
#include "core/helpers/json_read.h"
#include "core/services/logging/logger_logging.h"

namespace {

InventoryResponse decodeInventory(const QJsonObject& json) { return InventoryResponse::fromMap(json); }
StockFilterListsResponse decodeFilterLists(const QJsonObject& json) { return StockFilterListsResponse::fromMap(json); }

}  // namespace

QString InventoryRemoteDataSource::urlOf(const ApiPaginationParams& params, const QString& path) {
    // The fallback path is set on a copy, as the caller's params are const; a next-page URL
    // already there wins over the path.
    ApiPaginationParams joined = params;
    if (!joined.nextUrl) joined.nextUrl = path;
    return joined.nextUrlWithQuery();
}

QCoro::Task<InventoryResponse> InventoryRemoteDataSource::getInventory(ApiPaginationParams params) {
    QString url = urlOf(params, ApiRoutes::list_stock());
    co_return co_await HttpDelegate::getRequest(std::move(url), &decodeInventory, client_);
}

QCoro::Task<InventoryResponse> InventoryRemoteDataSource::sourceLocationItems(ApiPaginationParams params) {
    QString url = urlOf(params, ApiRoutes::list_items());
    co_return co_await HttpDelegate::getRequest(std::move(url), &decodeInventory, client_);
}

QCoro::Task<StockFilterListsResponse> InventoryRemoteDataSource::getFilterLists() {
    QString url = ApiRoutes::stock_filter_lists();
    co_return co_await HttpDelegate::getRequest(std::move(url), &decodeFilterLists, client_);
}

QCoro::Task<ApiResponse> InventoryRemoteDataSource::addProduct(AddInventoryProductParams params) {
    RestCallOptions options;
    options.body = params.toJson();
    // The local copy keeps the client alive during the wait, even if this object is destroyed
    // meanwhile.
    const std::shared_ptr<RestClient> client = client_;
    const HttpResponse response = co_await client->post(ApiRoutes::add_stock(), std::move(options));
    if (response.dataIsJson && response.data.isObject()) {
        // The post stays outside the try, so its exceptions reach the caller; only a decoding
        // failure falls through to the warning.
        try {
            co_return ApiResponse::fromMap(response.data.toObject());
        } catch (const JsonReadError&) {
        }
    }
    LoggerLogging::root().warning(QStringLiteral("Inventory: the add of item %1 was accepted without a message")
                                      .arg(params.itemId));
    // Throwing here would report an accepted add as failed, and a retry could add the units twice.
    co_return ApiResponse{};
}
