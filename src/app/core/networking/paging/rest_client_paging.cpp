/*
 * Turns a page request and its options into one GET on the REST client and hands back the answer
 * undecoded by page type.
 */
#include "core/networking/paging/rest_client_paging.h"

QCoro::Task<HttpResponse> getPaged(std::shared_ptr<RestClient> client, QString path, PageRequest request,
                                   PagedGetOptions options) {
    RestCallOptions call;
    call.accessToken = std::move(options.accessToken);
    call.tenantOverride = std::move(options.tenantOverride);
    call.usePAT = options.usePAT;
    call.injectLocationId = options.injectLocationId;
    QString target = std::move(path);
    if (request.nextUrl) {
        target = *request.nextUrl;
        // The address already holds its position, so cursor and page are left out; size, search
        // and filters are passed again.
        call.queryParams = request.commonQueryParams();
    } else {
        call.queryParams = request.toQueryParams();
    }
    const HttpResponse response = co_await client->get(std::move(target), std::move(call));
    co_return response;
}
