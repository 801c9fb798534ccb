/*
 * Holds the two requests the session gate accepts, a check and a close, as comparable values in
 * one variant with a text form for each.
 */
#pragma once

#include <QString>
#include <optional>
#include <variant>

#include "core/helpers/money.h"

struct PosSessionGateCheckSession {
    bool operator==(const PosSessionGateCheckSession&) const = default;
    QString describe() const { return QStringLiteral("PosSessionGateEvent.checkSession()"); }
};

// Closes the active session with the cashier's employee id, PIN and counted cash.
struct PosSessionGateCloseSession {
    qint64 userId = 0;
    QString pin;  // a secret: masked in describe()
    Money closingCashAmount;
    std::optional<QString> reasonOfCashDifference;

    bool operator==(const PosSessionGateCloseSession&) const = default;
    QString describe() const {
        // All three values go into one arg call, which fills the places in a single pass: a reason
        // that contains %1 is printed as typed and not filled again.
        return QStringLiteral("PosSessionGateEvent.closeSession(userId: %1, pin: ****, closingCashAmount: %2, "
                              "reasonOfCashDifference: %3)")
            .arg(QString::number(userId), closingCashAmount.text(),
                 reasonOfCashDifference ? *reasonOfCashDifference : QStringLiteral("null"));
    }
};

using PosSessionGateEvent = std::variant<PosSessionGateCheckSession, PosSessionGateCloseSession>;
