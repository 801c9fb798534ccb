#include "features/orders_management/data/services/orders_realtime_service.h"

#include <QMetaMethod>
#include <QPointer>

#include "core/helpers/clock.h"
#include "core/helpers/json_read.h"
#include "core/services/realtime/realtime_frames.h"
#include "features/orders_management/data/models/order_conversions.h"
#include "features/orders_management/data/models/order_models.h"

using namespace Qt::StringLiterals;

namespace {

QString textOf(const QJsonObject& payload, QLatin1StringView key) {
    const QJsonValue value = payload.value(key);
    return value.isUndefined() || value.isNull() ? QString() : json_read::text(value);
}

bool present(const QJsonObject& payload, QLatin1StringView key) {
    const QJsonValue value = payload.value(key);
    return !value.isUndefined() && !value.isNull();
}

// The counts of the change's own kind first, the other kind's only when those are absent.
std::optional<OrderStatusCounts> countsOf(const QJsonObject& payload, bool subOrders) {
    const QLatin1StringView own = subOrders ? "sub_order_statuses"_L1 : "order_statuses"_L1;
    const QLatin1StringView other = subOrders ? "order_statuses"_L1 : "sub_order_statuses"_L1;
    const QJsonValue counts = present(payload, own) ? payload.value(own) : payload.value(other);
    if (!counts.isObject()) return std::nullopt;
    OrderStatusCounts read = statusCountsOf(counts.toObject());
    if (read.isEmpty()) return std::nullopt;
    return read;
}

// On the sub-order channel a removal names the sub-order first: its parent's id may come along.
std::optional<int> removedIdOf(const QJsonObject& payload, bool subOrderChannel) {
    const QLatin1StringView first = subOrderChannel ? "sub_order_id"_L1 : "order_id"_L1;
    const QLatin1StringView second = subOrderChannel ? "order_id"_L1 : "sub_order_id"_L1;
    if (present(payload, first)) return json_read::toInt(payload.value(first));
    if (present(payload, second)) return json_read::toInt(payload.value(second));
    return std::nullopt;
}

}  // namespace

QString OrderRealtimeMessage::describe() const {
    return u"OrderRealtimeMessage(type: %1, oldStatus: %2, order: %3, orderId: %4)"_s.arg(
        type, oldStatus, order ? order->describe() : u"null"_s, orderId ? QString::number(*orderId) : u"null"_s);
}

OrdersRealtimeService::OrdersRealtimeService(Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {}

bool OrdersRealtimeService::listened() const {
    static const QMetaMethod signal = QMetaMethod::fromSignal(&OrdersRealtimeService::messageReceived);
    return isSignalConnected(signal);
}

void OrdersRealtimeService::ingest(const QJsonObject& message, bool subOrderChannel) {
    if (!listened()) return;
    queue_.push_back(Pending{message, subOrderChannel});
    scheduleTurn();
}

void OrdersRealtimeService::scheduleTurn() {
    if (scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(this, &OrdersRealtimeService::runTurn, Qt::QueuedConnection);
}

void OrdersRealtimeService::runTurn() {
    scheduled_ = false;
    const std::chrono::milliseconds start = clock_.elapsed();
    QPointer<OrdersRealtimeService> alive(this);
    while (!queue_.empty()) {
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
        const std::optional<QJsonObject> payload = realtime_frames::dataText(message);
        if (!payload) return std::nullopt;
        OrderRealtimeMessage change;
        change.type = textOf(*payload, "type"_L1);
        change.oldStatus = textOf(*payload, "old_status"_L1);
        if (change.isRemoval()) {
            change.orderId = removedIdOf(*payload, subOrderChannel);
            change.statusCounts = countsOf(*payload, subOrderChannel);
            return change;
        }
        QJsonObject record = *payload;
        if (subOrderChannel && payload->contains("sub_order"_L1)) {
            const QJsonValue subOrder = payload->value("sub_order"_L1);
            if (!subOrder.isObject()) return std::nullopt;
            record = subOrder.toObject();
        }
        if (record.value("order_type"_L1) == QJsonValue(u"sub_order"_s))
            change.order = toEntity(SubOrderModelMapper::fromJson(record), true);
        else
            change.order = toEntity(MainOrderModelMapper::fromJson(record), true);
        const bool isSubOrder = change.order->type == OrderType::subOrder;
        if (subOrderChannel && !isSubOrder) {
            const qsizetype at = change.type.indexOf("suborder"_L1);
            if (at >= 0) change.type.replace(at, 8, u"order"_s);
            change.oldStatus = change.order->status;
        }
        change.orderId = change.order->id;
        change.statusCounts = countsOf(*payload, isSubOrder);
        return change;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
