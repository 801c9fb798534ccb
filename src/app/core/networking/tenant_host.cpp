/*
 * Checks tenant ids for use in host names and compares URL hosts.
 */
#include "core/networking/tenant_host.h"

#include <QRegularExpression>

std::optional<QString> tenantHostLabel(const QString& tenant) {
    static const QRegularExpression label(QStringLiteral("^[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?$"));
    QString lower = tenant;
    // Only ASCII letters are lowered, so "Shop-1" gives "shop-1" while "É" stays and fails the
    // pattern.
    for (QChar& c : lower)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    if (!label.match(lower).hasMatch()) return std::nullopt;
    return lower;
}

bool hostIsExactly(const QUrl& url, const QString& host) {
    return url.isValid() && !host.isEmpty() && url.host(QUrl::FullyEncoded) == host;
}
