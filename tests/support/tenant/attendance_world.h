#pragma once

#include <mutex>

#include "support/tenant/tenant_module.h"

// The development tenant's attendance.
class AttendanceWorld : public TenantModule {
public:
    explicit AttendanceWorld(const TenantContext& context);

    std::optional<Response> answer(const Request& request, const TenantCaller& caller) override;
    QString name() const override { return QStringLiteral("attendance"); }

private:
    mutable std::mutex mutex_;
};
