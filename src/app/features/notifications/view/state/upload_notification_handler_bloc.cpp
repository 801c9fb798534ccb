/*
 * Collects the files chosen for an upload answer, judging each against the size limit as it is
 * added. Events change files_, and the whole list is then published.
 */
#include "features/notifications/view/state/upload_notification_handler_bloc.h"

#include <QStringList>
#include <algorithm>

bool UploadNotificationHandlerBloc::withinMax(qint64 size) const {
    return maxFileSize_ && *maxFileSize_ > 0 && double(size) / 1024.0 <= *maxFileSize_;
}

void UploadNotificationHandlerBloc::addFiles(const FileValues& incoming, Emitter& emit) {
    for (const FileValueRef& file : incoming) {
        if (!file) continue;
        // Checked against the growing list, so a duplicate inside one batch is dropped too and the
        // first copy stays.
        const bool listed = std::any_of(files_.cbegin(), files_.cend(),
                                        [&file](const FileValueRef& held) { return held->fileHash == file->fileHash; });
        if (listed) continue;
        // The verdict goes into a copy, leaving the caller's shared object unchanged.
        FileValue judged = *file;
        judged.isValid = withinMax(file->size);
        files_.append(std::make_shared<const FileValue>(std::move(judged)));
    }
    emit(UploadHandlerLoaded{files_});
}

QCoro::Task<> UploadNotificationHandlerBloc::onEvent(UploadNotificationHandlerEvent event, Emitter emit) {
    if (std::holds_alternative<UploadHandlerStarted>(event)) {
        files_.clear();
        emit(UploadHandlerLoaded{files_});
    } else if (auto* max = std::get_if<UploadSetFileUploadMax>(&event)) {
        // Applies to files added from now on; those already listed keep their verdict.
        maxFileSize_ = double(max->maxFileSize);
    } else if (auto* add = std::get_if<UploadAddFile>(&event)) {
        addFiles(add->files, emit);
    } else if (auto* remove = std::get_if<UploadRemoveFile>(&event)) {
        if (remove->file) {
            const QString hash = remove->file->fileHash;
            files_.removeIf([&hash](const FileValueRef& held) { return held->fileHash == hash; });
        }
        emit(UploadHandlerLoaded{files_});
    } else if (auto* reload = std::get_if<UploadReloadFile>(&event)) {
        const QString hash = reload->fileHash;
        files_.removeIf([&hash](const FileValueRef& held) { return held->fileHash == hash; });
        // Removal came first, so a replacement with the same hash is not dropped as a duplicate.
        // The explicit this is needed because the local pointer add is still in scope here.
        this->add(UploadAddFile{FileValues{reload->newFile}});
    }
    // Nothing above waits, so this statement is what makes the function a coroutine.
    co_return;
}
