#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// A tenant id becomes part of a host name: a DNS label of letters, digits and inner hyphens,
// taken in lower case (hosts are case-blind). None for anything else.
std::optional<QString> tenantHostLabel(const QString& tenant);
inline bool isValidTenantLabel(const QString& tenant) { return tenantHostLabel(tenant).has_value(); }

// Whether the URL's host, in the ASCII form that goes on the wire, is exactly `host`. Qt decodes
// an "xn--" label under some top-level domains and may encode it back as another label.
bool hostIsExactly(const QUrl& url, const QString& host);
