#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <stdexcept>

#include "core/app_session/domain/session_snapshot_source.h"

// A call that cannot be addressed: no tenant for a non-central call, or a tenant id that is not
// a host label. Raised before anything is sent; not a REST exception.
class BaseUrlStateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Turns a relative path into a full URL on the central server or on the tenant's server
// ("https://" + tenant + "." + tenant host suffix). URLs are built with QUrl from a tenant id
// accepted only as a DNS label (capitals taken in lower case) whose host Qt sends unchanged.
class BaseUrlResolver {
public:
    static inline const QString kNoTenantMessage = QStringLiteral(
        "BaseUrlResolver: no tenant for non-central call. Either pass `tenantOverride`, include `tenant` in the body, "
        "or ensure an active tenant exists in the AppSession snapshot.");
    static inline const QString kBadTenantMessage =
        QStringLiteral("BaseUrlResolver: the tenant id is not a valid host label; nothing was sent.");

    // Hosts default to the deployment's configuration.
    explicit BaseUrlResolver(std::shared_ptr<const SessionSnapshotSource> snapshots = nullptr,
                             std::optional<QString> centralHost = std::nullopt,
                             std::optional<QString> tenantHostSuffix = std::nullopt);

    // The full URL as text, reading the current session snapshot.
    QString resolve(const std::optional<QJsonObject>& body, bool isCentral, const QString& path,
                    const std::optional<QString>& tenantOverride) const;

    // The same with a given snapshot (read once by the caller at the start of a request).
    QUrl resolveUrl(const std::optional<QJsonObject>& body, bool isCentral, const QString& path,
                    const std::optional<QString>& tenantOverride, const AppSessionSnapshot* snapshot) const;
    // The base alone: scheme, host and port (and the central host's own path, if any).
    QUrl baseUrl(const std::optional<QJsonObject>& body, bool isCentral, const std::optional<QString>& tenantOverride,
                 const AppSessionSnapshot* snapshot) const;
    // The tenant of a non-central call: override, then the body's "tenant", then the active tenant.
    static std::optional<QString> tenantFor(const std::optional<QJsonObject>& body,
                                            const std::optional<QString>& tenantOverride,
                                            const AppSessionSnapshot* snapshot);

private:
    std::shared_ptr<const SessionSnapshotSource> snapshots_;
    QString centralHost_;
    QString tenantHostSuffix_;
};
