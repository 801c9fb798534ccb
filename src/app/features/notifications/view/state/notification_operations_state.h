/*
 * Describes answers and file listings as two variants side by side, each being initial, loading,
 * loaded or error. Both begin as initial, because a default-constructed variant takes its first
 * alternative. NotificationsStramBloc watches the combined state to follow accepted answers.
 */
#pragma once

#include <QJsonObject>
#include <optional>
#include <variant>

#include "core/helpers/failure.h"
#include "features/notifications/domain/entities/base_notification_entity.h"
#include "features/notifications/domain/entities/user_file_resp.h"

struct NotificationOperationsInitial {
    QString describe() const { return QStringLiteral("NotificationOperationsState.initial()"); }
    bool operator==(const NotificationOperationsInitial&) const = default;
};
struct NotificationOperationsLoading {
    QString describe() const { return QStringLiteral("NotificationOperationsState.loading()"); }
    bool operator==(const NotificationOperationsLoading&) const = default;
};
// An accepted answer (notification and the server's message) or a listing of uploaded files.
struct NotificationOperationsLoaded {
    std::optional<UserFileRespModel> userUploadedFiles;
    // May be null; NotificationsStramBloc then reloads both lists instead of moving one entry.
    NotificationRef notification;
    bool isMarkAll = false;
    std::optional<LocalizedMap> resp;
    QString describe() const;
    bool operator==(const NotificationOperationsLoaded&) const = default;
};
struct NotificationOperationsError {
    Failure failure;
    QString icon;
    QString describe() const;
    bool operator==(const NotificationOperationsError&) const = default;
};

using NotificationOperationsState = std::variant<NotificationOperationsInitial, NotificationOperationsLoading,
                                                 NotificationOperationsLoaded, NotificationOperationsError>;

// The latest answer and the latest listing; isDownloadFile tells which was started last.
struct NotificationFeatureState {
    // While true, NotificationsStramBloc skips the state, so an accepted answer still kept in
    // historyState is not followed during a listing.
    bool isDownloadFile = false;
    // Belongs to answers, not to the history list: an accepted one is read from here.
    NotificationOperationsState historyState;
    NotificationOperationsState uploadFileState;
    QString describe() const;
    bool operator==(const NotificationFeatureState&) const = default;
};
