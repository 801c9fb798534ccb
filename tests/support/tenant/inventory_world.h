#pragma once

#include <mutex>

#include "support/tenant/tenant_module.h"

// The development tenant's inventory.
class InventoryWorld : public TenantModule {
public:
    explicit InventoryWorld(const TenantContext& context);

    std::optional<Response> answer(const Request& request, const TenantCaller& caller) override;
    QString name() const override { return QStringLiteral("inventory"); }

private:
    mutable std::mutex mutex_;
};
