#pragma once

#include <QJsonObject>
#include <QObject>
#include <optional>

#include "features/orders_delivery/domain/entities/delivery_realtime_message.h"

class Clock;

namespace delivery {

// Turns the socket's order and sub-order messages into typed changes, published through
// messagePublished while someone listens (a message nobody listens to is dropped undecoded).
// Ingesting runs synchronously and never throws: a message that cannot be read publishes
// nothing. Traces go to the "delivery-ws" channel and carry keys, ids and change types only.
class DeliveryRealtimeService final : public QObject {
    Q_OBJECT
public:
    explicit DeliveryRealtimeService(Clock& clock, QObject* parent = nullptr);

    void ingestOrder(const QJsonObject& message);
    void ingestSubOrder(const QJsonObject& message);

    // The change held in a message's decoded "data"; none when it cannot be read.
    std::optional<DeliveryRealtimeMessage> decodeOrder(const QJsonObject& data) const;
    std::optional<DeliveryRealtimeMessage> decodeSubOrder(const QJsonObject& data) const;

Q_SIGNALS:
    void messagePublished(const delivery::DeliveryRealtimeMessage& message);

private:
    bool listened() const;
    void logFullPayload(const QJsonObject& data, const char* kind) const;

    Clock& clock_;
};

}  // namespace delivery
