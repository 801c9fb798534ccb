/*
 * Queues raw socket messages and turns them into change records in later turns of the event loop.
 * ingest() stores a message and schedules a turn; runTurn() takes messages from the front, decodes
 * them and emits the readable ones until the queue is empty or its time is spent, then schedules
 * the rest. decode() unpacks the payload text and changeOf() builds the record from it, as a
 * removal with just an id or as a change with a full order. The queue and the scheduled_ flag are
 * the state these steps share.
 */
#include "features/orders_management/data/services/orders_realtime_service.h"

#include <QMetaMethod>
#include <QPointer>

#include "core/helpers/clock.h"
#include "core/helpers/json_model_reader.h"
#include "core/helpers/json_read.h"
#include "core/helpers/json_text_tree.h"
#include "core/services/realtime/realtime_frames.h"
#include "features/orders_management/data/models/order_conversions.h"
#include "features/orders_management/data/models/order_models.h"

using namespace Qt::StringLiterals;

namespace {

// The payload's text under a key, as json_read shows any value; "" when missing or null.
QString textOf(const JsonModelReader& payload, QLatin1StringView key) {
    if (std::optional<QString> text = payload.stringValue(key)) return *text;
    const QJsonValue value = payload.raw(key);
    return value.isUndefined() || value.isNull() ? QString() : json_read::text(value);
}

// The counts of the change's own kind first, the other kind's only when those are absent.
std::optional<OrderStatusCounts> countsOf(const JsonModelReader& payload, bool subOrders) {
    const QLatin1StringView own = subOrders ? "sub_order_statuses"_L1 : "order_statuses"_L1;
    const QLatin1StringView other = subOrders ? "order_statuses"_L1 : "sub_order_statuses"_L1;
    // Presence alone decides: if the own key is there but holds no object, the result is none and
    // the other key is not tried.
    const QJsonValue counts = payload.raw(payload.has(own) ? own : other);
    if (!counts.isObject()) return std::nullopt;
    OrderStatusCounts read = statusCountsOf(counts.toObject());
    // Empty counts are reported as none, so a listener does not take them for real numbers.
    if (read.isEmpty()) return std::nullopt;
    return read;
}

// On the sub-order channel a removal names the sub-order first: its parent's id may come along.
std::optional<int> removedIdOf(const JsonModelReader& payload, bool subOrderChannel) {
    const QLatin1StringView first = subOrderChannel ? "sub_order_id"_L1 : "order_id"_L1;
    const QLatin1StringView second = subOrderChannel ? "order_id"_L1 : "sub_order_id"_L1;
    if (payload.has(first)) return json_read::toInt(payload.raw(first));
    if (payload.has(second)) return json_read::toInt(payload.raw(second));
    return std::nullopt;
}

// A removal needs only an id and counts, so it returns before any record is read. Any other change
// must carry an order that the mappers can read.
std::optional<OrderRealtimeMessage> changeOf(const JsonModelReader& payload, bool subOrderChannel) {
    OrderRealtimeMessage change;
    change.type = textOf(payload, "type"_L1);
    change.oldStatus = textOf(payload, "old_status"_L1);
    if (change.isRemoval()) {
        change.orderId = removedIdOf(payload, subOrderChannel);
        change.statusCounts = countsOf(payload, subOrderChannel);
        return change;
    }
    // The payload itself is the record unless the sub-order channel nests one under "sub_order".
    // If that key is there without a value, the message is dropped rather than read from the outer
    // level.
    JsonModelReader record = payload;
    if (subOrderChannel && payload.contains("sub_order"_L1)) {
        if (!payload.has("sub_order"_L1)) return std::nullopt;
        record = payload.requireModel("sub_order"_L1, "OrderRealtimeMessage");
    }
    // Without an "order_type" of "sub_order" the record is read as a main order, whichever channel
    // it came by.
    if (record.stringValue("order_type"_L1) == u"sub_order"_s)
        change.order = toEntity(SubOrderModelMapper::read(record.as("SubOrderModel")), true);
    else
        change.order = toEntity(MainOrderModelMapper::read(record.as("MainOrderModel")), true);
    const bool isSubOrder = change.order->type == OrderType::subOrder;
    // A main order that came by the sub-order channel is presented as an order change: a type such
    // as "suborder_updated" becomes "order_updated", the 8 being the length of "suborder". The old
    // status is set to the current one, so the record shows no status change.
    if (subOrderChannel && !isSubOrder) {
        const qsizetype at = change.type.indexOf("suborder"_L1);
        if (at >= 0) change.type.replace(at, 8, u"order"_s);
        change.oldStatus = change.order->status;
    }
    change.orderId = change.order->id;
    // The counts follow the kind of the record, not the channel, to agree with the correction
    // above.
    change.statusCounts = countsOf(payload, isSubOrder);
    return change;
}

}  // namespace

