#pragma once

#include <QString>

// No NTP server answered and no recent measured offset is at hand.
struct AccurateTimeUnavailable {
    QString message;

    QString toString() const { return QStringLiteral("AccurateTimeUnavailable: ") + message; }
    QString describe() const { return toString(); }
    bool operator==(const AccurateTimeUnavailable&) const = default;
};
