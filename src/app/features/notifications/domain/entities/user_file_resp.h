#pragma once

#include <QList>
#include <QString>
#include <optional>

// One file already uploaded for a notification.
struct FileModel {
    QString fileName;
    QString url;
    bool operator==(const FileModel&) const = default;
};

// The files uploaded for a notification; none when the answer lists none.
struct UserFileRespModel {
    std::optional<QList<FileModel>> userUploadedFiles;
    QString describe() const {
        return QStringLiteral("UserFileRespModel(files: %1)")
            .arg(userUploadedFiles ? QString::number(userUploadedFiles->size()) : QStringLiteral("null"));
    }
    bool operator==(const UserFileRespModel&) const = default;
};
