#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "core/helpers/money.h"
#include "core/networking/paging/page_meta.h"

namespace delivery {

// One wallet history row.
struct Transaction {
    QString facilitatedBy;
    QString type;  // "credit" for money credited to the driver
    qint64 transactionId = 0;
    QString accountType;
    std::optional<QString> orderId;
    QDateTime date;  // local
    QString amount;  // as sent

    bool operator==(const Transaction&) const = default;
    QString describe() const;
};

// The driver's wallet with one page of its history (its page information holds the next-page
// address only).
struct Wallet {
    QString balance;
    Money cash;
    Money credit;
    Paginated<Transaction> transactions;

    bool operator==(const Wallet&) const = default;
    QString describe() const;
};

}  // namespace delivery
