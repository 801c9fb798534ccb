#include "core/services/realtime/web_socket_notification_service.h"

#include <algorithm>
#include <exception>

#include "core/services/logging/dev_log.h"
#include "core/services/realtime/realtime_frames.h"

namespace {
const DevChannelLog& trace() {
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("realtime"));
    return channel;
}
}  // namespace

WebSocketNotificationService::HandlerId WebSocketNotificationService::registerHandler(QString featureType,
                                                                                      RealtimeHandler handler) {
    const HandlerId id = nextId_++;
    handlers_[featureType].push_back({id, std::move(handler)});
    return id;
}

void WebSocketNotificationService::unregisterHandler(HandlerId id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        auto& list = it.value();
        const auto removed = std::remove_if(list.begin(), list.end(), [id](const Registered& r) { return r.id == id; });
        if (removed == list.end()) continue;
        list.erase(removed, list.end());
        if (list.empty()) handlers_.erase(it);
        return;
    }
}

bool WebSocketNotificationService::hasHandler(const QString& featureType) const {
    return handlers_.contains(featureType);
}

WebSocketNotificationService::Outcome WebSocketNotificationService::handleNotification(const QJsonObject& message) {
    // Handlers decode "data" as a text themselves: a payload sent any other way reaches none. The
    // feature_type is read without decoding the whole payload, which the handler does anyway.
    const std::optional<QString> featureType = realtime_frames::dataTextValue(message, QLatin1StringView("feature_type"));
    if (!featureType) {
        trace()(QStringLiteral("dropped a notification without a JSON text payload naming its feature_type"));
        return Outcome::malformed;
    }
    const QString& type = *featureType;
    const auto found = handlers_.constFind(type);
    if (found == handlers_.constEnd()) {
        trace()(QStringLiteral("no handler for feature_type=") + type + QStringLiteral(", message dropped"));
        return Outcome::noHandler;
    }
    // A copy: a handler may register or unregister handlers while it runs.
    const std::vector<Registered> handlers = found.value();
    bool failed = false;
    for (const Registered& registered : handlers) failed = !callGuarded(registered.handler, message, type) || failed;
    return failed ? Outcome::handlerFailed : Outcome::handled;
}

bool WebSocketNotificationService::callGuarded(const RealtimeHandler& handler, const QJsonObject& message,
                                               const QString& type) {
    // Each handler on its own: one that throws never keeps the next from the message.
    try {
        handler(message);
        return true;
    } catch (const std::exception& e) {
        trace()(QStringLiteral("handler for feature_type=") + type + QStringLiteral(" failed"), QString::fromUtf8(e.what()));
    } catch (...) {
        trace()(QStringLiteral("handler for feature_type=") + type + QStringLiteral(" failed"));
    }
    return false;
}
