#pragma once

#include <memory>

#include "features/point_of_sale/domain/repositories/pos_catalog_repository.h"

class CatalogDao;

// The catalog's local source: each operation runs one CatalogDao query; item rows are mapped to
// entities on the database thread.
class POSLocaleDataSource : public PosCatalogRepository {
public:
    explicit POSLocaleDataSource(std::shared_ptr<CatalogDao> dao);

    db::WatchSubscription watchRootCategories(QObject* context, OnList<PosCategoryEntity> onValue,
                                              OnError onError = {}) override;
    db::WatchSubscription watchSubcategories(qint64 parentId, QObject* context, OnList<PosCategoryEntity> onValue,
                                             OnError onError = {}) override;
    db::WatchSubscription watchItemsByCategory(std::optional<qint64> categoryId, QObject* context,
                                               OnItems onValue, OnError onError = {}) override;
    // The ids live; each block read when asked for.
    db::WatchSubscription watchAllItemPages(QObject* context, OnPages onValue, OnError onError = {}) override;
    db::WatchSubscription searchItems(QString query, QObject* context, OnItems onValue,
                                      OnError onError = {}) override;
    db::WatchSubscription searchItemsInCategory(QString query, qint64 categoryId, QObject* context,
                                                OnItems onValue, OnError onError = {}) override;
    QCoro::Task<std::optional<PosItemEntity>> findByBarcode(QString barcode) override;

private:
    std::shared_ptr<CatalogDao> dao_;
};
