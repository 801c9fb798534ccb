/*
 * Messages for editing the list of picked files and setting its size limit. Files are matched by
 * content hash, so removal and replacement work without the same object.
 */
#pragma once

#include <variant>

#include "features/notifications/domain/entities/file_value.h"

struct UploadHandlerStarted {
    QString describe() const { return QStringLiteral("UploadNotificationHandlerEvent.started()"); }
    bool operator==(const UploadHandlerStarted&) const = default;
};
struct UploadAddFile {
    FileValues files;
    QString describe() const { return QStringLiteral("UploadNotificationHandlerEvent.addFile(files: %1)").arg(describeFiles(files)); }
    bool operator==(const UploadAddFile&) const = default;
};
struct UploadRemoveFile {
    /* With null, nothing is removed, but the list is published again. */
    FileValueRef file;
    QString describe() const {
        return QStringLiteral("UploadNotificationHandlerEvent.removeFile(file: %1)").arg(file ? file->describe() : QStringLiteral("null"));
    }
    bool operator==(const UploadRemoveFile&) const = default;
};
struct UploadReloadFile {
    /* Hash of the entry to take out; the new file goes to the end of the list, not into the old
       place. */
    QString fileHash;
    FileValueRef newFile;
    QString describe() const {
        return QStringLiteral("UploadNotificationHandlerEvent.reloadFile(fileHash: %1, newFile: %2)")
            .arg(fileHash, newFile ? newFile->describe() : QStringLiteral("null"));
    }
    bool operator==(const UploadReloadFile&) const = default;
};
struct UploadSetFileUploadMax {
    /* In units of 1024 bytes, so 5120 allows 5 MB. The default 0 marks every file added under it
       invalid. */
    int maxFileSize = 0;
    QString describe() const {
        return QStringLiteral("UploadNotificationHandlerEvent.setFileUploadMax(maxFileSize: %1)").arg(maxFileSize);
    }
    bool operator==(const UploadSetFileUploadMax&) const = default;
};

using UploadNotificationHandlerEvent =
    std::variant<UploadHandlerStarted, UploadAddFile, UploadRemoveFile, UploadReloadFile, UploadSetFileUploadMax>;
