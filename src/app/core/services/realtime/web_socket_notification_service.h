#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <vector>

// The "feature_type" values the server broadcasts.
namespace realtime_feature {
inline constexpr auto notifications = "notifications";
inline constexpr auto taskInfo = "task-info";
inline constexpr auto taskComment = "task-comment";
inline constexpr auto orderManagement = "order-management";
inline constexpr auto suborderManagement = "suborder-management";
inline constexpr auto ticketComment = "ticket-comment";
inline constexpr auto ticketInfo = "ticket-info";
inline constexpr auto itemQuantity = "item-quantity";
}  // namespace realtime_feature

// A feature's handler; it receives the whole message ("event", "channel" and the undecoded
// "data" text) and decodes "data" itself.
using RealtimeHandler = std::function<void(const QJsonObject& message)>;

// Routes each broadcast notification to the handlers registered for its "feature_type",
// in the order they registered. Features register their handlers when they are set up.
class WebSocketNotificationService {
public:
    enum class Outcome { handled, noHandler, malformed, handlerFailed };
    using HandlerId = quint64;

    HandlerId registerHandler(QString featureType, RealtimeHandler handler);
    void unregisterHandler(HandlerId id);
    bool hasHandler(const QString& featureType) const;

    // Decodes "data" and calls the handlers of its "feature_type". A "data" that is not the JSON
    // text of an object or has no text "feature_type" and a type nobody handles drop the message
    // with a developer trace. A handler that throws is traced and the next one still runs
    // (handlerFailed); nothing escapes.
    Outcome handleNotification(const QJsonObject& message);

private:
    static bool callGuarded(const RealtimeHandler& handler, const QJsonObject& message, const QString& type);

    struct Registered {
        HandlerId id;
        RealtimeHandler handler;
    };
    QHash<QString, std::vector<Registered>> handlers_;
    HandlerId nextId_ = 1;
};
