#pragma once

#include <QByteArray>
#include <mutex>

#include "support/tenant/tenant_module.h"

// What the landing asks of the tenant: the report of the installed version (sent when the admin
// panel opens) and the default square logo its app bar shows for a tenant without its own.
class LandingWorld : public TenantModule {
public:
    explicit LandingWorld(const TenantContext& context);

    std::optional<Response> answer(const Request& request, const TenantCaller& caller) override;
    QJsonObject records() const override;
    QString name() const override { return QStringLiteral("landing"); }

    // The logo served at the path of Env::defaultSquareLogoUrl().
    static const QByteArray& logo();

private:
    Response versionReport(const Request& request, const TenantCaller& caller);

    mutable std::mutex mutex_;
    int reports_ = 0;
    int singleUser_ = 0;
    int multiUser_ = 0;
    int refused_ = 0;
    QString lastVersion_;
    int logosServed_ = 0;
};
