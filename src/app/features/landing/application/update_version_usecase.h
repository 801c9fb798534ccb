/*
 * Defines the version report's JSON body and the use case that sends it. UpdateVersionUseCase
 * passes the call on to LandingRepository and returns its Result; the body is not made on that
 * path but in the remote data source, which calls toJson() with the session snapshot it holds at
 * that moment.
 */
#pragma once

#include <QJsonObject>
#include <memory>

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/helpers/base_use_case.h"
#include "core/networking/api_response.h"
#include "features/landing/domain/repositories/landing_repository.h"

// The version report's body: the installed version and whether the device serves one user.
struct UpdateVersionParams {
    // VANTO_VERSION has to be a string literal macro, since QStringLiteral builds its data at
    // compile time.
    static QString version() { return QStringLiteral(VANTO_VERSION); }
    // "single-user" for a device bound in location-personal mode, "multi-user" otherwise.
    static QString sessionType(const AppSessionSnapshot* snapshot) {
        // A null snapshot counts as multi-user, so a report sent without a session still has a
        // session_type.
        return snapshot && snapshot->isPersonalBounded() ? QStringLiteral("single-user") : QStringLiteral("multi-user");
    }
    QJsonObject toJson(const AppSessionSnapshot* snapshot) const {
        return QJsonObject{{QStringLiteral("version"), version()}, {QStringLiteral("session_type"), sessionType(snapshot)}};
    }
    bool operator==(const UpdateVersionParams&) const = default;
};

class UpdateVersionUseCase final : public BaseUseCase<ApiResponse, UpdateVersionParams> {
public:
    explicit UpdateVersionUseCase(std::shared_ptr<LandingRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<ApiResponse>> operator()(UpdateVersionParams) override { return repository_->updateVersion(); }

private:
    std::shared_ptr<LandingRepository> repository_;
};
