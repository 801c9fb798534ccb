#include "core/components/database/daos/catalog_dao.h"

#include "core/components/database/app_database.h"

using db::DbConnection;

namespace {

db::Col categoryCol(const char* name) { return db::Category::table().col(QString::fromLatin1(name)); }
db::Col itemCol(const char* name) { return db::Item::table().col(QString::fromLatin1(name)); }

const QString kItemsOfCategorySql = QStringLiteral(
    "SELECT \"items\".* FROM \"items\" INNER JOIN \"category_items\" ON \"category_items\".\"item_id\" = \"items\".\"id\" "
    "WHERE \"items\".\"is_active\" = 1 AND \"category_items\".\"category_id\" = ?1");

// lower() and LIKE both fold ASCII letters only, so the match equals lower(column) LIKE pattern.
const QString kTextMatch = QStringLiteral(
    "(lower(\"items\".\"name\") LIKE ?1 ESCAPE '\\' OR lower(\"items\".\"sku\") LIKE ?1 ESCAPE '\\' "
    "OR lower(\"items\".\"barcode\") LIKE ?1 ESCAPE '\\')");

const QString kSearchSql = QStringLiteral("SELECT \"items\".* FROM \"items\" WHERE ") + kTextMatch +
                           QStringLiteral(" AND \"items\".\"is_active\" = 1 LIMIT 50");

const QString kSearchInCategorySql =
    QStringLiteral(
        "SELECT \"items\".* FROM \"items\" INNER JOIN \"category_items\" ON \"category_items\".\"item_id\" = "
        "\"items\".\"id\" WHERE ") +
    kTextMatch + QStringLiteral(" AND \"items\".\"is_active\" = 1 AND \"category_items\".\"category_id\" = ?2");

const QString kBarcodeSql = QStringLiteral("SELECT \"items\".* FROM \"items\" WHERE \"items\".\"barcode\" = ?1 LIMIT 1");

QSet<QString> itemTables(bool withLinks) {
    QSet<QString> tables{db::Item::table().name()};
    if (withLinks) tables.insert(db::CategoryItem::table().name());
    return tables;
}

}  // namespace

CatalogDao::CatalogDao(AppDatabase& database, Clock& clock) : database_(database), clock_(clock) {}

QString CatalogDao::searchPattern(const QString& query) {
    return QLatin1Char('%') + db::likeEscaped(query.toLower()) + QLatin1Char('%');
}

db::WatchSubscription CatalogDao::watchRootCategories(QObject* context, OnValue<std::vector<db::Category>> onValue,
                                                      OnError onError) {
    auto selection = dao::where(categoryCol("parent_id").isNull() && categoryCol("is_active").eq(qint64{1}));
    selection.orderBy = {{categoryCol("name"), false}};
    return database_.watchSelect<db::Category>(std::move(selection), context, std::move(onValue), std::move(onError));
}

db::WatchSubscription CatalogDao::watchSubCategories(qint64 parentId, QObject* context,
                                                     OnValue<std::vector<db::Category>> onValue, OnError onError) {
    auto selection = dao::where(categoryCol("parent_id").eq(parentId) && categoryCol("is_active").eq(qint64{1}));
    selection.orderBy = {{categoryCol("name"), false}};
    return database_.watchSelect<db::Category>(std::move(selection), context, std::move(onValue), std::move(onError));
}

db::WatchSubscription CatalogDao::watchItemsByCategory(std::optional<qint64> categoryId, QObject* context,
                                                       OnValue<std::vector<db::Item>> onValue, OnError onError) {
    if (!categoryId) {
        auto selection = dao::where(itemCol("is_active").eq(qint64{1}));
        return database_.watchSelect<db::Item>(std::move(selection), context, std::move(onValue), std::move(onError));
    }
    const db::DbValues params{*categoryId};
    auto query = [params](DbConnection& c) { return c.selectMapped<db::Item>(kItemsOfCategorySql, params); };
    return database_.watch<std::vector<db::Item>>({kItemsOfCategorySql, params, itemTables(true)}, std::move(query),
                                                  context, std::move(onValue), std::move(onError));
}

