/*
 * Swaps a locally created order or customer for the server's version of it, working from the JSON
 * the server answered with. The small readers at the top turn JSON fields into column values that
 * are either unset, null or filled, and the build functions collect them into companions. The
 * reconcile functions then find the server id, read the local row, write the merged row under the
 * server id, move what refers to it, and finish by recording the id pair and acknowledging the
 * outbox entry. These steps rely on running inside one transaction, since a bad value can throw
 * after rows have already been changed.
 */
#include "core/sync/engine/id_reconciler.h"

#include <QJsonArray>

#include "core/components/database/app_database.h"
#include "core/components/database/daos/dao_support.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/sync/engine/record_store.h"

using db::DbConnection;
using db::Value;

namespace {

const QString kOrder = QStringLiteral("order");
const QString kCustomer = QStringLiteral("customer");

// Thrown out of the readers, this ends the whole reconciliation, so one field of the wrong kind
// keeps the answer from being applied in part.
[[noreturn]] void wrongKind(const QString& key) {
    throw ReconcileError(("The server's \"" + key + "\" has the wrong kind of value").toStdString());
}

// The three results differ in effect: a missing key gives an unset value that leaves the stored
// column alone, a JSON null clears the column, and a string replaces it. The other readers use the
// same distinction.
Value<QString> text(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) return {};
    if (value.isNull()) return std::nullopt;
    if (!value.isString()) wrongKind(key);
    return value.toString();
}

Value<qint64> integer(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) return {};
    if (value.isNull()) return std::nullopt;
    // A JSON value that exactInteger does not accept is refused here, not rounded to a nearby id
    // or quantity.
    const std::optional<qint64> whole = json_read::exactInteger(value);
    if (!whole) wrongKind(key);
    return *whole;
}

// More lenient than its neighbours: a number counts as true unless it is 0, so 1 gives true, and
// null, text or any other kind gives false without throwing. Only a missing key leaves the column
// untouched.
Value<bool> boolean(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) return {};
    if (value.isBool()) return value.toBool();
    if (value.isDouble()) return value.toDouble() != 0;
    return false;
}

Value<QDateTime> time(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) return {};
    if (value.isNull()) return std::nullopt;
    if (!value.isString()) wrongKind(key);
    return Value<QDateTime>(json_convert::lenientDateTime(value.toString()));
}

// Returns nothing where the other readers throw, so extractId can go on to the next place an id
// may stand. Text is trimmed first: " 42 " gives 42, while "A42" gives nothing.
std::optional<qint64> idOf(const QJsonValue& value) {
    if (const std::optional<qint64> whole = json_read::exactInteger(value)) return whole;
    if (value.isString()) {
        bool ok = false;
        const qint64 id = value.toString().trimmed().toLongLong(&ok);
        if (ok) return id;
    }
    return std::nullopt;
}

// Callers test with contains() first, and a key holding null counts as contained. A list sent as
// null therefore fails here and is not taken for an absent or an empty one.
QJsonArray listOrFail(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (!value.isArray()) wrongKind(key);
    return value.toArray();
}

QJsonObject elementOrFail(const QJsonValue& value, const QString& key) {
    if (!value.isObject()) wrongKind(key);
    return value.toObject();
}

// Sorted by id so that a row's position is stable; reconcileOrder pairs these rows with the
// server's payments by index.
template <class Row>
std::vector<Row> childrenOf(DbConnection& c, qint64 orderId) {
    auto selection = dao::where(Row::table().col(QStringLiteral("order_id")).eq(orderId));
    selection.orderBy = {{Row::table().col(QStringLiteral("id")), false}};
    return c.select<Row>(selection);
}

// One statement of the reconciliation (prepared once on the connection); its table is announced when
// it changed rows.
int write(DbConnection& c, const QString& sql, const db::DbValues& params, const QString& table) {
    c.execute(sql, params);
    // Read directly after the statement, because the next write on the connection would replace
    // the count.
    const int changed = c.database().getChanges();
    if (changed > 0) c.announce(table);
    return changed;
}

