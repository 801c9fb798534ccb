#pragma once

#include <QCoroTask>
#include <QStringList>
#include <QUrl>
#include <expected>
#include <functional>
#include <memory>

#include "features/notifications/domain/entities/base_notification_entity.h"
#include "features/notifications/data/services/file_preview.h"
#include "features/notifications/domain/entities/file_value.h"

class Clock;
class NotificationOperationsBloc;
class NotificationsStramBloc;
class QWidget;
class UploadNotificationHandlerBloc;

// What the notification screens are handed by the feature's registration: the root's three
// state holders, the run's clock, and how the answer sheets open (from a card's context).
struct NotificationScreenDeps {
    std::shared_ptr<NotificationsStramBloc> stream;
    std::shared_ptr<NotificationOperationsBloc> operations;
    std::shared_ptr<UploadNotificationHandlerBloc> upload;
    Clock* clock = nullptr;
    std::function<void(QWidget* context, NotificationRef notification)> openSelection;
    std::function<void(QWidget* context, NotificationRef notification)> openUpload;

    // The platform's file dialog: the chosen paths (none when cancelled), one or many, by extension.
    std::function<QCoro::Task<QStringList>(QWidget* context, QStringList extensions, bool multiple)> chooseFiles;
    // The chosen files read for their size and digest; the names of those that could not be read.
    struct Picks {
        FileValues files;
        QStringList unreadable;
    };
    std::function<QCoro::Task<Picks>(QStringList paths)> readPicks;
    // An uploaded file fetched and read for its preview, or why the download failed.
    std::function<QCoro::Task<std::expected<FilePreview, QString>>(QUrl url)> downloadPreview;
    // Opens an http(s) address in the platform's application for it.
    std::function<void(const QUrl& url)> openExternal;
};
