#pragma once

#include <mutex>

#include "support/tenant/tenant_module.h"

// The development tenant's notifications.
class NotificationsWorld : public TenantModule {
public:
    explicit NotificationsWorld(const TenantContext& context);

    std::optional<Response> answer(const Request& request, const TenantCaller& caller) override;
    QString name() const override { return QStringLiteral("notifications"); }

private:
    mutable std::mutex mutex_;
};
