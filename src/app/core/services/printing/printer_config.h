#pragma once

#include <QString>

// The saved receipt-printer choice.
struct PrinterConfig {
    QString name;                                  // as the system reports it
    QString url;                                   // the system address, or a typed IPv4 address
    QString connectionType = QStringLiteral("usb");  // "system", "network"; "usb" when none was stored
    bool enabled = true;                           // print straight to it; else the print dialog

    bool operator==(const PrinterConfig&) const = default;
    QString describe() const {
        return QStringLiteral("PrinterConfig(name: %1, url: %2, connectionType: %3, enabled: %4)")
            .arg(name, url, connectionType, enabled ? QStringLiteral("true") : QStringLiteral("false"));
    }
};
