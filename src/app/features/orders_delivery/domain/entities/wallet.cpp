/*
 * Describes a wallet and its transactions as one-line texts, with a missing order id written as
 * null.
 */
#include "features/orders_delivery/domain/entities/wallet.h"

namespace delivery {

QString Transaction::describe() const {
    return QStringLiteral("Transaction(transactionId: %1, type: %2, accountType: %3, orderId: %4, date: %5, amount: %6)")
        .arg(transactionId)
        .arg(type, accountType, orderId.value_or(QStringLiteral("null")), date.toString(Qt::ISODate), amount);
}

// Transactions appear as the number held in this wallet, and the paging data is reduced to whether
// more follow.
QString Wallet::describe() const {
    return QStringLiteral("Wallet(balance: %1, cash: %2, credit: %3, transactions: %4, nextPage: %5)")
        .arg(balance, cash.describe(), credit.describe())
        .arg(transactions.items.size())
        .arg(transactions.meta.hasMore ? QStringLiteral("yes") : QStringLiteral("no"));
}

}  // namespace delivery
