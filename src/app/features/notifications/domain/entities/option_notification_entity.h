#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <optional>

#include "features/notifications/domain/entities/base_notification_entity.h"

// One answer button: its label, its colour as hex text and the value it sends (undefined: none).
struct OptionDetailEntity {
    LocalizedMap display;
    QString color;
    QJsonValue value = QJsonValue(QJsonValue::Undefined);
};

// A notification answered by pressing one of its buttons.
class DynamicOptionNotificationEntity final : public BaseNotificationEntity {
public:
    NotificationKind kind() const override { return NotificationKind::option; }

    QList<OptionDetailEntity> actions;
    std::optional<QJsonObject> payload;
    QString url;
    QString actionsKey;
    QString key;
    std::optional<QString> optionResp;

    // The payload (kept, so a later answer replaces the value) with actionsKey → value, to url.
    SendNotificationResponseParams toParams_(const QJsonValue& value);
    // The last action whose value reads as the earlier answer (values compared as text); none.
    const OptionDetailEntity* sentAction() const;
    // Its label, or the earlier answer's own text when no action matches.
    LocalizedMap sentResp() const;
    // Its colour, or "" when no action matches.
    QString sentRespColor() const;
};
