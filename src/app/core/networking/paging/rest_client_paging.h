#pragma once

#include <memory>

#include "core/networking/paging/page_request.h"
#include "core/networking/rest_client.h"

struct PagedGetOptions {
    std::optional<QString> accessToken;
    std::optional<QString> tenantOverride;
    bool usePAT = false;
    bool injectLocationId = true;
};

// The paged GET: a next-page address (checked against the server's origin by the client) with the
// common query parameters, else the path with the full ones. Never central. Returns the raw answer.
QCoro::Task<HttpResponse> getPaged(std::shared_ptr<RestClient> client, QString path, PageRequest request,
                                   PagedGetOptions options = {});
