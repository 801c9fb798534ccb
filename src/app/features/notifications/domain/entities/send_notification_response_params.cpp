/*
 * Builds a one-line text of an answer's request from its address, its body keys and, when there
 * are files, the file key with their count.
 */
#include "features/notifications/domain/entities/send_notification_response_params.h"

#include <QStringList>

QString SendNotificationResponseParams::describe() const {
    QStringList keys = body.keys();
    if (hasFiles()) keys.append(fileKey + QStringLiteral(" (%1 files)").arg(files.size()));
    // Both values go into one arg call, so "%20" in the address is not taken for a place marker.
    return QStringLiteral("SendNotificationResponseParams(url: %1, keys: [%2])").arg(url, keys.join(QStringLiteral(", ")));
}
