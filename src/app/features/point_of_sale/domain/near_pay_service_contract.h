#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "core/helpers/money.h"

// A purchase the terminal reports for a payment that was being retried.
struct NearPayResult {
    QString reference;  // the tender id the purchase was started with
    Money amount;
    std::optional<QString> transactionUuid;
    std::optional<QString> approvalCode;
    std::optional<QString> cardScheme;
    std::optional<QString> receiptData;
};

// The outcome of one purchase on the terminal.
struct NearPayPurchase {
    bool approved = false;
    QString message;  // for the cashier when not approved
    std::optional<QString> transactionUuid;
    std::optional<QString> approvalCode;
    std::optional<QString> cardScheme;
    std::optional<QString> receiptData;
};

// The card terminal.
class NearPayServiceContract {
public:
    virtual ~NearPayServiceContract() = default;
    virtual QCoro::Task<bool> initialize(QString authType, QString authValue, QString environment,
                                         QString locale = QStringLiteral("default")) = 0;
    virtual QCoro::Task<bool> setup() = 0;
    // A purchase started with this reference for this amount; other purchases do not count.
    virtual QCoro::Task<std::optional<NearPayResult>> findGhostTransaction(QString reference, Money amount) = 0;
    virtual QCoro::Task<> dismiss() = 0;
    virtual QCoro::Task<NearPayPurchase> purchase(QString reference, Money amount) = 0;
    // An empty message when the purchase was reversed, else why not.
    virtual QCoro::Task<QString> reverse(QString transactionUuid) = 0;
    virtual QCoro::Task<QString> reconcile(QString adminPin) = 0;
    virtual bool isInitialized() const = 0;
};
