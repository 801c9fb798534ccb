/*
 * Holds what the upload view shows: nothing yet, or the full list of picked files. Files over the
 * limit stay in the list, marked through their isValid flag.
 */
#pragma once

#include <variant>

#include "features/notifications/domain/entities/file_value.h"

struct UploadHandlerInitial {
    QString describe() const { return QStringLiteral("UploadNotificationHandlerState.initial()"); }
    bool operator==(const UploadHandlerInitial&) const = default;
};
struct UploadHandlerLoaded {
    FileValues files;
    QString describe() const { return QStringLiteral("UploadNotificationHandlerState.loaded(files: %1)").arg(describeFiles(files)); }
    bool operator==(const UploadHandlerLoaded&) const = default;
};

using UploadNotificationHandlerState = std::variant<UploadHandlerInitial, UploadHandlerLoaded>;
