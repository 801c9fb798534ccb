#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// One file of an answer: read from `path` when the answer is sent, as `fileName`.
struct NotificationFilePart {
    QString path;
    QString fileName;
    QString contentType;
    qint64 size = 0;  // the size that was checked
    bool operator==(const NotificationFilePart&) const = default;
};

// The request of an answer: its address (a path under the tenant's base address, or a full
// address on the tenant's own host) and its body. Files, when there are any, go under
// `fileKey` and make the body a multipart form.
struct SendNotificationResponseParams {
    QString url;
    QJsonObject body;
    QString fileKey;
    QList<NotificationFilePart> files;

    bool hasFiles() const { return !files.isEmpty(); }
    // The address and the body's keys; never the values.
    QString describe() const;
    bool operator==(const SendNotificationResponseParams&) const = default;
};