// Each companion type has its own static, so the text is built once per table and every later call
// gets the same string.
template <class Companion>
const QString& holderSql() {
    static const QString sql =
        QStringLiteral("SELECT \"order_id\" FROM ") + Companion::table().quotedName() + QStringLiteral(" WHERE \"id\" = ?1");
    return sql;
}

// A server line or tender keeps its id unless another order's row holds it; then it takes a new one.
template <class Companion>
void insertChild(DbConnection& c, Companion values, qint64 serverOrderId) {
    if (values.id.hasValue()) {
        const auto holder = c.query(holderSql<Companion>(), {values.id.value()});
        if (!holder.empty() && holder.front().integer(QStringLiteral("order_id")) != serverOrderId) values.id = {};
    }
    // The upsert needs an id to find the row it may replace; without one there is nothing to
    // match, so a plain insert lets the database choose the id.
    if (values.id.hasValue()) c.upsert(values);
    else c.insert(values);
}

template <class Row>
std::optional<Row> byId(DbConnection& c, qint64 id) {
    return c.selectSingleOrNull<Row>(dao::where(Row::table().col(QStringLiteral("id")).eq(id)));
}

// What the checks need of the local order, and whether a row already holds the server id.
struct Stored {
    struct Identity {
        QString uuid;
        std::optional<QString> referenceNumber;
    };
    // Empty when no row has the local id; the caller then builds the order from the server's
    // values and defaults.
    std::optional<Identity> local;
    bool serverRowFirst = false;
};

// Fetches both candidate rows in one query, which returns zero, one or two rows.
const QString kStoredSql =
    QStringLiteral("SELECT \"id\", \"uuid\", \"reference_number\" FROM \"orders\" WHERE \"id\" IN (?1, ?2)");

Stored storedOrders(DbConnection& c, qint64 localId, qint64 serverId) {
    Stored out;
    c.forEachRow(kStoredSql, {localId, serverId}, [&](const db::ResultCursor& row) {
        // If both ids are equal, the single row counts as the local one and serverRowFirst stays
        // false, so the order is updated in place.
        if (db::integerOf(row.value(0)) == localId)
            out.local = Stored::Identity{db::textOf(row.value(1)).value_or(QString()), db::textOf(row.value(2))};
        else
            out.serverRowFirst = true;
    });
    return out;
}

const QString kDeleteLinesSql = QStringLiteral("DELETE FROM \"order_items\" WHERE \"order_id\" = ?1");
const QString kDeleteTendersSql = QStringLiteral("DELETE FROM \"order_tenders\" WHERE \"order_id\" = ?1");
// In both move statements ?1 is the new order id and ?2 the old one, so the server id is bound
// first.
const QString kMoveLinesSql = QStringLiteral("UPDATE \"order_items\" SET \"order_id\" = ?1 WHERE \"order_id\" = ?2");
const QString kMoveTendersSql = QStringLiteral("UPDATE \"order_tenders\" SET \"order_id\" = ?1 WHERE \"order_id\" = ?2");

// Both ids are stored as decimal text, the same form checkSameOrder uses when it searches the map.
void recordPair(DbConnection& c, const QString& entity, qint64 localId, qint64 serverId) {
    // Files from older versions may lack the pair: it is added, so dependants are not held for ever.
    SyncDao::recordBackendId(c, entity, QString::number(localId), QString::number(serverId));
}

