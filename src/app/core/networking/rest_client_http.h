#pragma once

#include <QPointer>
#include <memory>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/networking/base_url_resolver.h"
#include "core/networking/bilingual_message.h"
#include "core/networking/http_client.h"
#include "core/networking/rest_client.h"

// The REST client over the shared HTTP client: adds "tenant" and "location_id" to non-central
// bodies (GET included), resolves relative paths, passes the token choice to the interceptor and
// converts every HTTP client failure into a REST exception. An absolute URL (a next-page address)
// is sent only when its scheme, host and port equal the call's resolved base; otherwise the call
// is refused with a ClientException and nothing is sent.
class RestClientHttp final : public RestClient {
public:
    RestClientHttp(HttpClient& client, std::shared_ptr<const BaseUrlResolver> resolver,
                   std::shared_ptr<const SessionSnapshotSource> snapshots);

    QCoro::Task<HttpResponse> sendRequest(QByteArray method, QString path, RestCallOptions options) override;

    // The request as it goes to the HTTP client (before the interceptors), for the given snapshot.
    HttpRequest prepare(const QByteArray& method, const QString& path, const RestCallOptions& options,
                        const AppSessionSnapshot* snapshot) const;

    static inline const BilingualMessage kForeignAddress{
        QStringLiteral("The server gave an address outside its own domain; it was not opened."),
        QStringLiteral("أرسل الخادم عنوانًا خارج نطاقه، ولم يتم فتحه.")};

private:
    QPointer<HttpClient> client_;
    std::shared_ptr<const BaseUrlResolver> resolver_;
    std::shared_ptr<const SessionSnapshotSource> snapshots_;
};
