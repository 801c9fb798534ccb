#pragma once

#include <QNetworkAccessManager>
#include <memory>

#include "core/helpers/clock.h"
#include "features/task_management/domain/repositories/task_attachment_source.h"

class HttpClient;

// Downloads attachments with a bare HTTP client over the program's transport: no interceptor, so
// no token or tenant header goes to the file's host, with the client's answer size and deadline
// limits. A signed address's query never reaches a log.
class TaskAttachmentDownloader final : public TaskAttachmentSource {
public:
    // Without a transport, a plain network access manager of its own.
    explicit TaskAttachmentDownloader(Clock& clock, std::unique_ptr<QNetworkAccessManager> network = nullptr);
    ~TaskAttachmentDownloader() override;

    QCoro::Task<Result<AttachmentFile>> download(QUrl url) override;
    QImage picture(const AttachmentFile& file) const override;
    bool openDocument(QPdfDocument& document, const AttachmentFile& file) const override;
    // The address as it may be logged: scheme, host and path.
    static QString loggable(const QUrl& url);

private:
    std::unique_ptr<QNetworkAccessManager> network_;
    std::unique_ptr<HttpClient> client_;
};