// Guards against writing one order's answer over another. It runs before the first write and
// throws if the server id is already mapped to a different local id, or if the uuid or reference
// number sent differs from the local row's.
void checkSameOrder(DbConnection& c, const std::optional<Stored::Identity>& local, qint64 localId, qint64 serverId,
                    const QJsonObject& order) {
    const auto mapped = c.query(
        QStringLiteral("SELECT \"local_id\" FROM \"id_map\" WHERE \"entity_type\" = ?1 AND \"backend_id\" = ?2 "
                       "AND \"local_id\" <> ?3"),
        {kOrder, QString::number(serverId), QString::number(localId)});
    // Example: while reconciling local order -5, a pair saying that -3 already became 812 makes an
    // answer with id 812 a foreign one. A pair of -5 and 812 is left out by the query, so
    // repeating the same reconciliation passes.
    if (!mapped.empty()) throw ReconcileError(IdReconciler::kForeignAnswer.toStdString());
    if (!local) return;
    const QJsonValue uuid = order.value(QStringLiteral("uuid"));
    // Only a text is compared; a uuid that is missing or null says nothing about identity and is
    // let through.
    if (uuid.isString() && uuid.toString() != local->uuid) throw ReconcileError(IdReconciler::kForeignAnswer.toStdString());
    const QJsonValue reference = order.value(QStringLiteral("reference_number"));
    // Compared as optionals, so a local order without a reference number does not match a text the
    // server sends, not even an empty one.
    if (reference.isString() && std::optional<QString>(reference.toString()) != local->referenceNumber)
        throw ReconcileError(IdReconciler::kForeignAnswer.toStdString());
}

}  // namespace

IdReconciler::IdReconciler(AppDatabase& database, SyncDao&, Clock& clock) : database_(database), clock_(clock) {}

// Tries the places in a fixed order and takes the first usable id: {"data": {"id": "42"}} gives
// 42, and an unusable top-level "id" does not stop the search. The error names the keys of the
// answer but not their values.
qint64 IdReconciler::extractId(const QJsonObject& object, const QString& entity) {
    if (const auto id = idOf(object.value(QStringLiteral("id")))) return *id;
    const QJsonValue data = object.value(QStringLiteral("data"));
    if (data.isObject())
        if (const auto id = idOf(data.toObject().value(QStringLiteral("id")))) return *id;
    const QJsonValue inner = object.value(entity);
    if (inner.isObject())
        if (const auto id = idOf(inner.toObject().value(QStringLiteral("id")))) return *id;
    throw ReconcileError((QStringLiteral("No backend ID found in response for ") + entity + QStringLiteral(". Keys: [") +
                          object.keys().join(QStringLiteral(", ")) + QLatin1Char(']'))
                             .toStdString());
}

Value<double> IdReconciler::toDouble(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) return {};
    if (value.isDouble()) return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        // Surrounding blanks are allowed, so " 12.50 " gives 12.5. Empty text does not parse and
        // throws, whereas a JSON null reaches the end and gives null.
        const double parsed = value.toString().trimmed().toDouble(&ok);
        if (!ok) throw ReconcileError(("The server's \"" + key + "\" is not an amount").toStdString());
        return parsed;
    }
    return std::nullopt;
}

