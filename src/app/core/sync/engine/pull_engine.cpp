/*
 * Brings server changes into the local database by two routes. A pull starts at the stored cursor
 * and fetches page after page; applyPage writes the records and the new cursor in one transaction,
 * and the item images are refreshed after it. applyRealtimeChange writes a single pushed change
 * and leaves the cursor alone. refreshSessions reads pages on its own, also without moving the
 * cursor, to learn whether the active session's token changed. The pulling coroutines hold a
 * shared alive flag, which the destructor clears, and test it after a wait before they use members
 * again.
 */
#include "core/sync/engine/pull_engine.h"

#include <QDebug>

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/json_read.h"
#include "core/services/logging/dev_log.h"
#include "core/services/logging/logger_logging.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/dtos/category_dto.h"
#include "core/sync/engine/image_pre_warm_queue.h"
#include "core/sync/engine/page_reader.h"
#include "core/sync/engine/record_store.h"

using db::DbConnection;

namespace {

const DevChannelLog& trace() {
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("pos-sync"));
    return channel;
}

bool isDeleted(const QJsonObject& record) {
    const QJsonValue flag = record.value(QStringLiteral("is_deleted"));
    // Accepts true or the number 1; a missing flag, another number or a text such as "1" means not
    // deleted.
    return (flag.isBool() && flag.toBool()) || (flag.isDouble() && flag.toDouble() == 1);
}

std::optional<qint64> integerId(const QJsonValue& value) { return json_read::exactInteger(value); }

void skipped(const QString& entity, const QJsonObject& record, const std::exception& e) {
    qWarning().noquote() << QStringLiteral("Sync pull skipped %1 %2: %3")
                                .arg(entity, json_read::text(record.value(QStringLiteral("id"))), QString::fromUtf8(e.what()));
}

// One record in a savepoint of its own: a record that fails leaves nothing half-written.
template <class F>
bool inSavepoint(DbConnection& c, const QString& entity, const QJsonObject& record, F&& body) {
    try {
        c.transaction([&](DbConnection& t) { body(t); });
        return true;
    } catch (const db::DatabaseError& e) {
        // A busy database says nothing about the record, so the error leaves applyPage before the
        // cursor is written. Counting it as a skipped record would let the cursor move past good
        // data.
        if (e.kind() == db::DatabaseError::Kind::Busy) throw;
        skipped(entity, record, e);
    } catch (const std::exception& e) {
        skipped(entity, record, e);
    }
    return false;
}

void applyDelete(DbConnection& c, const QString& entityType, qint64 id, const QDateTime& now) {
    if (entityType == QLatin1String("category")) {
        // A category row is really removed, and its item links go with it so that none point at a
        // missing category. The other types below keep their row and are only marked deleted; an
        // unlisted type changes nothing.
        c.remove(db::Category::table(), db::Category::table().col(QStringLiteral("id")).eq(id));
        c.remove(db::CategoryItem::table(), db::CategoryItem::table().col(QStringLiteral("category_id")).eq(id));
    } else if (entityType == QLatin1String("item")) {
        record_store::softDelete(c, db::Item::table(), id, now);
    } else if (entityType == QLatin1String("customer")) {
        record_store::softDelete(c, db::Customer::table(), id, now);
    } else if (entityType == QLatin1String("order")) {
        record_store::softDelete(c, db::Order::table(), id, now);
    } else if (entityType == QLatin1String("pos_session")) {
        record_store::softDelete(c, db::PosSession::table(), id, now);
    }
}

}  // namespace

// The database, the DAOs and the clock are kept by reference and must outlive the engine. The
// image queue may be null, and its uses check for that.
PullEngine::PullEngine(AppDatabase& database, SyncDao& syncDao, CatalogDao& catalogDao, OrdersDao& ordersDao,
                       SessionDao& sessionDao, std::shared_ptr<SyncRemoteDataSource> remote,
                       std::shared_ptr<ImagePreWarmQueue> images, Clock& clock)
    : database_(database),
      syncDao_(syncDao),
      catalogDao_(catalogDao),
      ordersDao_(ordersDao),
      sessionDao_(sessionDao),
      remote_(std::move(remote)),
      images_(std::move(images)),
      clock_(clock) {}

// Running coroutines share this flag and see it cleared when they resume, which tells them that
// the members are gone.
PullEngine::~PullEngine() { *alive_ = false; }

