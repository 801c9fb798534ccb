#pragma once

#include <optional>

#include "core/state/bloc.h"
#include "features/notifications/view/state/upload_notification_handler_event.h"
#include "features/notifications/view/state/upload_notification_handler_state.h"

// The files picked to answer an upload notification: a file whose contents are listed already
// is dropped, and one larger than the maximum (or with no maximum set, or a maximum of 0) is
// marked invalid.
class UploadNotificationHandlerBloc final : public Bloc<UploadNotificationHandlerEvent, UploadNotificationHandlerState> {
    Q_OBJECT
public:
    UploadNotificationHandlerBloc() : Bloc(UploadHandlerInitial{}) {}

    const FileValues& files() const { return files_; }
    std::optional<double> maxFileSize() const { return maxFileSize_; }
    // Whether a file of that many bytes is within the maximum.
    bool withinMax(qint64 size) const;

protected:
    QCoro::Task<> onEvent(UploadNotificationHandlerEvent event, Emitter emit) override;

private:
    void addFiles(const FileValues& incoming, Emitter& emit);
    FileValues files_;
    std::optional<double> maxFileSize_;
};