// The result is meant for an update over an existing row: a key the server left out stays unset
// and so keeps the stored value. The id is always the server id passed in, not read from the
// object again.
db::OrdersCompanion IdReconciler::buildOrderCompanion(const QJsonObject& o, qint64 serverId) {
    db::OrdersCompanion v;
    v.id = serverId;
    // A null uuid or status is treated like a missing one, because an order row is created with
    // both and a null must not replace the local value.
    const auto uuid = text(o, QStringLiteral("uuid"));
    if (uuid.hasValue()) v.uuid = uuid;
    const auto status = text(o, QStringLiteral("status"));
    if (status.hasValue()) v.status = status;
    v.referenceNumber = text(o, QStringLiteral("reference_number"));
    v.onlineReferenceNumber = text(o, QStringLiteral("online_reference_number"));
    v.magentoReferenceNumber = text(o, QStringLiteral("magento_reference_number"));
    v.paymentMethod = text(o, QStringLiteral("payment_method"));
    v.source = text(o, QStringLiteral("source"));
    v.placedBy = text(o, QStringLiteral("placed_by"));
    v.type = text(o, QStringLiteral("type"));
    v.note = text(o, QStringLiteral("note"));
    v.memberReferenceNumber = text(o, QStringLiteral("member_reference_number"));
    v.invoiceFileName = text(o, QStringLiteral("invoice_file_name"));
    v.qrcodeFileName = text(o, QStringLiteral("qrcode_file_name"));
    v.qrCodeData = text(o, QStringLiteral("pos_order_qr_code"));
    const QJsonValue paymentId = o.value(QStringLiteral("payment_id"));
    // Sent as a number or a text, it is stored as text. Another kind, such as an object, leaves
    // the column unset without failing.
    if (paymentId.isString() || paymentId.isDouble()) v.paymentId = json_read::text(paymentId);
    else if (paymentId.isNull()) v.paymentId = std::nullopt;
    v.shippingCost = toDouble(o, QStringLiteral("shipping_cost"));
    v.deductibleAmount = toDouble(o, QStringLiteral("deductible_amount"));
    v.subtotal = toDouble(o, QStringLiteral("subtotal"));
    v.taxableAmount = toDouble(o, QStringLiteral("taxable_amount"));
    v.totalPrice = toDouble(o, QStringLiteral("total_price"));
    v.totalDue = toDouble(o, QStringLiteral("total_due"));
    v.subtotalInclTax = toDouble(o, QStringLiteral("subtotal_incl_tax"));
    v.taxAmount = toDouble(o, QStringLiteral("tax_amount"));
    v.discountAmount = toDouble(o, QStringLiteral("discount_amount"));
    v.requestTypeId = integer(o, QStringLiteral("request_type_id"));
    v.customerId = integer(o, QStringLiteral("customer_id"));
    v.posSessionId = integer(o, QStringLiteral("pos_session_id"));
    v.sendToPos = boolean(o, QStringLiteral("send_to_pos"));
    v.createdAt = time(o, QStringLiteral("created_at"));
    v.updatedAt = time(o, QStringLiteral("updated_at"));
    return v;
}

db::OrderItemsCompanion IdReconciler::buildOrderItemCompanion(const QJsonObject& o, qint64 serverId) {
    db::OrderItemsCompanion v;
    v.id = integer(o, QStringLiteral("id"));
    // A null id is turned into an unset one, so insertChild takes the plain insert and the line
    // gets a new id.
    if (v.id.isNull()) v.id = {};
    v.orderId = serverId;
    v.itemId = integer(o, QStringLiteral("item_id"));
    v.name = text(o, QStringLiteral("name"));
    v.standardCode = text(o, QStringLiteral("standard_code"));
    v.itemSnapshot = text(o, QStringLiteral("item_snapshot"));
    const QJsonValue parent = o.value(QStringLiteral("parent_id"));
    // Missing, null and filled are kept apart here too; a parent sent as number or text ends up as
    // text.
    if (!parent.isUndefined()) v.parentId = parent.isNull() ? std::optional<QString>() : json_read::text(parent);
    const auto quantity = integer(o, QStringLiteral("quantity"));
    // Lines are inserted afresh, so there is no earlier quantity to keep; a missing or null one
    // counts as 1.
    v.quantity = quantity.hasValue() ? quantity.value() : 1;
    v.price = toDouble(o, QStringLiteral("price"));
    v.priceInclTax = toDouble(o, QStringLiteral("price_incl_tax"));
    v.taxPercent = toDouble(o, QStringLiteral("tax_percent"));
    v.taxAmount = toDouble(o, QStringLiteral("tax_amount"));
    v.subtotal = toDouble(o, QStringLiteral("subtotal"));
    v.discountAmount = toDouble(o, QStringLiteral("discount_amount"));
    v.taxableAmount = toDouble(o, QStringLiteral("taxable_amount"));
    v.rowTotal = toDouble(o, QStringLiteral("row_total"));
    v.rowTotalInclTax = toDouble(o, QStringLiteral("row_total_incl_tax"));
    v.createdAt = time(o, QStringLiteral("created_at"));
    v.updatedAt = time(o, QStringLiteral("updated_at"));
    return v;
}

