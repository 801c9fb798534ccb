#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/components/database/engine/database_error.h"
#include "core/components/database/engine/watch_hub.h"
#include "core/helpers/shared_list.h"
#include "features/point_of_sale/domain/entities/pos_category_entity.h"
#include "features/point_of_sale/domain/entities/pos_item_entity.h"
#include "features/point_of_sale/domain/entities/pos_item_pages.h"

// The catalog as the point of sale reads it: six live lists (each delivered at once and again on
// every change of the tables it reads, until the subscription ends) and the barcode lookup.
// Database errors pass through unchanged.
class PosCatalogRepository {
public:
    template <class T>
    using OnList = std::function<void(const std::vector<T>&)>;
    // Item lists are long (a catalog's 100,000): they are shared with the listener, not copied.
    using OnItems = std::function<void(const SharedList<PosItemEntity>&)>;
    using OnError = std::function<void(const db::DatabaseError&)>;
    using OnPages = std::function<void(const PosItemPages&)>;

    virtual ~PosCatalogRepository() = default;
    virtual db::WatchSubscription watchRootCategories(QObject* context, OnList<PosCategoryEntity> onValue,
                                                      OnError onError = {}) = 0;
    virtual db::WatchSubscription watchSubcategories(qint64 parentId, QObject* context,
                                                     OnList<PosCategoryEntity> onValue, OnError onError = {}) = 0;
    virtual db::WatchSubscription watchItemsByCategory(std::optional<qint64> categoryId, QObject* context,
                                                       OnItems onValue, OnError onError = {}) = 0;
    // The all-items list (watchItemsByCategory without a category) read a block at a time; here read
    // whole through watchItemsByCategory and served from memory.
    virtual db::WatchSubscription watchAllItemPages(QObject* context, OnPages onValue, OnError onError = {}) {
        return watchItemsByCategory(
            std::nullopt, context,
            [onValue = std::move(onValue)](const SharedList<PosItemEntity>& items) { onValue(PosItemPages::of(items)); },
            std::move(onError));
    }
    virtual db::WatchSubscription searchItems(QString query, QObject* context, OnItems onValue,
                                              OnError onError = {}) = 0;
    virtual db::WatchSubscription searchItemsInCategory(QString query, qint64 categoryId, QObject* context,
                                                        OnItems onValue, OnError onError = {}) = 0;
    virtual QCoro::Task<std::optional<PosItemEntity>> findByBarcode(QString barcode) = 0;
};
