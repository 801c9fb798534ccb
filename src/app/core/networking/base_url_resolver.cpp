/*
 * Builds request URLs in two steps: baseUrl picks and checks the server, then resolveUrl joins the
 * path and query to it. Central calls use the configured host and ignore tenants, while other
 * calls need a tenant that forms a valid host label. An address that fails its checks throws
 * BaseUrlStateError rather than giving a partial URL.
 */
#include "core/networking/base_url_resolver.h"

#include "core/env/env.h"
#include "core/helpers/json_read.h"
#include "core/networking/tenant_host.h"

BaseUrlResolver::BaseUrlResolver(std::shared_ptr<const SessionSnapshotSource> snapshots,
                                 std::optional<QString> centralHost, std::optional<QString> tenantHostSuffix)
    : snapshots_(std::move(snapshots)),
      centralHost_(centralHost.value_or(Env::central_host())),
      tenantHostSuffix_(tenantHostSuffix.value_or(Env::tenant_host_suffex())) {}

// Takes the first source with a non-empty id, so an empty override or a null "tenant" in the body
// falls through to the next one. The snapshot may be null; with no source left the result is none,
// which baseUrl turns into an error.
std::optional<QString> BaseUrlResolver::tenantFor(const std::optional<QJsonObject>& body,
                                                  const std::optional<QString>& tenantOverride,
                                                  const AppSessionSnapshot* snapshot) {
    if (tenantOverride && !tenantOverride->isEmpty()) return tenantOverride;
    if (body) {
        const QJsonValue tenant = body->value(QStringLiteral("tenant"));
        if (!tenant.isNull() && !tenant.isUndefined()) {
            const QString text = json_read::text(tenant);
            if (!text.isEmpty()) return text;
        }
    }
    if (snapshot && snapshot->activeTenant && !snapshot->activeTenant->id.isEmpty()) return snapshot->activeTenant->id;
    return std::nullopt;
}

QUrl BaseUrlResolver::baseUrl(const std::optional<QJsonObject>& body, bool isCentral,
                              const std::optional<QString>& tenantOverride, const AppSessionSnapshot* snapshot) const {
    if (isCentral) {
        QUrl base(centralHost_, QUrl::StrictMode);
        // The host is checked as well because text without a scheme, such as "example.com", parses
        // as a valid relative URL whose host is empty.
        if (!base.isValid() || base.host().isEmpty()) throw BaseUrlStateError("BaseUrlResolver: the central host is not a URL.");
        return base;
    }
    const auto tenant = tenantFor(body, tenantOverride, snapshot);
    if (!tenant) throw BaseUrlStateError(kNoTenantMessage.toStdString());
    const std::optional<QString> label = tenantHostLabel(*tenant);
    if (!label) throw BaseUrlStateError(kBadTenantMessage.toStdString());
    // The suffix is lowered because QUrl keeps hosts in lower case and the exact comparison below
    // would otherwise fail: label "shop1" with suffix "Example.com" gives "shop1.example.com".
    const QString host = *label + u'.' + tenantHostSuffix_.toLower();
    QUrl base;
    base.setScheme(QStringLiteral("https"));
    base.setHost(host, QUrl::StrictMode);
    // Checked in the form that is sent, so the token never goes to a host other than this one.
    if (!hostIsExactly(base, host)) throw BaseUrlStateError(kBadTenantMessage.toStdString());
    return base;
}

QUrl BaseUrlResolver::resolveUrl(const std::optional<QJsonObject>& body, bool isCentral, const QString& path,
                                 const std::optional<QString>& tenantOverride, const AppSessionSnapshot* snapshot) const {
    QUrl url = baseUrl(body, isCentral, tenantOverride, snapshot);
    // Join: one slash between the base's path and the given path; a query in the path stays a query.
    QString basePath = url.path();
    // Dropped because the path below always starts with a slash: base path "/api/" and path
    // "v1/items?page=2" give "/api/v1/items?page=2".
    if (basePath.endsWith(u'/')) basePath.chop(1);
    QString rest = path;
    QString query;
    const qsizetype mark = rest.indexOf(u'?');
    // Split off before setPath, which would encode the question mark as part of the path. Only the
    // first one separates; later ones stay in the query.
    if (mark >= 0) {
        query = rest.mid(mark + 1);
        rest.truncate(mark);
    }
    if (!rest.startsWith(u'/')) rest.prepend(u'/');
    url.setPath(basePath + rest);
    if (mark >= 0) url.setQuery(query, QUrl::TolerantMode);
    return url;
}

QString BaseUrlResolver::resolve(const std::optional<QJsonObject>& body, bool isCentral, const QString& path,
                                 const std::optional<QString>& tenantOverride) const {
    // Kept in a local so that the raw pointer passed on stays valid for the whole call. Without a
    // source it is null, and the tenant can come only from the override or the body.
    const AppSessionSnapshotPtr snapshot = snapshots_ ? snapshots_->currentSnapshot() : nullptr;
    return resolveUrl(body, isCentral, path, tenantOverride, snapshot.get()).toString();
}