db::OrderTendersCompanion IdReconciler::buildOrderTenderCompanion(const QJsonObject& o, qint64 serverId) {
    const auto method = text(o, QStringLiteral("payment_method"));
    const auto amount = toDouble(o, QStringLiteral("amount"));
    const auto status = text(o, QStringLiteral("status"));
    // The fields a tender must have are filled with defaults first: empty method, amount 0 and
    // status "approved". A known local status therefore has to be put into the object before this
    // call, which reconcileOrder does.
    auto v = db::OrderTendersCompanion::insert(serverId, method.valueOr(QString()), amount.valueOr(0.0),
                                               status.valueOr(QStringLiteral("approved")));
    v.id = integer(o, QStringLiteral("id"));
    if (v.id.isNull()) v.id = {};
    v.transactionUuid = text(o, QStringLiteral("transaction_uuid"));
    v.approvalCode = text(o, QStringLiteral("approval_code"));
    v.cardScheme = text(o, QStringLiteral("card_scheme"));
    v.receiptData = text(o, QStringLiteral("receipt_data"));
    v.meta = text(o, QStringLiteral("meta"));
    v.createdAt = time(o, QStringLiteral("created_at"));
    return v;
}

// Merges the answer into the local order in this order: identity checks, the order row, its lines,
// its tenders, then the bookkeeping. Example: local order -5 answered with id 812 leaves one row
// 812, with its lines and tenders under order_id 812 and the pair (-5, 812) recorded.
void IdReconciler::reconcileOrder(DbConnection& c, qint64 localId, qint64 outboxId, const QJsonObject& order,
                                  const QDateTime& now) {
    const qint64 serverId = extractId(order, kOrder);
    const Stored stored = storedOrders(c, localId, serverId);
    checkSameOrder(c, stored.local, localId, serverId, order);
    const bool linesSent = order.contains(QStringLiteral("order_items"));
    const bool paymentsSent = order.contains(QStringLiteral("payments"));
    // The local tenders fill in what the server's payments leave out.
    const auto localTenders = paymentsSent ? childrenOf<db::OrderTender>(c, localId) : std::vector<db::OrderTender>{};
    const auto serverValues = buildOrderCompanion(order, serverId);
    const db::Col orderId = db::Order::table().col(QStringLiteral("id"));

    // The plain case, possible only while no row holds the server id; otherwise changing the id
    // would collide with that row.
    if (stored.local && !stored.serverRowFirst) {
        // The local row moves to the server id and takes what the server sent, in one statement.
        c.update(serverValues, orderId.eq(localId));
    } else {
        // The local row's values over a copy the change feed stored first, then what the server sent.
        db::OrdersCompanion base;
        // The local row is copied before it is removed, and removed before the copy is written
        // back, because the copy carries the same uuid. The dereference holds since storedOrders
        // has just found this row.
        if (stored.local) {
            base = db::OrdersCompanion::fromRow(*byId<db::Order>(c, localId));
            c.remove(db::Order::table(), orderId.eq(localId));
        } else {
            // With no local row left, the server's uuid and status are used, or a new uuid and
            // "completed". The creation time set here gives way to the server's if one was sent.
            base = db::OrdersCompanion::insert(serverValues.uuid.valueOr(record_store::newUuid()),
                                               serverValues.status.valueOr(QStringLiteral("completed")));
            base.createdAt = now;
        }
        base.id = serverId;
        // Two writes give the precedence: first the local values replace the stored copy, then the
        // server's values go on top. A local note survives if the answer has no "note", while a
        // total_price in the answer wins.
        c.upsert(base);
        c.update(serverValues, orderId.eq(serverId));
    }

    // Absent lists keep the local lines and tenders, moved to the server id.
    const QString& lines = db::OrderItem::table().name();
    // Presence decides, not length: an empty list deletes the local lines and adds none, while a
    // missing list moves them.
    if (linesSent) {
        const QJsonArray sent = listOrFail(order, QStringLiteral("order_items"));
        // Removes only the lines still under the local id. Lines already stored under the server
        // id are overwritten by insertChild where their ids match.
        write(c, kDeleteLinesSql, {localId}, lines);
        for (const QJsonValue& element : sent)
            insertChild(c, buildOrderItemCompanion(elementOrFail(element, QStringLiteral("order_items")), serverId), serverId);
    } else {
        write(c, kMoveLinesSql, {serverId, localId}, lines);
    }

    const QString& tenders = db::OrderTender::table().name();
    if (paymentsSent) {
        const QJsonArray payments = listOrFail(order, QStringLiteral("payments"));
        // The old tenders can go now because localTenders was read before; reading it after this
        // point would find nothing to fill in from.
        write(c, kDeleteTendersSql, {localId}, tenders);
        for (qsizetype i = 0; i < payments.size(); ++i) {
            QJsonObject payment = elementOrFail(payments.at(i), QStringLiteral("payments"));
            // Payments are matched to local tenders by position. With two local tenders and three
            // payments, the third is stored just as the server sent it.
            if (i < static_cast<qsizetype>(localTenders.size())) {
                const auto& tender = localTenders[static_cast<std::size_t>(i)];
                auto fill = [&payment](const QString& key, const std::optional<QString>& value) {
                    const QJsonValue sent = payment.value(key);
                    // A value the server sent wins; the local one is used only where the key is
                    // missing or null. The change is made in a copy of the payment, so the
                    // caller's order object stays as it was.
                    if ((sent.isUndefined() || sent.isNull()) && value) payment.insert(key, *value);
                };
                fill(QStringLiteral("transaction_uuid"), tender.transactionUuid);
                fill(QStringLiteral("approval_code"), tender.approvalCode);
                // Without this, a local tender with another status would turn into "approved"
                // whenever the server leaves the status out.
                fill(QStringLiteral("status"), tender.status);
                fill(QStringLiteral("receipt_data"), tender.receiptData);
            }
            insertChild(c, buildOrderTenderCompanion(payment, serverId), serverId);
        }
    } else {
        write(c, kMoveTendersSql, {serverId, localId}, tenders);
    }
    recordPair(c, kOrder, localId, serverId);
    // Comes last and in the same transaction, so the outbox entry is settled only together with
    // the rows it stands for.
    SyncDao::markAcked(c, outboxId);
}

