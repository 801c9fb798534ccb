#pragma once

#include <QDateTime>
#include <QString>

#include "core/helpers/money.h"

// The figures of a session being closed: the close-session sheet's and the X report's input.
struct CloseSessionData {
    qint64 sessionId = 0;
    Money openingCashAmount;
    Money cashPaymentsTotal;
    Money cardPaymentsTotal;
    qint64 totalSalesCount = 0;
    Money grossSalesAmount;
    QString cashierName;
    QString cashierEmployeeId;
    QDateTime openedAt;
    bool operator==(const CloseSessionData&) const = default;
};
