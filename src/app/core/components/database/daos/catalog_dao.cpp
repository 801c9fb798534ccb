#include "core/components/database/daos/catalog_dao.h"

#include <sqlite3.h>

#include <algorithm>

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
// phrase for three characters and more, and a shorter term is one token of the index of single
// characters and pairs. Both give the items in id order, as a scan of the items would.
const QString kFromTrigrams = QStringLiteral(
    "SELECT \"items\".* FROM \"items_search\" INNER JOIN \"items\" ON \"items\".\"id\" = \"items_search\".\"rowid\" ");
const QString kFromGrams = QStringLiteral(
    "SELECT \"items\".* FROM \"items_grams\" INNER JOIN \"items\" ON \"items\".\"id\" = \"items_grams\".\"rowid\" ");
const QString kInCategory = QStringLiteral(
    "INNER JOIN \"category_items\" ON \"category_items\".\"item_id\" = \"items\".\"id\" AND "
    "\"category_items\".\"category_id\" = ?2 ");

QString searchSql(bool shortTerm, bool inCategory) {
    return (shortTerm ? kFromGrams : kFromTrigrams) + (inCategory ? kInCategory : QString()) + QStringLiteral("WHERE ") +
           (shortTerm ? QStringLiteral("\"items_grams\" MATCH ?1") : QStringLiteral("\"items_search\" MATCH ?1")) +
           QStringLiteral(" AND ") + kSellable + (inCategory ? QString() : QStringLiteral(" LIMIT 50"));
}

// While the index is being refilled (a first download), the same text straight from the items.
QString unindexedSql(bool inCategory);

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

QString unindexedSql(bool inCategory) {
    return QStringLiteral("SELECT \"items\".* FROM \"items\" ") + (inCategory ? kInCategory : QString()) +
           QStringLiteral("WHERE (") + searchBody(QStringLiteral("\"items\"")) +
           QStringLiteral(") LIKE ?1 ESCAPE '\\' AND ") + kSellable + (inCategory ? QString() : QStringLiteral(" LIMIT 50"));
}

CatalogDao::ItemQuery itemQuery(QString sql, db::DbValues params, bool readsLinks) {
    CatalogDao::ItemQuery query;
    query.sql = std::move(sql);
    query.params = std::move(params);
    query.readsLinks = readsLinks;
    return query;
}

// The number of characters (not UTF-16 units) of a text.
qsizetype characterCount(const QString& text) { return text.toUcs4().size(); }

}  // namespace

QSet<QString> CatalogDao::itemTables(bool withLinks) {
    QSet<QString> tables{db::Item::table().name()};
    if (withLinks) tables.insert(db::CategoryItem::table().name());
    return tables;
}

