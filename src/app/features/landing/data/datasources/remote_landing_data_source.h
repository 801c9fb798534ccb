/*
 * Declares the remote source that sends the version report, as an interface and its REST
 * implementation. The implementation shares ownership of the client and of a snapshot source,
 * which it asks for the session when updateVersion() runs.
 */
#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <memory>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/networking/api_response.h"

class RestClient;

// The version report's remote source; throws the REST exceptions.
class LandingDataSource {
public:
    virtual ~LandingDataSource() = default;
    virtual QCoro::Task<ApiResponse> updateVersion() = 0;
};

class LandingDataSourceImpl final : public LandingDataSource {
public:
    LandingDataSourceImpl(std::shared_ptr<RestClient> client, std::shared_ptr<const SessionSnapshotSource> snapshots);
    QCoro::Task<ApiResponse> updateVersion() override;

private:
    std::shared_ptr<RestClient> client_;
    std::shared_ptr<const SessionSnapshotSource> snapshots_;
};
