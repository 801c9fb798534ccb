/*
 * Supplies the default request of a notification, which marks it as read, and short descriptions
 * that give ids instead of message texts. Kinds with an answer of their own can override toParams,
 * as the selection kind does.
 */
#include "features/notifications/domain/entities/base_notification_entity.h"

#include <QStringList>

#include "core/env/env.h"

namespace {
QString kindName(NotificationKind kind) {
    switch (kind) {
        case NotificationKind::informative: return QStringLiteral("DynamicInformativeNotificationEntity");
        case NotificationKind::selection: return QStringLiteral("DynamicSelectionNotificationEntity");
        case NotificationKind::option: return QStringLiteral("DynamicOptionNotificationEntity");
        case NotificationKind::uploadFiles: return QStringLiteral("DynamicUploadFilesNotificationEntity");
        case NotificationKind::ticket: return QStringLiteral("DynamicTicketNotificationEntity");
        case NotificationKind::taskAssign: return QStringLiteral("DynamicTaskAssignNotificationEntity");
    }
    // Reached just for a value outside the enumerators. Leaving out a default case lets compilers
    // warn when a new kind is not handled.
    return {};
}
}  // namespace

SendNotificationResponseParams BaseNotificationEntity::toParams() {
    return SendNotificationResponseParams{Env::markAsRead(), QJsonObject{{QStringLiteral("notification_id"), notificationId}}, {}, {}};
}

QString BaseNotificationEntity::describe() const {
    // The multi-argument arg replaces all places in one pass, so a "%2" inside an id is left
    // alone.
    return QStringLiteral("%1(id: %2, read: %3)")
        .arg(kindName(kind()), notificationId, isRead() ? QStringLiteral("true") : QStringLiteral("false"));
}

// Null entries are kept, so ids 7 and 9 around a null give "[7, null, 9]".
QString describeList(const NotificationList& list) {
    QStringList ids;
    for (const NotificationRef& n : list) ids.append(n ? n->notificationId : QStringLiteral("null"));
    return QStringLiteral("[") + ids.join(QStringLiteral(", ")) + QStringLiteral("]");
}
