#pragma once

#include <QString>

// A printer the user can choose: one of the system's ("system") or a typed address ("network").
struct DiscoveredPrinter {
    QString url;  // the system's printer address, or the typed IP address
    QString name;
    QString kind;

    bool operator==(const DiscoveredPrinter&) const = default;
    QString describe() const {
        return QStringLiteral("DiscoveredPrinter(url: %1, name: %2, kind: %3)").arg(url, name, kind);
    }
};
