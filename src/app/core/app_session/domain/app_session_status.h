#pragma once

#include <QString>

// The kind of the current session state; idle means no session work is running.
enum class AppSessionStatus { bootstrapping, idle, processing, error };

inline QString describe(AppSessionStatus status) {
    switch (status) {
        case AppSessionStatus::bootstrapping: return QStringLiteral("AppSessionStatus.bootstrapping");
        case AppSessionStatus::idle: return QStringLiteral("AppSessionStatus.idle");
        case AppSessionStatus::processing: return QStringLiteral("AppSessionStatus.processing");
        case AppSessionStatus::error: return QStringLiteral("AppSessionStatus.error");
    }
    return {};
}
