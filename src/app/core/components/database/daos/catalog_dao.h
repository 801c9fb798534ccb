#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/components/database/daos/dao_support.h"
#include "core/components/database/engine/db_connection.h"
#include "core/components/database/engine/watch_hub.h"
#include "core/components/database/tables/all_tables.h"
#include "core/helpers/clock.h"

class AppDatabase;

// The point-of-sale catalog: live category and item lists, text search and barcode lookup for the
// point of sale; bulk upserts, stock figures and the clear before a reload for the sync engine.
class CatalogDao {
public:
    // Items with the ids of their categories, in the order given.
    using ItemsWithCategories = std::vector<std::pair<db::ItemsCompanion, std::vector<qint64>>>;
    static constexpr int kSearchLimit = 50;

    explicit CatalogDao(AppDatabase& database, Clock& clock = Clock::system());
    CatalogDao(const CatalogDao&) = delete;
    CatalogDao& operator=(const CatalogDao&) = delete;

    AppDatabase& database() const { return database_; }

    template <class T>
    using OnValue = std::function<void(const T&)>;
    using OnError = std::function<void(const db::DatabaseError&)>;

    // Active root categories, and the active children of one category, by their name text.
    db::WatchSubscription watchRootCategories(QObject* context, OnValue<std::vector<db::Category>> onValue,
                                              OnError onError = {});
    db::WatchSubscription watchSubCategories(qint64 parentId, QObject* context,
                                             OnValue<std::vector<db::Category>> onValue, OnError onError = {});
    // Active items; of one category (direct links only) when an id is given.
    db::WatchSubscription watchItemsByCategory(std::optional<qint64> categoryId, QObject* context,
                                               OnValue<std::vector<db::Item>> onValue, OnError onError = {});
    // Active items whose name, sku or barcode contains the text (ASCII case folded; "%", "_" and "\" match
    // themselves); at most kSearchLimit in the global search.
    db::WatchSubscription searchItems(QString query, QObject* context, OnValue<std::vector<db::Item>> onValue,
                                      OnError onError = {});
    db::WatchSubscription searchItemsInCategory(QString query, qint64 categoryId, QObject* context,
                                                OnValue<std::vector<db::Item>> onValue, OnError onError = {});
    // The item with exactly this barcode (active or not), or none.
    QCoro::Task<std::optional<db::Item>> findItemByBarcode(QString barcode);

    QCoro::Task<> upsertCategories(std::vector<db::CategoriesCompanion> categories);
    QCoro::Task<> upsertItemsWithCategories(ItemsWithCategories items);
    // Sets the absolute stock figure and the update time; the number of rows changed.
    QCoro::Task<int> applyRemoteStockUpdate(qint64 itemId, qint64 quantity);
    // Deletes every link, item and category, in one transaction.
    QCoro::Task<> clearCatalog();

    // The LIKE pattern of a search text: lower-cased, escaped, between two "%".
    static QString searchPattern(const QString& query);

    // Forms that join a caller's transaction.
    static void upsertCategories(db::DbConnection& c, const std::vector<db::CategoriesCompanion>& categories);
    static void upsertItemsWithCategories(db::DbConnection& c, const ItemsWithCategories& items);
    static void clearCatalog(db::DbConnection& c);

private:
    AppDatabase& database_;
    Clock& clock_;
    dao::SupportIndexes indexes_;
};
