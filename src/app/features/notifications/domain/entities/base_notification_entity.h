#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "features/notifications/domain/entities/localized_map.h"
#include "features/notifications/domain/entities/metadata_entity.h"
#include "features/notifications/domain/entities/send_notification_response_params.h"

enum class NotificationKind { informative, selection, option, uploadFiles, ticket, taskAssign };

// A server notification as the lists and screens hold it: made once per received notification
// and shared by pointer (compared by identity); read time, working rows and payload change in place.
class BaseNotificationEntity {
public:
    virtual ~BaseNotificationEntity() = default;
    virtual NotificationKind kind() const = 0;

    QString notificationId;
    LocalizedMap title;
    LocalizedMap message;
    MetadataEntity metadata;

    bool isRead() const { return metadata.readAt.has_value(); }
    // The mark-as-read request: {"notification_id": id} to the mark-as-read address.
    virtual SendNotificationResponseParams toParams();
    // "<Kind>(id: …, read: …)"; never the texts.
    QString describe() const;
};

using NotificationRef = std::shared_ptr<BaseNotificationEntity>;
using NotificationList = QList<NotificationRef>;

QString describeList(const NotificationList& list);

class DynamicInformativeNotificationEntity final : public BaseNotificationEntity {
public:
    NotificationKind kind() const override { return NotificationKind::informative; }
};

class DynamicTicketNotificationEntity final : public BaseNotificationEntity {
public:
    NotificationKind kind() const override { return NotificationKind::ticket; }
};

class DynamicTaskAssignNotificationEntity final : public BaseNotificationEntity {
public:
    NotificationKind kind() const override { return NotificationKind::taskAssign; }
};