// Follows the same precedence as for orders, local values first and the server's on top, but
// always by removing the local row and writing it again under the server id. The orders of the
// customer are then pointed at that id.
void IdReconciler::reconcileCustomer(DbConnection& c, qint64 localId, qint64 outboxId, const QJsonObject& o,
                                     const QDateTime& now) {
    const qint64 serverId = extractId(o, kCustomer);
    // Read before the removal below, which would otherwise lose the values the server does not
    // send.
    const auto local = byId<db::Customer>(c, localId);
    db::CustomersCompanion server;
    server.id = serverId;
    const auto uuid = text(o, QStringLiteral("uuid"));
    if (uuid.hasValue()) server.uuid = uuid;
    // These three columns get an empty text where the server sends null, as they are required when
    // a customer row is created. A missing key still leaves them alone.
    for (auto [slot, key] : {std::pair{&server.globalId, "global_id"}, std::pair{&server.fullName, "full_name"},
                             std::pair{&server.phoneNumber, "phone_number"}}) {
        const auto sent = text(o, QString::fromLatin1(key));
        if (sent.isPresent()) *slot = sent.valueOr(QString());
    }
    server.firstName = text(o, QStringLiteral("first_name"));
    server.lastName = text(o, QStringLiteral("last_name"));
    server.email = text(o, QStringLiteral("email"));
    server.language = text(o, QStringLiteral("language"));
    server.type = text(o, QStringLiteral("type"));
    server.gender = text(o, QStringLiteral("gender"));
    server.dateOfBirth = time(o, QStringLiteral("date_of_birth"));
    server.nationalId = integer(o, QStringLiteral("national_id"));
    server.mainLocationId = integer(o, QStringLiteral("main_location_id"));
    server.isActive = boolean(o, QStringLiteral("is_active"));
    const auto points = integer(o, QStringLiteral("points"));
    // A null counts as 0 points, but a missing key keeps the local balance.
    if (points.isPresent()) server.points = points.valueOr(0);
    server.createdAt = time(o, QStringLiteral("created_at"));
    server.updatedAt = time(o, QStringLiteral("updated_at"));

    // Must precede the upsert: the row written there carries the local uuid, and both rows would
    // otherwise exist side by side.
    c.remove(db::Customer::table(), db::Customer::table().col(QStringLiteral("id")).eq(localId));
    db::CustomersCompanion base;
    if (local) {
        base = db::CustomersCompanion::fromRow(*local);
    } else {
        // With no local row, the required columns come from the answer, or from a new uuid and
        // empty texts.
        base = db::CustomersCompanion::insert(server.uuid.valueOr(record_store::newUuid()), server.globalId.valueOr(QString()),
                                              server.fullName.valueOr(QString()), server.phoneNumber.valueOr(QString()));
        base.createdAt = now;
    }
    base.id = serverId;
    c.upsert(base);
    c.update(server, db::Customer::table().col(QStringLiteral("id")).eq(serverId));

    // Example: customer -2 becomes 310, and each order with customer_id -2 now has 310. Without
    // this step those orders would point at a row that has just been removed.
    c.execute(QStringLiteral("UPDATE orders SET customer_id = ? WHERE customer_id = ?"), {serverId, localId});
    // Announced even when no order referred to the customer, unlike the writes that go through
    // write().
    c.announce(db::Order::table().name());
    recordPair(c, kCustomer, localId, serverId);
    SyncDao::markAcked(c, outboxId);
}

