#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/components/database/app_database.h"
#include "core/components/database/daos/dao_support.h"
#include "core/components/database/engine/db_connection.h"
#include "core/components/database/engine/watch_hub.h"
#include "core/components/database/tables/all_tables.h"
#include "core/helpers/clock.h"
#include "core/helpers/shared_list.h"


// The point-of-sale catalog: live category and item lists, text search and barcode lookup for the
// point of sale; bulk upserts, stock figures and the clear before a reload for the sync engine.
class CatalogDao {
public:
    // Items with the ids of their categories, in the order given.
    using ItemsWithCategories = std::vector<std::pair<db::ItemsCompanion, std::vector<qint64>>>;
    static constexpr int kSearchLimit = 50;

    CatalogDao(AppDatabase& database, Clock& clock);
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
    // What a live item query runs: its SQL, bound values and whether it reads the category links.
    struct ItemQuery {
        QString sql;
        db::DbValues params;
        bool readsLinks = false;
        // A search: what runs while the search index is being refilled, over the items themselves.
        QString unindexedSql;
        db::DbValues unindexedParams;
    };
    // Runs an item query and calls the body for each row.
    static void forEachItem(db::DbConnection& c, const ItemQuery& query,
                            const std::function<void(const db::ResultCursor&)>& body);
    // Sellable items (active, not deleted); of one category (direct links only) when an id is given.
    static ItemQuery itemsByCategory(std::optional<qint64> categoryId);
    // Sellable items whose name (any language's value of a JSON name, or the whole plain text), sku or
    // barcode contains the text, case folded; "%", "_" and "\" match themselves. In id order, at most
    // kSearchLimit in the global search.
    static ItemQuery search(const QString& query);
    static ItemQuery searchInCategory(const QString& query, qint64 categoryId);

    // The all-items list (itemsByCategory without a category) read a block at a time: the sellable
    // items' ids in the list's order, live, and the sellable items among some of those ids, in the
    // order given (an id no longer sellable is left out).
    db::WatchSubscription watchSellableItemIds(QObject* context, OnValue<SharedList<qint64>> onValue,
                                               OnError onError = {});
    QCoro::Task<std::vector<db::Item>> sellableItems(std::vector<qint64> ids);

    // A live item query whose rows are mapped on the database thread; one mapper per result type.
    // The list is shared with each listener, not copied.
    template <class Map, class T = std::invoke_result_t<Map, const db::Item&>>
    db::WatchSubscription watchItems(ItemQuery query, Map map, QObject* context,
                                     std::type_identity_t<OnValue<SharedList<T>>> onValue, OnError onError = {});

    db::WatchSubscription watchItemsByCategory(std::optional<qint64> categoryId, QObject* context,
                                               OnValue<std::vector<db::Item>> onValue, OnError onError = {});
    db::WatchSubscription searchItems(QString query, QObject* context, OnValue<std::vector<db::Item>> onValue,
                                      OnError onError = {});
    db::WatchSubscription searchItemsInCategory(QString query, qint64 categoryId, QObject* context,
                                                OnValue<std::vector<db::Item>> onValue, OnError onError = {});
    // The item with exactly this barcode that is not deleted, an active one first, or none.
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

    // The full-text indexes of the item search (trigrams, and single characters and pairs for shorter
    // terms, see db::installGramTokenizer), kept beside the declared tables by triggers on items; made
    // and filled on first use outside a transaction, and refilled when they lost step or an older build
    // made them. A first download suspends them (no triggers, empty) and rebuilds
    // them once at its end; meanwhile searches read the items themselves.
    class SearchIndex {
    public:
        static const QStringList& tables();
        static const QStringList& statements();
        void ensure(db::DbConnection& c) const;
        static void suspend(db::DbConnection& c);
        // A searched text (UTF-8) made ahead on another thread, and a fingerprint of the name, sku
        // and barcode it was made from: a rebuild uses it only for a row that still holds them.
        struct Body {
            std::size_t source = 0;
            QByteArray text;
        };
        using Bodies = std::unordered_map<qint64, Body>;
        static void rebuild(db::DbConnection& c, const Bodies* bodies = nullptr);
        // The same once CatalogSearchBuild::adopt() wrote the texts made ahead into the indexes: only
        // the rows those texts do not match (or that are gone) are indexed again.
        static void completeAdopted(db::DbConnection& c, const Bodies& bodies);
        // The searched text the index makes from the row these values store, whose name is the compact
        // text of `name`, when it can be told without SQL (sku and barcode present, no number in the
        // name's values).
        static std::optional<Body> body(const db::ItemsCompanion& item, const QJsonObject& name);
        static std::size_t sourceOf(QByteArrayView name, std::optional<QByteArrayView> sku,
                                    std::optional<QByteArrayView> barcode);
        // Whether the triggers keep the indexes current.
        static bool isLive(db::DbConnection& c);

    private:
        std::shared_ptr<std::atomic<bool>> done_ = std::make_shared<std::atomic<bool>>(false);
    };

private:
    static QSet<QString> itemTables(bool withLinks);
    AppDatabase& database_;
    Clock& clock_;
    dao::SupportIndexes indexes_;
    SearchIndex searchIndex_;
};

template <class Map, class T>
db::WatchSubscription CatalogDao::watchItems(ItemQuery query, Map map, QObject* context,
                                             std::type_identity_t<OnValue<SharedList<T>>> onValue, OnError onError) {
    auto run = [query, map = std::move(map), searchIndex = searchIndex_](db::DbConnection& c) {
        searchIndex.ensure(c);
        std::vector<T> rows;
        forEachItem(c, query, [&rows, &map](const db::ResultCursor& row) { rows.push_back(map(row.row<db::Item>())); });
        return SharedList<T>(std::move(rows));
    };
    return database_.template watch<SharedList<T>>({query.sql, query.params, itemTables(query.readsLinks)}, std::move(run), context,
                                       std::move(onValue), std::move(onError));
}