namespace {

const QString kTriggerCheckSql =
    QStringLiteral("SELECT count(*) AS n FROM sqlite_master WHERE type = 'trigger' AND name = 'items_search_insert'");

const QString kClearGrams = QStringLiteral("INSERT INTO items_grams (items_grams) VALUES ('delete-all')");

// The searched text made ahead for an item id, or NULL: SQL makes it then.
void stagedBody(sqlite3_context* context, int, sqlite3_value** arguments) {
    const auto* bodies = static_cast<const CatalogDao::SearchIndex::Bodies*>(sqlite3_user_data(context));
    const auto found = bodies->find(sqlite3_value_int64(arguments[0]));
    auto view = [arguments](int i) -> std::optional<QByteArrayView> {
        if (sqlite3_value_type(arguments[i]) == SQLITE_NULL) return std::nullopt;
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[i]));
        return QByteArrayView(text, sqlite3_value_bytes(arguments[i]));
    };
    if (found == bodies->end() ||
        found->second.source != CatalogDao::SearchIndex::sourceOf(view(1).value_or(QByteArrayView()), view(2), view(3))) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray& text = found->second.text;
    sqlite3_result_text(context, text.constData(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// The function above, known to the connection only while a fill runs.
class StagedBodies {
public:
    StagedBodies(DbConnection& c, const CatalogDao::SearchIndex::Bodies* bodies)
        : handle_(bodies ? c.database().getHandle() : nullptr) {
        if (!handle_) return;
        const int rc = sqlite3_create_function_v2(handle_, kName, 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                  const_cast<CatalogDao::SearchIndex::Bodies*>(bodies), stagedBody,
                                                  nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) handle_ = nullptr;
    }
    ~StagedBodies() {
        if (handle_) sqlite3_create_function_v2(handle_, kName, 4, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    StagedBodies(const StagedBodies&) = delete;
    StagedBodies& operator=(const StagedBodies&) = delete;

    // The text of an item row's search body: the staged one when there is one.
    QString bodyOf(const QString& row) const {
        if (!handle_) return searchBody(row);
        return QStringLiteral("coalesce(%1, %2)").arg(stagedOf(row), searchBody(row));
    }
    // The staged text of an item row, NULL where there is none that matches the row.
    QString stagedOf(const QString& row) const {
        if (!handle_) return QStringLiteral("NULL");
        return QStringLiteral("%1(%2.\"id\", %2.\"name\", %2.\"sku\", %2.\"barcode\")").arg(QLatin1String(kName), row);
    }

private:
    static constexpr const char* kName = "staged_search_body";
    sqlite3* handle_ = nullptr;
};

void fill(DbConnection& c, const CatalogDao::SearchIndex::Bodies* bodies = nullptr) {
    c.execute(QStringLiteral("DELETE FROM items_search"));
    c.execute(kClearGrams);
    const StagedBodies staged(c, bodies);
    c.execute(QStringLiteral("INSERT INTO items_search (rowid, body) SELECT id, %1 FROM items")
                  .arg(staged.bodyOf(QStringLiteral("items"))));
    // The characters and pairs of the text just made, read from the trigram index's own text table.
    c.execute(QStringLiteral("INSERT INTO items_grams (rowid, body) SELECT id, c0 FROM items_search_content"));
}

// After an adopted build: the rows whose text was not made ahead or no longer matches, and the ids
// the build holds that no longer have a row, leave the indexes and the rows come in again through SQL.
void redoUnmatched(DbConnection& c, const CatalogDao::SearchIndex::Bodies& bodies) {
    const StagedBodies staged(c, &bodies);
    c.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS search_redo (id INTEGER PRIMARY KEY)"));
    c.execute(QStringLiteral("DELETE FROM temp.search_redo"));
    c.execute(QStringLiteral("INSERT INTO temp.search_redo (id) SELECT id FROM items WHERE %1 IS NULL")
                  .arg(staged.stagedOf(QStringLiteral("items"))));
    c.execute(QStringLiteral("INSERT OR IGNORE INTO temp.search_redo (id) SELECT id FROM items_search_content "
                             "WHERE id NOT IN (SELECT id FROM items)"));
    const QString redo = QStringLiteral("(SELECT id FROM temp.search_redo)");
    c.execute(QStringLiteral("INSERT INTO items_grams (items_grams, rowid, body) SELECT 'delete', id, c0 "
                             "FROM items_search_content WHERE id IN ") + redo);
    c.execute(QStringLiteral("DELETE FROM items_search WHERE rowid IN ") + redo);
    c.execute(QStringLiteral("INSERT INTO items_search (rowid, body) SELECT id, %1 FROM items WHERE id IN ")
                  .arg(searchBody(QStringLiteral("items"))) + redo);
    c.execute(QStringLiteral("INSERT INTO items_grams (rowid, body) SELECT id, c0 FROM items_search_content "
                             "WHERE id IN ") + redo);
    c.execute(QStringLiteral("DROP TABLE temp.search_redo"));
}

// A file made by an older build has no index of characters and pairs; its word index, if any, and the
// triggers that fed the older indexes go, so the indexes are made and filled again. Whether it was one.
bool dropOlderIndex(DbConnection& c) {
    if (!c.query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'items_grams'")).empty()) return false;
    for (const char* trigger : {"items_search_insert", "items_search_update", "items_search_delete"})
        c.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + QLatin1String(trigger));
    c.execute(QStringLiteral("DROP TABLE IF EXISTS items_words"));
    return true;
}

}  // namespace

const QStringList& CatalogDao::SearchIndex::tables() {
    // The index of characters and pairs keeps no text of its own: a row leaves it by the "delete"
    // command with the text it was added with, which the triggers make again from the old row.
    static const QStringList list{
        QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS items_search USING fts5(body, tokenize = 'trigram')"),
        QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS items_grams USING fts5(body, tokenize = 'grams', "
                       "detail = none, content = '', columnsize = 0)"),
    };
    return list;
}

const QStringList& CatalogDao::SearchIndex::statements() {
    const QString added = QStringLiteral("INSERT OR REPLACE INTO items_search (rowid, body) VALUES (new.id, %1); "
                                         "INSERT INTO items_grams (rowid, body) VALUES (new.id, %1); ")
                              .arg(searchBody(QStringLiteral("new")));
    const QString removed = QStringLiteral("DELETE FROM items_search WHERE rowid = old.id; "
                                           "INSERT INTO items_grams (items_grams, rowid, body) VALUES ('delete', old.id, %1); ")
                                .arg(searchBody(QStringLiteral("old")));
    static const QStringList list = tables() + QStringList{
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS items_search_insert AFTER INSERT ON items BEGIN ") + added +
            QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS items_search_update AFTER UPDATE OF id, name, sku, barcode ON items BEGIN ") +
            removed + added + QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS items_search_delete AFTER DELETE ON items BEGIN ") + removed +
            QStringLiteral("END"),
    };
    return list;
}

void CatalogDao::SearchIndex::ensure(DbConnection& c) const {
    if (done_->load() || c.inTransaction()) return;
    c.transaction([](DbConnection& t) {
        const bool older = dropOlderIndex(t);
        for (const auto& statement : statements()) t.execute(statement);
        // A file whose items changed while the triggers were missing (an older build, a rebuilt table, a
        // first download cut short).
        // The index of characters and pairs is filled and emptied with the trigram index, so its count follows.
        const auto counts = t.query(QStringLiteral(
            "SELECT (SELECT count(*) FROM items) AS items, (SELECT count(*) FROM items_search) AS indexed"));
        const auto& row = counts.front();
        if (older || row.integer(QStringLiteral("items")) != row.integer(QStringLiteral("indexed"))) fill(t);
    });
    done_->store(true);
}

void CatalogDao::SearchIndex::suspend(DbConnection& c) {
    c.transaction([](DbConnection& t) {
        dropOlderIndex(t);
        for (const auto& statement : tables()) t.execute(statement);
        for (const char* trigger : {"items_search_insert", "items_search_update", "items_search_delete"})
            t.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + QLatin1String(trigger));
        // Emptied with the triggers: a run cut short leaves a count that makes the next start refill it.
        t.execute(QStringLiteral("DELETE FROM items_search"));
        t.execute(kClearGrams);
    });
}

void CatalogDao::SearchIndex::rebuild(DbConnection& c, const Bodies* bodies) {
    c.transaction([bodies](DbConnection& t) {
        dropOlderIndex(t);
        for (const auto& statement : statements()) t.execute(statement);
        fill(t, bodies);
    });
}

void CatalogDao::SearchIndex::completeAdopted(DbConnection& c, const Bodies& bodies) {
    c.transaction([&bodies](DbConnection& t) {
        for (const auto& statement : statements()) t.execute(statement);
        redoUnmatched(t, bodies);
    });
}

bool CatalogDao::SearchIndex::isLive(DbConnection& c) {
    bool live = false;
    c.forEachRow(kTriggerCheckSql, {}, [&live](const db::ResultCursor& row) { live = row.value(0) != db::DbValue(qint64{0}); });
    return live;
}

CatalogDao::ItemQuery CatalogDao::itemsByCategory(std::optional<qint64> categoryId) {
    if (categoryId) return itemQuery(kItemsOfCategorySql, {*categoryId}, true);
    return itemQuery(QStringLiteral("SELECT \"items\".* FROM \"items\" WHERE ") + kSellable, {}, false);
}

namespace {

// The index query of a search text: the text as one phrase (a trigram phrase, or the one token of a
// shorter term), or none for an empty text, which every item matches.
std::optional<QString> searchPhrase(const QString& query) {
    if (query.isEmpty()) return std::nullopt;
    return QLatin1Char('"') + QString(query).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace

CatalogDao::ItemQuery CatalogDao::search(const QString& query) {
    const auto phrase = searchPhrase(query);
    if (!phrase) {
        return itemQuery(QStringLiteral("SELECT \"items\".* FROM \"items\" WHERE ") + kSellable +
                             QStringLiteral(" LIMIT 50"),
                         {}, false);
    }
    ItemQuery selection = itemQuery(searchSql(characterCount(query) < 3, false), {*phrase}, false);
    selection.unindexedSql = unindexedSql(false);
    selection.unindexedParams = {searchPattern(query)};
    return selection;
}

CatalogDao::ItemQuery CatalogDao::searchInCategory(const QString& query, qint64 categoryId) {
    const auto phrase = searchPhrase(query);
    if (!phrase) return itemsByCategory(categoryId);
    ItemQuery selection = itemQuery(searchSql(characterCount(query) < 3, true), {*phrase, categoryId}, true);
    selection.unindexedSql = unindexedSql(true);
    selection.unindexedParams = {searchPattern(query), categoryId};
    return selection;
}

void CatalogDao::forEachItem(DbConnection& c, const ItemQuery& query, const std::function<void(const db::ResultCursor&)>& body) {
    if (!query.unindexedSql.isEmpty() && !SearchIndex::isLive(c)) {
        c.forEachRow(query.unindexedSql, query.unindexedParams, body);
        return;
    }
    c.forEachRow(query.sql, query.params, body);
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

db::WatchSubscription CatalogDao::watchSellableItemIds(QObject* context, OnValue<SharedList<qint64>> onValue,
                                                       OnError onError) {
    // The rows of the all-items query come in id order (a scan of the table by its key).
    const QString sql = QStringLiteral("SELECT \"items\".\"id\" FROM \"items\" WHERE ") + kSellable +
                        QStringLiteral(" ORDER BY \"items\".\"id\"");
    auto run = [sql](DbConnection& c) {
        std::vector<qint64> ids;
        c.forEachRow(sql, {}, [&ids](const db::ResultCursor& row) {
            ids.push_back(row.integer(QStringLiteral("id")).value_or(0));
        });
        return SharedList<qint64>(std::move(ids));
    };
    return database_.watch<SharedList<qint64>>({sql, {}, itemTables(false)}, std::move(run), context, std::move(onValue),
                                               std::move(onError));
}

QCoro::Task<std::vector<db::Item>> CatalogDao::sellableItems(std::vector<qint64> ids) {
    if (ids.empty()) co_return std::vector<db::Item>{};
    const auto [first, last] = std::minmax_element(ids.begin(), ids.end());
    const db::DbValues range{*first, *last};
    auto work = [range](DbConnection& c) {
        const QString sql = QStringLiteral("SELECT \"items\".* FROM \"items\" WHERE \"items\".\"id\" BETWEEN ?1 AND ?2 AND ") +
                            kSellable;
        std::unordered_map<qint64, db::Item> found;
        c.forEachRow(sql, range, [&found](const db::ResultCursor& row) {
            db::Item item = row.row<db::Item>();
            const qint64 id = item.id;
            found.emplace(id, std::move(item));
        });
        return found;
    };
    std::unordered_map<qint64, db::Item> found = co_await database_.run(std::move(work));
    std::vector<db::Item> rows;
    rows.reserve(ids.size());
    for (const qint64 id : ids) {
        const auto it = found.find(id);
        if (it != found.end()) rows.push_back(std::move(it->second));
    }
    co_return rows;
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

namespace {

// Statements of a fixed number of rows, prepared once; a shorter run repeats its last row, which
// changes nothing more.
constexpr int kLinkRowsPerStatement = 25;

QString repeated(const QString& head, const QString& tuple, const QString& separator, const QString& tail) {
    QStringList tuples;
    for (int i = 0; i < kLinkRowsPerStatement; ++i) tuples << tuple;
    return head + tuples.join(separator) + tail;
}

// The links of these items are dropped.
void dropLinks(DbConnection& c, const std::vector<qint64>& itemIds) {
    static const QString sql = repeated(QStringLiteral("DELETE FROM \"category_items\" WHERE \"item_id\" IN ("),
                                        QStringLiteral("?"), QStringLiteral(", "), QStringLiteral(")"));
    for (std::size_t begin = 0; begin < itemIds.size(); begin += kLinkRowsPerStatement) {
        SQLite::Statement& drop = c.prepare(sql);
        for (int i = 0; i < kLinkRowsPerStatement; ++i)
            drop.bind(i + 1, static_cast<int64_t>(itemIds[std::min(begin + std::size_t(i), itemIds.size() - 1)]));
        DbConnection::step(drop);
        drop.reset();
    }
}

// (category id, item id) pairs, each stored once.
void addLinks(DbConnection& c, const std::vector<std::pair<qint64, qint64>>& links) {
    static const QString sql =
        repeated(QStringLiteral("INSERT INTO \"category_items\" (\"category_id\", \"item_id\") VALUES "),
                 QStringLiteral("(?, ?)"), QStringLiteral(", "),
                 QStringLiteral(" ON CONFLICT (\"category_id\", \"item_id\") DO NOTHING"));
    for (std::size_t begin = 0; begin < links.size(); begin += kLinkRowsPerStatement) {
        SQLite::Statement& link = c.prepare(sql);
        for (int i = 0; i < kLinkRowsPerStatement; ++i) {
            const auto& [categoryId, itemId] = links[std::min(begin + std::size_t(i), links.size() - 1)];
            link.bind(2 * i + 1, static_cast<int64_t>(categoryId));
            link.bind(2 * i + 2, static_cast<int64_t>(itemId));
        }
        DbConnection::step(link);
        link.reset();
    }
}

}  // namespace

void CatalogDao::upsertItemsWithCategories(DbConnection& c, const ItemsWithCategories& items) {
    c.transaction([&items](DbConnection& t) {
        std::vector<const db::ItemsCompanion*> rows;
        rows.reserve(items.size());
        for (const auto& entry : items) rows.push_back(&entry.first);
        t.upsertAll<db::ItemsCompanion>(rows, [](const db::ItemsCompanion& item) {
            if (!item.id.hasValue()) {
                throw db::DatabaseError(db::DatabaseError::Kind::InvalidData,
                                        QStringLiteral("An item of the catalog upsert has no id"));
            }
        });
        // Each item's links become the ones it comes with, the last time it is listed.
        std::vector<qint64> itemIds;
        itemIds.reserve(items.size());
        std::unordered_map<qint64, std::size_t> lastListed;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const qint64 id = items[i].first.id.value();
            if (lastListed.insert_or_assign(id, i).second) itemIds.push_back(id);
        }
        dropLinks(t, itemIds);
        std::vector<std::pair<qint64, qint64>> links;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const qint64 id = items[i].first.id.value();
            if (lastListed.at(id) != i) continue;
            for (const qint64 categoryId : items[i].second) links.emplace_back(categoryId, id);
        }
        if (!links.empty()) addLinks(t, links);
        if (!items.empty()) t.announce(db::CategoryItem::table().name());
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