QCoro::Task<> PullEngine::pull() {
    // A call during a running pull returns at once instead of queuing a second one. Nothing is
    // awaited between this test and the assignment, so two calls on one thread cannot both get
    // through.
    if (pulling_) co_return;
    pulling_ = true;
    // The copy lives in the coroutine frame and stays readable after the engine is destroyed.
    std::shared_ptr<bool> alive = alive_;
    try {
        co_await pullPages();
    } catch (const std::exception& e) {
        // Errors stop here, so the caller sees a normal end. Pages committed before the error keep
        // their cursor, and the next pull goes on from there.
        if (*alive) trace()(QStringLiteral("pull ended"), QString::fromUtf8(e.what()));
    }
    // Reached after success and failure alike; otherwise one failed page would block every later
    // pull.
    if (*alive) pulling_ = false;
}

// Has to run inside a transaction, since the record writes and the cursor belong together. Returns
// how many records were skipped.
PullEngine::PageCounts PullEngine::applyPage(DbConnection& c, const QJsonArray& items, const QJsonArray& customers,
                                             const QJsonArray& sessions, const std::optional<QString>& cursor,
                                             const QDateTime& now) {
    PageCounts counts;
    CatalogDao::ItemsWithCategories prepared;
    for (const QJsonValue& value : items) {
        const QJsonObject record = value.toObject();
        // A record that cannot be read is counted and left out, and the rest of the page goes on.
        // The readable items are gathered and written in one batch after the loop; an error in
        // that batch is not caught here and fails the page.
        try {
            if (isDeleted(record)) {
                // A deletion without an integer id names no row, so it is passed over without
                // counting as skipped.
                if (const auto id = integerId(record.value(QStringLiteral("id"))))
                    record_store::softDelete(c, db::Item::table(), *id, now);
                continue;
            }
            prepared.push_back(record_store::item(record, true));
        } catch (const std::exception& e) {
            ++counts.skipped;
            skipped(QStringLiteral("item"), record, e);
        }
    }
    if (!prepared.empty()) CatalogDao::upsertItemsWithCategories(c, prepared);

    for (const QJsonValue& value : customers) {
        const QJsonObject record = value.toObject();
        const bool stored = inSavepoint(c, QStringLiteral("customer"), record, [&](DbConnection& t) {
            const QJsonValue id = record.value(QStringLiteral("id"));
            // A missing id may go on to the mapper, but one that is present and not an integer,
            // null included, fails the record. Without this check a deletion with a bad id would
            // pass as stored.
            if (!id.isUndefined() && !integerId(id)) json_convert::fail(QStringLiteral("id"), "is not an integer");
            if (isDeleted(record)) {
                if (const auto known = integerId(id)) record_store::softDelete(t, db::Customer::table(), *known, now);
                return;
            }
            const CustomerDto dto = CustomerDtoMapper::fromMap(record_store::normalisedCustomer(record));
            record_store::storeCustomer(t, dto.toCompanion());
        });
        if (!stored) ++counts.skipped;
    }

    for (const QJsonValue& value : sessions) {
        const QJsonObject record = value.toObject();
        const bool stored = inSavepoint(c, QStringLiteral("pos_session"), record, [&](DbConnection& t) {
            if (isDeleted(record)) {
                if (const auto id = integerId(record.value(QStringLiteral("id"))))
                    record_store::softDelete(t, db::PosSession::table(), *id, now);
                return;
            }
            record_store::storePosSession(t, PosSessionDto::fromBackendJson(record));
        });
        if (!stored) ++counts.skipped;
    }
    // Written last and in the same transaction, so the cursor does not get ahead of the records.
    // It also moves past skipped records, which are therefore not asked for again from here. With
    // no cursor the stored one stays as it is.
    if (cursor) SyncDao::updateCursor(c, *cursor, now);
    return counts;
}

