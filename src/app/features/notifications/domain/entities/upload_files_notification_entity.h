#pragma once

#include <QJsonObject>
#include <QStringList>
#include <expected>
#include <optional>

#include "features/notifications/domain/entities/base_notification_entity.h"

// What an upload answer accepts: extensions, the largest file in kilobytes, the form field.
struct UploadDetails {
    QStringList acceptedFileTypes;
    int maxFileSize = 0;
    QString fileField;

    // The accepted extensions that are plain (letters and digits, 1 to 16); others are ignored.
    QStringList safeExtensions() const;
    // Whether the file name's extension is one of them (any letter case).
    bool accepts(const QString& fileName) const;
};

// A file as it was checked at pick: its path and size.
struct CheckedFile {
    QString path;
    qint64 size = 0;
};

// A notification answered by sending files.
class DynamicUploadFilesNotificationEntity final : public BaseNotificationEntity {
public:
    NotificationKind kind() const override { return NotificationKind::uploadFiles; }

    UploadDetails uploadDetails;
    std::optional<QJsonObject> payload;
    QString url;

    // Never sent: an upload is answered with files.
    SendNotificationResponseParams toParams() override { return {}; }
    // A copy of the payload with the files under fileField + "[]", to url. Each file must still
    // be there at its checked size with an accepted extension; else the names of those that are not.
    std::expected<SendNotificationResponseParams, QStringList> toParams_(const QList<CheckedFile>& files) const;
};

// A file name fit for a form part: the base name without control characters, quotes or separators.
QString cleanFileName(const QString& path);
