#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace notifications {

// One file already uploaded for a notification (the tasks feature has its own FileModel).
struct FileModel {
    QString fileName;
    QString url;
    bool operator==(const FileModel&) const = default;
};

}  // namespace notifications

// The files uploaded for a notification; none when the answer lists none.
struct UserFileRespModel {
    std::optional<QList<notifications::FileModel>> userUploadedFiles;
    QString describe() const {
        return QStringLiteral("UserFileRespModel(files: %1)")
            .arg(userUploadedFiles ? QString::number(userUploadedFiles->size()) : QStringLiteral("null"));
    }
    bool operator==(const UserFileRespModel&) const = default;
};
