#pragma once

#include <QCoroTask>
#include <QTemporaryFile>
#include <QUrl>
#include <memory>

#include "core/helpers/result.h"

// A downloaded attachment: its private temporary file.
struct AttachmentFile {
    std::shared_ptr<QTemporaryFile> file;
};

// Fetches a task attachment into a private temporary file, which goes when the last holder of
// the returned file lets it go.
class TaskAttachmentSource {
public:
    virtual ~TaskAttachmentSource() = default;
    // Only http and https addresses; anything else is a failure.
    virtual QCoro::Task<Result<AttachmentFile>> download(QUrl url) = 0;
};
