#pragma once

#include <QJsonValue>
#include <QList>
#include <memory>

#include "core/dynamic_form/models/remote_options.h"

class RestClient;

// Options endpoints the server describes, read page by page: "search" (when not empty) and
// "page" as the query. An address given by the server is used only on the tenant's own origin;
// a foreign one, like a failed request, gives the failure.
RemoteOptionsFetcher ordersOptionsFetcher(std::shared_ptr<RestClient> client);
// The same, each driver's number of current orders (" · 4") appended to its captions.
RemoteOptionsFetcher driverCountsOptionsFetcher(std::shared_ptr<RestClient> client);

// The page in an answer of any of the shapes the endpoints use; a body that is not an object is
// the empty page.
RemoteOptionsPage remoteOptionsPageOf(const QJsonValue& body, const DynamicFilterRemote& remote);
// Options whose raw "name" is a {"en", "ar"} object take their captions from it.
QList<DynamicFilterOption> normalizeBilingualNames(const QList<DynamicFilterOption>& options);
