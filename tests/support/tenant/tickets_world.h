#pragma once

#include <mutex>

#include "support/tenant/tenant_module.h"

// The development tenant's tickets.
class TicketsWorld : public TenantModule {
public:
    explicit TicketsWorld(const TenantContext& context);

    std::optional<Response> answer(const Request& request, const TenantCaller& caller) override;
    QString name() const override { return QStringLiteral("tickets"); }

private:
    mutable std::mutex mutex_;
};
