#pragma once

#include <QRegularExpression>
#include <QString>

// A tenant id becomes part of a host name: only a lower-case DNS label is accepted.
inline bool isValidTenantLabel(const QString& tenant) {
    static const QRegularExpression label(QStringLiteral("^[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?$"));
    return label.match(tenant).hasMatch();
}
