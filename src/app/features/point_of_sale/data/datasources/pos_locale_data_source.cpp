#include "features/point_of_sale/data/datasources/pos_locale_data_source.h"

#include "core/components/database/daos/catalog_dao.h"
#include "features/point_of_sale/data/mappers/pos_catalog_mappers.h"

namespace {

PosItemEntity itemEntity(const db::Item& row) { return toEntity(row); }

PosCatalogRepository::OnList<db::Category> mapCategories(PosCatalogRepository::OnList<PosCategoryEntity> onValue) {
    return [onValue = std::move(onValue)](const std::vector<db::Category>& rows) {
        std::vector<PosCategoryEntity> categories;
        categories.reserve(rows.size());
        for (const auto& row : rows) categories.push_back(toEntity(row));
        onValue(categories);
    };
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
    if (!row) co_return std::nullopt;
    co_return toEntity(*row);
}