QCoro::Task<bool> PullEngine::refreshSessions() {
    std::shared_ptr<bool> alive = alive_;
    try {
        // The session is read before any write, to have a token to compare with at the end.
        const std::optional<db::PosSession> before = co_await sessionDao_.getActiveSession();
        if (!*alive) co_return false;
        // Begins without a cursor instead of the stored one, so sessions that the normal pull has
        // already passed can be read again.
        std::optional<QString> cursor;
        QJsonArray sessions;
        // The page limit bounds the work, as this walk does not start from the stored position.
        for (int page = 0; page < kSessionRefreshPages; ++page) {
            const QJsonObject answer = co_await remote_->fetchChanges(cursor);
            if (!*alive) co_return false;
            if (const auto error = page_reader::errorMessage(answer, QStringLiteral("Pull")))
                throw std::runtime_error(error->toStdString());
            const QJsonValue dataValue = answer.value(QStringLiteral("data"));
            // A "data" value that is not an object counts as empty, whereas a list of the wrong
            // type inside it fails the refresh.
            const QJsonObject data = dataValue.isObject() ? dataValue.toObject() : QJsonObject();
            for (const QJsonValue& record : page_reader::records(data, QStringLiteral("pos"))) sessions.append(record);
            const QJsonValue lastSyncId = answer.value(QStringLiteral("last_sync_id"));
            // Uses json_read::text because page_reader::text would fail a numeric id.
            const std::optional<QString> next = lastSyncId.isUndefined() || lastSyncId.isNull()
                                                    ? std::nullopt
                                                    : std::optional<QString>(json_read::text(lastSyncId));
            if (!page_reader::flag(answer, QStringLiteral("has_more")) || !next || next == cursor) break;
            cursor = next;
        }
        // With no session records there is nothing to write, so the token cannot have changed
        // through this call.
        if (sessions.isEmpty()) co_return false;
        const QDateTime now = clock_.now();
        // Passing no cursor keeps the position of the normal pull; only sessions are written.
        auto work = [sessions, now](DbConnection& c) { applyPage(c, {}, {}, sessions, std::nullopt, now); };
        co_await database_.transaction(std::move(work));
        if (!*alive) co_return false;
        const std::optional<db::PosSession> after = co_await sessionDao_.getActiveSession();
        // No session and a session without a token both give an empty value and compare as equal.
        // Going from no session to one with a token counts as a change.
        const auto tokenOf = [](const std::optional<db::PosSession>& s) {
            return s ? s->personalAccessToken : std::optional<QString>();
        };
        co_return tokenOf(after) != tokenOf(before);
    } catch (const std::exception& e) {
        if (*alive) trace()(QStringLiteral("session refresh ended"), QString::fromUtf8(e.what()));
    }
    co_return false;
}

QCoro::Task<> PullEngine::pullPages() {
    std::shared_ptr<bool> alive = alive_;
    std::optional<QString> cursor = co_await syncDao_.getLastCursor();
    // Without a stored cursor the pull does nothing, so a first cursor has to be stored before
    // pulls have any effect.
    if (!*alive || !cursor) co_return;
    for (;;) {
        const QJsonObject page = co_await remote_->fetchChanges(cursor);
        if (!*alive) co_return;
        // An error answer is thrown so that it ends the loop and reaches the handler in pull().
        if (const auto error = page_reader::errorMessage(page, QStringLiteral("Pull")))
            throw std::runtime_error(error->toStdString());
        const QJsonValue lastSyncId = page.value(QStringLiteral("last_sync_id"));
        const std::optional<QString> next = lastSyncId.isUndefined() || lastSyncId.isNull()
                                                ? std::nullopt
                                                : std::optional<QString>(json_read::text(lastSyncId));
        const bool hasMore = page_reader::flag(page, QStringLiteral("has_more"));
        const QJsonValue dataValue = page.value(QStringLiteral("data"));
        const QJsonObject data = dataValue.isObject() ? dataValue.toObject() : QJsonObject();
        // All lists are checked before the transaction starts, so a malformed page fails with
        // nothing written and the cursor unmoved.
        const QJsonArray items = page_reader::records(data, QStringLiteral("items"));
        const QJsonArray customers = page_reader::records(data, QStringLiteral("customers"));
        const QJsonArray sessions = page_reader::records(data, QStringLiteral("pos"));

        // An empty page ends the pull even when has_more is set, but its cursor is still stored so
        // that the next pull starts after it.
        if (items.isEmpty() && customers.isEmpty() && sessions.isEmpty()) {
            if (next) co_await syncDao_.updateCursor(*next);
            co_return;
        }
        const QDateTime now = clock_.now();
        // The work owns copies of the page's data and of the time, and uses the static applyPage,
        // so it does not depend on the engine while it runs.
        auto work = [items, customers, sessions, next, now](DbConnection& c) {
            return applyPage(c, items, customers, sessions, next, now);
        };
        co_await database_.transaction(std::move(work));
        if (!*alive) co_return;
        // Comes after the transaction, so a page that fails to commit does not touch the images.
        if (!items.isEmpty()) preWarmItemImages(items);
        // A page that does not move the cursor would be fetched again for ever: it ends the pull.
        if (!hasMore || !next || next == cursor) co_return;
        cursor = next;
    }
}

void PullEngine::preWarmItemImages(const QJsonArray& items) {
    ImagePreWarmQueue::Batch batch;
    for (const QJsonValue& value : items) {
        const QJsonObject record = value.toObject();
        const auto id = integerId(record.value(QStringLiteral("id")));
        if (!id) continue;
        // Deleted items are evicted as well, but only live ones are queued again. With item 5 live
        // and item 6 deleted, both are evicted and the batch holds just 5.
        if (images_) images_->evict(*id);
        if (isDeleted(record)) continue;
        const QJsonValue url = record.value(QStringLiteral("image_view_url"));
        // An item without a text URL is still queued, with an empty URL.
        batch.emplace_back(*id, url.isString() ? url.toString() : QString());
    }
    if (images_) images_->enqueue(std::move(batch));
}

