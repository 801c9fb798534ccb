#pragma once

#include <QJsonObject>
#include <memory>
#include <optional>

#include "features/notifications/domain/entities/base_notification_entity.h"

// One column of a selection table.
struct SelectionDetailEntity {
    bool dropDown = false;
    QString key;
    LocalizedMap display;
    std::optional<bool> response;
    bool answers() const { return response.value_or(false); }
};

// One row: its values by column key, and whether it is ticked.
struct NotificationRowEntity {
    QJsonObject values;
    bool isSelected = true;
};

using NotificationRowRef = std::shared_ptr<NotificationRowEntity>;

// A notification answered by ticking rows of a table and choosing quantities.
class DynamicSelectionNotificationEntity final : public BaseNotificationEntity {
public:
    NotificationKind kind() const override { return NotificationKind::selection; }

    QString key;
    QList<SelectionDetailEntity> selectionDetails;
    QList<NotificationRowRef> rows;          // as received
    QList<NotificationRowRef> responseRows;  // the working rows the table edits
    std::optional<QJsonObject> payload;
    QString url;

    // Refills the working rows from the received ones: each a copy, ticked.
    void resetResponseRows();
    // The answer body: the payload with "response" → one entry per working row that answers a column.
    QJsonObject responseJson();
    SendNotificationResponseParams toParams() override;
};
