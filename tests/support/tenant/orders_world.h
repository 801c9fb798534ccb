#pragma once

#include <mutex>

#include "support/tenant/tenant_module.h"

// The development tenant's orders.
class OrdersWorld : public TenantModule {
public:
    explicit OrdersWorld(const TenantContext& context);

    std::optional<Response> answer(const Request& request, const TenantCaller& caller) override;
    QString name() const override { return QStringLiteral("orders"); }

private:
    mutable std::mutex mutex_;
};
