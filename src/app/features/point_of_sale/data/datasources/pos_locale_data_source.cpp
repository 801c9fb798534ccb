/*
 * Serves the catalog from the local database by pairing CatalogDao queries with mappers that turn
 * rows into entities. Category rows are mapped inside the delivered callback, while item watches
 * hand the row mapper to the DAO. The full item list works in two steps: the watch delivers ids
 * alone, and a reader that goes with them fetches the items asked for.
 */
#include "features/point_of_sale/data/datasources/pos_locale_data_source.h"

#include "core/components/database/daos/catalog_dao.h"
#include "features/point_of_sale/data/mappers/pos_catalog_mappers.h"

namespace {

// Gives watchItems one plain function to point at, since toEntity also takes category rows.
PosItemEntity itemEntity(const db::Item& row) { return toEntity(row); }

// The returned callback owns onValue, so it can be called for each delivery long after this
// function has returned.
PosCatalogRepository::OnList<db::Category> mapCategories(PosCatalogRepository::OnList<PosCategoryEntity> onValue) {
    return [onValue = std::move(onValue)](const std::vector<db::Category>& rows) {
        std::vector<PosCategoryEntity> categories;
        categories.reserve(rows.size());
        for (const auto& row : rows) categories.push_back(toEntity(row));
        onValue(categories);
    };
}

// The DAO is taken by value so that the coroutine itself keeps it alive across the await.
QCoro::Task<std::vector<PosItemEntity>> readItems(std::shared_ptr<CatalogDao> dao, std::vector<qint64> ids) {
    const std::vector<db::Item> rows = co_await dao->sellableItems(std::move(ids));
    std::vector<PosItemEntity> items;
    items.reserve(rows.size());
    for (const db::Item& row : rows) items.push_back(toEntity(row));
    co_return items;
}

}  // namespace

POSLocaleDataSource::POSLocaleDataSource(std::shared_ptr<CatalogDao> dao) : dao_(std::move(dao)) {}

db::WatchSubscription POSLocaleDataSource::watchRootCategories(QObject* context, OnList<PosCategoryEntity> onValue,
                                                               OnError onError) {
    return dao_->watchRootCategories(context, mapCategories(std::move(onValue)), std::move(onError));
}

db::WatchSubscription POSLocaleDataSource::watchSubcategories(qint64 parentId, QObject* context,
                                                              OnList<PosCategoryEntity> onValue, OnError onError) {
    return dao_->watchSubCategories(parentId, context, mapCategories(std::move(onValue)), std::move(onError));
}

db::WatchSubscription POSLocaleDataSource::watchItemsByCategory(std::optional<qint64> categoryId, QObject* context,
                                                                OnItems onValue, OnError onError) {
    return dao_->watchItems(CatalogDao::itemsByCategory(categoryId), &itemEntity, context, std::move(onValue),
                            std::move(onError));
}

db::WatchSubscription POSLocaleDataSource::watchAllItemPages(QObject* context, OnPages onValue, OnError onError) {
    // Captures the DAO, not this object, so pages and their readers keep working after the data
    // source is gone.
    auto deliver = [dao = dao_, onValue = std::move(onValue)](const SharedList<qint64>& ids) {
        PosItemPages::Reader reader = [dao](std::vector<qint64> wanted) { return readItems(dao, std::move(wanted)); };
        // Each delivery pairs its ids with a new reader; no item is loaded until that reader is
        // called.
        onValue(PosItemPages{ids, std::make_shared<const PosItemPages::Reader>(std::move(reader))});
    };
    return dao_->watchSellableItemIds(context, std::move(deliver), std::move(onError));
}

db::WatchSubscription POSLocaleDataSource::searchItems(QString query, QObject* context, OnItems onValue,
                                                       OnError onError) {
    return dao_->watchItems(CatalogDao::search(query), &itemEntity, context, std::move(onValue), std::move(onError));
}

db::WatchSubscription POSLocaleDataSource::searchItemsInCategory(QString query, qint64 categoryId, QObject* context,
                                                                 OnItems onValue, OnError onError) {
    return dao_->watchItems(CatalogDao::searchInCategory(query, categoryId), &itemEntity, context, std::move(onValue),
                            std::move(onError));
}

QCoro::Task<std::optional<PosItemEntity>> POSLocaleDataSource::findByBarcode(QString barcode) {
    const std::optional<db::Item> row = co_await dao_->findItemByBarcode(std::move(barcode));
    // An unknown barcode is an empty value, not an error. A database error is thrown to the
    // awaiting caller, which WatchCatalogUseCase wraps with resultOf.
    if (!row) co_return std::nullopt;
    co_return toEntity(*row);
}
