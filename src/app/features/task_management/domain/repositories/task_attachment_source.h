#pragma once

#include <QCoroTask>
#include <QImage>
#include <QTemporaryFile>
#include <QUrl>
#include <memory>

#include "core/helpers/result.h"

class QPdfDocument;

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
    // The picture of a downloaded image, by its content; null when it holds none.
    virtual QImage picture(const AttachmentFile& file) const = 0;
    // Opens a downloaded PDF in the viewer's document; whether it opened.
    virtual bool openDocument(QPdfDocument& document, const AttachmentFile& file) const = 0;
};
