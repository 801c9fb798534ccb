#pragma once

#include <mutex>

#include "support/tenant/tenant_module.h"

// The development tenant's tasks.
class TasksWorld : public TenantModule {
public:
    explicit TasksWorld(const TenantContext& context);

    std::optional<Response> answer(const Request& request, const TenantCaller& caller) override;
    QString name() const override { return QStringLiteral("tasks"); }

private:
    mutable std::mutex mutex_;
};
