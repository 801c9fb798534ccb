#pragma once

#include <QJsonObject>
#include <QObject>
#include <deque>
#include <optional>

#include "features/orders_management/domain/entities/order_realtime_message.h"

class Clock;

// Turns the socket's order and sub-order messages into change records, delivered through
// messageReceived in ingest order. Ingest only queues (a message nobody listens to is dropped
// at once); decoding and delivery run in later turns of the event loop, at most 8 ms each. A
// message that cannot be read is dropped without a trace; nothing is thrown.
class OrdersRealtimeService final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTurnBudget{8};

    explicit OrdersRealtimeService(Clock& clock, QObject* parent = nullptr);

    void ingestOrder(const QJsonObject& message) { ingest(message, false); }
    void ingestSubOrder(const QJsonObject& message) { ingest(message, true); }

    // The change of one socket message ("data": the JSON text of the payload); none when it
    // cannot be read. `subOrderChannel`: the message came as "suborder-management".
    static std::optional<OrderRealtimeMessage> decode(const QJsonObject& message, bool subOrderChannel);

    qsizetype pending() const { return static_cast<qsizetype>(queue_.size()); }
    // The clock its turns are measured by; listeners pace their own work by it too.
    Clock& clock() const { return clock_; }

Q_SIGNALS:
    void messageReceived(const OrderRealtimeMessage& message);

private:
    struct Pending {
        QJsonObject message;
        bool subOrderChannel;
    };

    void ingest(const QJsonObject& message, bool subOrderChannel);
    void scheduleTurn();
    void runTurn();
    bool listened() const;

    Clock& clock_;
    std::deque<Pending> queue_;
    bool scheduled_ = false;
};
