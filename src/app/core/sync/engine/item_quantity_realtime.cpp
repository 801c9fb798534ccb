/*
 * Turns item-quantity broadcasts into stock changes: the registered handler runs each message
 * through changeOf and, when that yields a change, starts the pull engine's applyRealtimeChange as
 * a detached task.
 */
#include "core/sync/engine/item_quantity_realtime.h"

#include <QDateTime>

#include "core/helpers/detached.h"
#include "core/services/logging/dev_log.h"
#include "core/services/realtime/realtime_frames.h"
#include "core/sync/engine/pull_engine.h"

namespace item_quantity_realtime {

std::optional<ChangeEntry> changeOf(const QJsonObject& message, const Clock& clock) {
    const QJsonObject data = realtime_frames::data(message);
    const QJsonValue type = data.value(QStringLiteral("type"));
    // Other broadcast types on this feature are logged and give no change, so the handler does
    // nothing more with them.
    if (!type.isString() || type.toString() != QLatin1String("item-quantity-updated")) {
        DevLog::channel(QStringLiteral("pos"))(QStringLiteral("pos unhandled broadcast type: ") + json_read::text(type));
        return std::nullopt;
    }
    const QJsonObject item = data.value(QStringLiteral("item")).toObject();
    const QJsonValue id = item.value(QStringLiteral("id"));
    ChangeEntry change;
    change.entityType = QStringLiteral("item_quantity");
    change.operation = QStringLiteral("updated");
    // An id that is not an exact integer becomes 0 here; the engine's item_quantity branch takes
    // the id from the data instead, so this field does not choose the row.
    change.entityId = json_read::exactInteger(id).value_or(0);
    change.data = item;
    change.timestamp = clock.now().toUTC().toString(Qt::ISODateWithMs);
    return change;
}

WebSocketNotificationService::HandlerId registerHandler(WebSocketNotificationService& service,
                                                        std::shared_ptr<PullEngine> pullEngine, Clock& clock) {
    return service.registerHandler(QString::fromLatin1(realtime_feature::itemQuantity),
                                   [pullEngine = std::move(pullEngine), &clock](const QJsonObject& message) {
                                       try {
                                           if (auto change = changeOf(message, clock))
                                               detached(pullEngine->applyRealtimeChange(std::move(*change)));
                                       } catch (const std::exception&) {
                                           // the adapter catches its own errors: the message is dropped
                                       }
                                   });
}

}  // namespace item_quantity_realtime