QString OrderRealtimeMessage::describe() const {
    return u"OrderRealtimeMessage(type: %1, oldStatus: %2, order: %3, orderId: %4)"_s.arg(
        type, oldStatus, order ? order->describe() : u"null"_s, orderId ? QString::number(*orderId) : u"null"_s);
}

OrdersRealtimeService::OrdersRealtimeService(Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {}

bool OrdersRealtimeService::listened() const {
    // The signal's meta-method does not change, so it is looked up once and kept.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&OrdersRealtimeService::messageReceived);
    return isSignalConnected(signal);
}

void OrdersRealtimeService::ingest(const QJsonObject& message, bool subOrderChannel) {
    if (!listened()) return;
    queue_.push_back(Pending{message, subOrderChannel});
    scheduleTurn();
}

void OrdersRealtimeService::scheduleTurn() {
    // At most one turn waits in the event loop: ten messages ingested in a row post a single call.
    if (scheduled_) return;
    scheduled_ = true;
    // A queued call lets ingest() return before any listener runs.
    QMetaObject::invokeMethod(this, &OrdersRealtimeService::runTurn, Qt::QueuedConnection);
}

void OrdersRealtimeService::runTurn() {
    // Cleared before the loop. If it stayed set, the scheduleTurn() at the end would return
    // without posting, and the remaining messages would be stuck.
    scheduled_ = false;
    const std::chrono::milliseconds start = clock_.elapsed();
    // A listener may delete this service while handling the signal. The pointer is checked right
    // after the emit, before any member is touched again.
    QPointer<OrdersRealtimeService> alive(this);
    while (!queue_.empty()) {
        // Taken off the queue before the emit, so a listener that ingests more only appends behind
        // the remaining messages.
        const Pending next = std::move(queue_.front());
        queue_.pop_front();
        if (std::optional<OrderRealtimeMessage> change = decode(next.message, next.subOrderChannel))
            Q_EMIT messageReceived(*change);
        if (!alive) return;
        // The clock counts whole milliseconds: the turn ends a step early, within its budget.
        if (clock_.elapsed() - start >= kTurnBudget - std::chrono::milliseconds(1)) break;
    }
    if (!queue_.empty()) scheduleTurn();
}

std::optional<OrderRealtimeMessage> OrdersRealtimeService::decode(const QJsonObject& message, bool subOrderChannel) {
    try {
        const QJsonValue data = message.value("data"_L1);
        if (!data.isString()) return std::nullopt;
        const QString text = data.toString();
        // Plain JSON is read in place; anything else as the whole document.
        if (const std::optional<JsonTextTree> tree = JsonTextTree::parse(text)) {
            // Text that parses but is not an object at its root ends here; the fallback below is
            // only for text the tree cannot parse.
            if (tree->kind(JsonTextTree::kRoot) != JsonTextTree::Kind::object) return std::nullopt;
            return changeOf(JsonModelReader(*tree, JsonTextTree::kRoot, "OrderRealtimeMessage"), subOrderChannel);
        }
        const std::optional<QJsonObject> payload = realtime_frames::decode(text);
        if (!payload) return std::nullopt;
        return changeOf(JsonModelReader(*payload, "OrderRealtimeMessage"), subOrderChannel);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