// Takes the change by value because the coroutine can outlast its caller's argument. Errors are
// not caught here and go to whoever holds the task. A type without a branch ends without a write.
QCoro::Task<> PullEngine::applyRealtimeChange(ChangeEntry change) {
    const QDateTime now = clock_.now();
    // Held here: the engine may be gone when a write resumes.
    const std::shared_ptr<ImagePreWarmQueue> images = images_;
    // Deletions come first because they need only the type and the id; the other operations are
    // ignored when they carry no data.
    if (change.operation == QLatin1String("deleted")) {
        const QString type = change.entityType;
        const qint64 id = change.entityId;
        auto work = [type, id, now](DbConnection& c) { applyDelete(c, type, id, now); };
        co_await database_.transaction(std::move(work));
        if (type == QLatin1String("item") && images) images->evict(id);
        co_return;
    }
    if (!change.data) co_return;
    const QJsonObject data = *change.data;
    const QString& type = change.entityType;
    if (type == QLatin1String("category")) {
        std::vector<db::CategoriesCompanion> categories;
        categories.push_back(CategoryDtoMapper::fromMap(data).toCompanion());
        co_await catalogDao_.upsertCategories(std::move(categories));
    } else if (type == QLatin1String("item")) {
        CatalogDao::ItemsWithCategories items;
        items.push_back(record_store::item(data, true));
        // The id is read now because the next statement moves the list away.
        const qint64 id = items.front().first.id.value();
        co_await catalogDao_.upsertItemsWithCategories(std::move(items));
        if (images) {
            // The old image is dropped even when the change has no URL; only a non-empty URL is
            // queued, unlike in the page pull.
            images->evict(id);
            const QJsonValue url = data.value(QStringLiteral("image_view_url"));
            if (url.isString() && !url.toString().isEmpty()) {
                ImagePreWarmQueue::Batch one;
                one.emplace_back(id, url.toString());
                images->enqueue(std::move(one));
            }
        }
    } else if (type == QLatin1String("customer")) {
        // Mapping happens before the transaction, so a malformed customer fails without opening
        // one.
        const auto customer = CustomerDtoMapper::fromMap(record_store::normalisedCustomer(data)).toCompanion();
        auto work = [customer](DbConnection& c) { record_store::storeCustomer(c, customer); };
        co_await database_.transaction(std::move(work));
    } else if (type == QLatin1String("item_quantity")) {
        // "item_id" wins whenever the key is present, even if its value is null; the records from
        // item-quantity broadcasts can give the item's own "id" instead.
        const QJsonValue itemId = data.contains(QStringLiteral("item_id")) ? data.value(QStringLiteral("item_id"))
                                                                            : data.value(QStringLiteral("id"));
        const QJsonValue quantity = data.value(QStringLiteral("quantity"));
        // Values that are not JSON numbers end the change silently, while numbers that wholePart
        // refuses are logged below.
        if (!itemId.isDouble() || !quantity.isDouble()) co_return;
        const std::optional<qint64> item = json_read::wholePart(itemId.toDouble());
        const std::optional<qint64> stock = json_read::wholePart(quantity.toDouble());
        if (!item || !stock) {
            LoggerLogging::root().warning(QStringLiteral("Sync: item quantity refused, a number outside the stock range (item %1, quantity %2)")
                                              .arg(json_read::text(itemId), json_read::text(quantity)));
            co_return;
        }
        co_await catalogDao_.applyRemoteStockUpdate(*item, *stock);
    } else if (type == QLatin1String("order")) {
        QJsonObject copy = data;
        const QJsonValue send = copy.value(QStringLiteral("send_to_pos"));
        // A numeric flag is turned into a boolean before mapping: 0 becomes false and 1 becomes
        // true. The change is made on a copy because the data is const.
        if (send.isDouble()) copy.insert(QStringLiteral("send_to_pos"), send.toDouble() != 0);
        const auto order = OrderDtoMapper::fromMap(copy).toCompanion();
        auto work = [order](DbConnection& c) { record_store::storeOrder(c, order); };
        co_await database_.transaction(std::move(work));
    } else if (type == QLatin1String("pos_session")) {
        // Uses the same mapper and store function as the page pull, so a session is stored the
        // same way by either route.
        const PosSessionDto session = PosSessionDto::fromBackendJson(data);
        auto work = [session](DbConnection& c) { record_store::storePosSession(c, session); };
        co_await database_.transaction(std::move(work));
    }
}
