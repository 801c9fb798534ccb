#pragma once

#include <QJsonValue>
#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

#include <QCoroTask>

#include "core/app_session/domain/access_profile.h"

class RestClient;

// The access profile of the signed-in user in the active tenant.
struct PermissionsPayload {
    std::optional<QStringList> permissions;  // none when the answer has no list
    QList<TenantSolution> solutions;
    std::optional<FunctionTypeOption> functionTypeOption;

    // An answer's body; one that is not an object gives the empty profile.
    static PermissionsPayload fromJson(const QJsonValue& body);
    bool operator==(const PermissionsPayload&) const = default;
    QString describe() const;
};

class AppSessionRemoteDataSource {
public:
    virtual ~AppSessionRemoteDataSource() = default;
    // REST failures pass unchanged; an answer that is not an object gives the empty profile.
    virtual QCoro::Task<PermissionsPayload> getUserPermissions() = 0;
};

class AppSessionRemoteDataSourceImpl final : public AppSessionRemoteDataSource {
public:
    explicit AppSessionRemoteDataSourceImpl(std::shared_ptr<RestClient> client) : client_(std::move(client)) {}

    QCoro::Task<PermissionsPayload> getUserPermissions() override;

    const std::shared_ptr<RestClient>& client() const { return client_; }

private:
    std::shared_ptr<RestClient> client_;
};
