#pragma once

#include <memory>

class RestClientHttp;

// The sync's REST calls (pull of changes, push of the outbox), over the shared REST client.
class SyncRemoteDataSource {
public:
    explicit SyncRemoteDataSource(std::shared_ptr<RestClientHttp> client) : client_(std::move(client)) {}
    virtual ~SyncRemoteDataSource() = default;

    const std::shared_ptr<RestClientHttp>& client() const { return client_; }

private:
    std::shared_ptr<RestClientHttp> client_;
};
