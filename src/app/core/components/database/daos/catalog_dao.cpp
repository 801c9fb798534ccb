#include "core/components/database/daos/catalog_dao.h"

#include "core/components/database/app_database.h"

using db::DbConnection;

namespace {

db::Col categoryCol(const char* name) { return db::Category::table().col(QString::fromLatin1(name)); }
db::Col itemCol(const char* name) { return db::Item::table().col(QString::fromLatin1(name)); }

// Rows the point of sale may sell: active and not deleted by the server.
const QString kSellable = QStringLiteral("\"items\".\"is_active\" = 1 AND \"items\".\"deleted_at\" IS NULL");

const QString kItemsOfCategorySql = QStringLiteral(
    "SELECT \"items\".* FROM \"items\" INNER JOIN \"category_items\" ON \"category_items\".\"item_id\" = \"items\".\"id\" "
    "WHERE ") + kSellable + QStringLiteral(" AND \"category_items\".\"category_id\" = ?1");

// The search runs over the search index's text (the names' values, sku and barcode): a trigram
// phrase for three characters and more, a LIKE scan of the same text for shorter ones.
const QString kFromSearch = QStringLiteral(
    "SELECT \"items\".* FROM \"items_search\" INNER JOIN \"items\" ON \"items\".\"id\" = \"items_search\".\"rowid\" ");
const QString kInCategory = QStringLiteral(
    "INNER JOIN \"category_items\" ON \"category_items\".\"item_id\" = \"items\".\"id\" AND "
    "\"category_items\".\"category_id\" = ?2 ");
const QString kTrigramMatch = QStringLiteral("\"items_search\" MATCH ?1");
const QString kShortMatch = QStringLiteral("\"items_search\".\"body\" LIKE ?1 ESCAPE '\\'");

QString searchSql(bool shortTerm, bool inCategory) {
    return kFromSearch + (inCategory ? kInCategory : QString()) + QStringLiteral("WHERE ") +
           (shortTerm ? kShortMatch : kTrigramMatch) + QStringLiteral(" AND ") + kSellable +
           (inCategory ? QString() : QStringLiteral(" LIMIT 50"));
}

// An active row first, then any other row that is not deleted.
const QString kBarcodeSql = QStringLiteral(
    "SELECT \"items\".* FROM \"items\" WHERE \"items\".\"barcode\" = ?1 AND \"items\".\"deleted_at\" IS NULL "
    "ORDER BY \"items\".\"is_active\" DESC LIMIT 1");

// The searched text of an item row: its name's values (or the plain name), sku and barcode, apart.
QString searchBody(const QString& row) {
    return QStringLiteral(
               "coalesce(CASE WHEN json_valid(%1.\"name\") AND json_type(%1.\"name\") = 'object' THEN "
               "(SELECT group_concat(\"value\", char(31)) FROM json_each(%1.\"name\") "
               "WHERE \"type\" IN ('text', 'integer', 'real')) ELSE %1.\"name\" END, '') || char(31) || "
               "coalesce(%1.\"sku\", '') || char(31) || coalesce(%1.\"barcode\", '')")
        .arg(row);
}

// The number of characters (not UTF-16 units) of a text.
qsizetype characterCount(const QString& text) { return text.toUcs4().size(); }

}  // namespace

QSet<QString> CatalogDao::itemTables(bool withLinks) {
    QSet<QString> tables{db::Item::table().name()};
    if (withLinks) tables.insert(db::CategoryItem::table().name());
    return tables;
}

const QStringList& CatalogDao::SearchIndex::statements() {
    static const QStringList list{
        QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS items_search USING fts5(body, tokenize = 'trigram')"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS items_search_insert AFTER INSERT ON items BEGIN "
                       "INSERT OR REPLACE INTO items_search (rowid, body) VALUES (new.id, %1); END")
            .arg(searchBody(QStringLiteral("new"))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS items_search_update AFTER UPDATE OF id, name, sku, barcode ON items "
                       "BEGIN DELETE FROM items_search WHERE rowid = old.id; "
                       "INSERT OR REPLACE INTO items_search (rowid, body) VALUES (new.id, %1); END")
            .arg(searchBody(QStringLiteral("new"))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS items_search_delete AFTER DELETE ON items BEGIN "
                       "DELETE FROM items_search WHERE rowid = old.id; END"),
    };
    return list;
}

void CatalogDao::SearchIndex::ensure(DbConnection& c) const {
    if (done_->load() || c.inTransaction()) return;
    c.transaction([](DbConnection& t) {
        for (const auto& statement : statements()) t.execute(statement);
        // A file whose items changed while the triggers were missing (an older build, a rebuilt table).
        const auto counts = t.query(QStringLiteral(
            "SELECT (SELECT count(*) FROM items) AS items, (SELECT count(*) FROM items_search) AS indexed"));
        if (counts.empty() || counts.front().integer(QStringLiteral("items")) != counts.front().integer(QStringLiteral("indexed"))) {
            t.execute(QStringLiteral("DELETE FROM items_search"));
            t.execute(QStringLiteral("INSERT INTO items_search (rowid, body) SELECT id, %1 FROM items")
                          .arg(searchBody(QStringLiteral("items"))));
        }
    });
    done_->store(true);
}

CatalogDao::ItemQuery CatalogDao::itemsByCategory(std::optional<qint64> categoryId) {
    if (categoryId) return {kItemsOfCategorySql, {*categoryId}, true};
    return {QStringLiteral("SELECT \"items\".* FROM \"items\" WHERE ") + kSellable, {}, false};
}

CatalogDao::ItemQuery CatalogDao::search(const QString& query) {
    const bool shortTerm = characterCount(query) < 3;
    const QString term = shortTerm ? searchPattern(query)
                                   : QLatin1Char('"') + QString(query).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                                         QLatin1Char('"');
    return {searchSql(shortTerm, false), {term}, false};
}

CatalogDao::ItemQuery CatalogDao::searchInCategory(const QString& query, qint64 categoryId) {
    ItemQuery selection = search(query);
    const bool shortTerm = characterCount(query) < 3;
    return {searchSql(shortTerm, true), {selection.params.front(), categoryId}, true};
}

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
    return watchItems(itemsByCategory(categoryId), [](const db::Item& row) { return row; }, context, std::move(onValue),
                      std::move(onError));
}

db::WatchSubscription CatalogDao::searchItems(QString query, QObject* context, OnValue<std::vector<db::Item>> onValue,
                                              OnError onError) {
    return watchItems(search(query), [](const db::Item& row) { return row; }, context, std::move(onValue),
                      std::move(onError));
}

db::WatchSubscription CatalogDao::searchItemsInCategory(QString query, qint64 categoryId, QObject* context,
                                                        OnValue<std::vector<db::Item>> onValue, OnError onError) {
    return watchItems(searchInCategory(query, categoryId), [](const db::Item& row) { return row; }, context,
                      std::move(onValue), std::move(onError));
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