db::WatchSubscription CatalogDao::searchItems(QString query, QObject* context, OnValue<std::vector<db::Item>> onValue,
                                              OnError onError) {
    const db::DbValues params{searchPattern(query)};
    auto run = [params](DbConnection& c) { return c.selectMapped<db::Item>(kSearchSql, params); };
    return database_.watch<std::vector<db::Item>>({kSearchSql, params, itemTables(false)}, std::move(run), context,
                                                  std::move(onValue), std::move(onError));
}

db::WatchSubscription CatalogDao::searchItemsInCategory(QString query, qint64 categoryId, QObject* context,
                                                        OnValue<std::vector<db::Item>> onValue, OnError onError) {
    const db::DbValues params{searchPattern(query), categoryId};
    auto run = [params](DbConnection& c) { return c.selectMapped<db::Item>(kSearchInCategorySql, params); };
    return database_.watch<std::vector<db::Item>>({kSearchInCategorySql, params, itemTables(true)}, std::move(run),
                                                  context, std::move(onValue), std::move(onError));
}

QCoro::Task<std::optional<db::Item>> CatalogDao::findItemByBarcode(QString barcode) {
    auto work = [barcode, indexes = indexes_](DbConnection& c) -> std::optional<db::Item> {
        indexes.ensure(c);
        auto rows = c.selectMapped<db::Item>(kBarcodeSql, {barcode});
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    };
    return database_.run(std::move(work));
}

void CatalogDao::upsertCategories(DbConnection& c, const std::vector<db::CategoriesCompanion>& categories) {
    c.transaction([&categories](DbConnection& t) {
        for (const auto& category : categories) t.upsert(category);
    });
}

QCoro::Task<> CatalogDao::upsertCategories(std::vector<db::CategoriesCompanion> categories) {
    auto work = [categories](DbConnection& c) { upsertCategories(c, categories); };
    return database_.run(std::move(work));
}

void CatalogDao::upsertItemsWithCategories(DbConnection& c, const ItemsWithCategories& items) {
    c.transaction([&items](DbConnection& t) {
        const auto& links = db::CategoryItem::table();
        for (const auto& [item, categoryIds] : items) {
            t.upsert(item);
            if (!item.id.hasValue()) {
                throw db::DatabaseError(db::DatabaseError::Kind::InvalidData,
                                        QStringLiteral("An item of the catalog upsert has no id"));
            }
            const qint64 itemId = item.id.value();
            t.remove(links, links.col(QStringLiteral("item_id")).eq(itemId));
            for (const qint64 categoryId : categoryIds) t.upsert(db::CategoryItemsCompanion::insert(categoryId, itemId));
        }
    });
}

QCoro::Task<> CatalogDao::upsertItemsWithCategories(ItemsWithCategories items) {
    auto work = [items, indexes = indexes_](DbConnection& c) {
        indexes.ensure(c);
        upsertItemsWithCategories(c, items);
    };
    return database_.run(std::move(work));
}

QCoro::Task<int> CatalogDao::applyRemoteStockUpdate(qint64 itemId, qint64 quantity) {
    db::ItemsCompanion values;
    values.quantity = quantity;
    values.updatedAt = clock_.now();
    auto work = [values, itemId](DbConnection& c) { return c.update(values, itemCol("id").eq(itemId)); };
    return database_.run(std::move(work));
}

void CatalogDao::clearCatalog(DbConnection& c) {
    c.transaction([](DbConnection& t) {
        t.remove(db::CategoryItem::table());
        t.remove(db::Item::table());
        t.remove(db::Category::table());
    });
}

QCoro::Task<> CatalogDao::clearCatalog() {
    auto work = [](DbConnection& c) { clearCatalog(c); };
    return database_.run(std::move(work));
}
