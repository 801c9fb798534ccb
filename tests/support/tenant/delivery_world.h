#pragma once

#include <mutex>

#include "support/tenant/tenant_module.h"

// The development tenant's delivery.
class DeliveryWorld : public TenantModule {
public:
    explicit DeliveryWorld(const TenantContext& context);

    std::optional<Response> answer(const Request& request, const TenantCaller& caller) override;
    QString name() const override { return QStringLiteral("delivery"); }

private:
    mutable std::mutex mutex_;
};
