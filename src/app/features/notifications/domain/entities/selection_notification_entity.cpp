/*
 * Builds a table's answer from working rows that can be edited without touching the received ones.
 * Call resetResponseRows first: until the working rows are filled, the response is an empty array.
 */
#include "features/notifications/domain/entities/selection_notification_entity.h"

#include <QJsonArray>

void DynamicSelectionNotificationEntity::resetResponseRows() {
    responseRows.clear();
    for (const NotificationRowRef& row : rows)
        responseRows.append(std::make_shared<NotificationRowEntity>(NotificationRowEntity{row->values, true}));
}

QJsonObject DynamicSelectionNotificationEntity::responseJson() {
    if (!payload) payload = QJsonObject();
    QJsonArray response;
    for (const NotificationRowRef& row : responseRows) {
        QJsonObject entry;
        for (const SelectionDetailEntity& detail : selectionDetails) {
            if (!detail.answers()) continue;
            QJsonValue value = row->values.value(detail.key);
            if (value.isUndefined()) value = QJsonValue(QJsonValue::Null);
            // An unticked row stays in the answer with its quantities zeroed: {"qty": 3} becomes
            // {"qty": 0}. Columns that are not drop-downs keep their value.
            if (detail.dropDown && !row->isSelected) value = 0;
            entry.insert(detail.key, value);
        }
        if (!entry.isEmpty()) response.append(entry);
    }
    // Insert replaces any earlier response, so repeated calls do not accumulate rows.
    payload->insert(QStringLiteral("response"), response);
    return *payload;
}

SendNotificationResponseParams DynamicSelectionNotificationEntity::toParams() {
    return SendNotificationResponseParams{url, responseJson(), {}, {}};
}
