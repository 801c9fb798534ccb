/*
 * Builds the request for a pressed button and matches an earlier answer back to its button for
 * label and colour.
 */
#include "features/notifications/domain/entities/option_notification_entity.h"

#include "core/helpers/json_read.h"

SendNotificationResponseParams DynamicOptionNotificationEntity::toParams_(const QJsonValue& value) {
    if (!payload) payload = QJsonObject();
    // Inserting Undefined into a QJsonObject removes the key, so null is sent instead to keep it
    // present.
    payload->insert(actionsKey, value.isUndefined() ? QJsonValue(QJsonValue::Null) : value);
    return SendNotificationResponseParams{url, *payload, {}, {}};
}

const OptionDetailEntity* DynamicOptionNotificationEntity::sentAction() const {
    if (!optionResp) return nullptr;
    const OptionDetailEntity* found = nullptr;
    for (const OptionDetailEntity& action : actions) {
        if (action.value.isUndefined() || action.value.isNull()) continue;
        // No break, so the last match wins. The pointer refers into actions and must not be used
        // after that list changes.
        if (json_read::text(action.value) == *optionResp) found = &action;
    }
    return found;
}

LocalizedMap DynamicOptionNotificationEntity::sentResp() const {
    if (const OptionDetailEntity* action = sentAction()) return action->display;
    return LocalizedMap::both(optionResp.value_or(QString()));
}

QString DynamicOptionNotificationEntity::sentRespColor() const {
    const OptionDetailEntity* action = sentAction();
    return action ? action->color : QString();
}