// The work holds copies of the ids, the order and the time, and calls a static function, so it
// does not depend on this object still existing when it runs.
IdReconciler::Work IdReconciler::orderWork(qint64 localId, qint64 outboxId, QJsonObject order) const {
    return [localId, outboxId, order = std::move(order), now = clock_.now()](DbConnection& c) {
        reconcileOrder(c, localId, outboxId, order, now);
    };
}

IdReconciler::Work IdReconciler::customerWork(qint64 localId, qint64 outboxId, QJsonObject customer) const {
    return [localId, outboxId, customer = std::move(customer), now = clock_.now()](DbConnection& c) {
        reconcileCustomer(c, localId, outboxId, customer, now);
    };
}

namespace {

// A reconciliation can be fetched again: one a power cut takes leaves its entry to be sent again
// with the same idempotency key, and the server answers it as the first time. Its commit does not
// wait for the disk.
IdReconciler::Work inItsOwnTransaction(IdReconciler::Work work) {
    return [work = std::move(work)](DbConnection& c) { c.relaxedTransaction(work); };
}

}  // namespace

// The order is moved into the work, so the caller need not keep it alive while the task is
// pending.
QCoro::Task<> IdReconciler::reconcileOrder(qint64 localId, qint64 outboxId, QJsonObject order,
                                           std::shared_ptr<QSet<QString>> gathered) {
    return database_.runGathering(inItsOwnTransaction(orderWork(localId, outboxId, std::move(order))), std::move(gathered));
}

QCoro::Task<> IdReconciler::reconcileCustomer(qint64 localId, qint64 outboxId, QJsonObject customer,
                                              std::shared_ptr<QSet<QString>> gathered) {
    return database_.runGathering(inItsOwnTransaction(customerWork(localId, outboxId, std::move(customer))),
                                  std::move(gathered));
}
