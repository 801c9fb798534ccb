/*
 * Pairs an empty abstract base, which callers can hold, with a final implementation that shares
 * ownership of the REST client and exposes it.
 */
#pragma once

#include <memory>

class RestClientHttp;

// The session's REST calls (permissions, tenants).
class AppSessionRemoteDataSource {
public:
    virtual ~AppSessionRemoteDataSource() = default;
};

class AppSessionRemoteDataSourceImpl final : public AppSessionRemoteDataSource {
public:
    explicit AppSessionRemoteDataSourceImpl(std::shared_ptr<RestClientHttp> client) : client_(std::move(client)) {}
    const std::shared_ptr<RestClientHttp>& client() const { return client_; }

private:
    // Shared, so the client lives at least as long as this object.
    std::shared_ptr<RestClientHttp> client_;
};
