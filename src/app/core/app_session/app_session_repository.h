/*
 * Joins the stored and the remote side of the session behind one abstract type. The implementation
 * shares ownership of both data sources and only exposes them; it adds no logic between them.
 */
#pragma once

#include <memory>

class AppSessionLocalDataSource;
class AppSessionRemoteDataSource;

// The session's stored user, tenants, bound location and device state.
class AppSessionRepository {
public:
    // Virtual, so an implementation can be destroyed through a pointer to this base.
    virtual ~AppSessionRepository() = default;
};

class AppSessionRepositoryImpl final : public AppSessionRepository {
public:
    AppSessionRepositoryImpl(std::shared_ptr<AppSessionLocalDataSource> local,
                             std::shared_ptr<AppSessionRemoteDataSource> remote)
        : local_(std::move(local)), remote_(std::move(remote)) {}

    const std::shared_ptr<AppSessionLocalDataSource>& local() const { return local_; }
    const std::shared_ptr<AppSessionRemoteDataSource>& remote() const { return remote_; }

private:
    std::shared_ptr<AppSessionLocalDataSource> local_;
    std::shared_ptr<AppSessionRemoteDataSource> remote_;
};
