/*
 * Finds the user's documents directory, creates it when missing and gives nothing when either step
 * fails.
 */
#include "core/services/device/os_data_path_helper.h"

#include <QDir>
#include <QStandardPaths>

std::optional<QString> OSSpecificationHelper::getApplicationDataPath() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty() || !QDir().mkpath(path)) return std::nullopt;
    return QDir::cleanPath(path);
}
