/*
 * Stands in for a card terminal by answering at once that there is none. The coroutines finish
 * without awaiting anything and ignore their arguments: set-up yields false, the transaction
 * search yields nothing, and purchase, reversal and reconciliation yield a fixed message.
 */
#pragma once

#include "features/point_of_sale/domain/near_pay_service_contract.h"

// No card terminal can be set up on this platform: the terminal never becomes initialised.
class NearPayServiceImpl final : public NearPayServiceContract {
public:
    QCoro::Task<bool> initialize(QString, QString, QString, QString) override { co_return false; }
    QCoro::Task<bool> setup() override { co_return false; }
    QCoro::Task<std::optional<NearPayResult>> findGhostTransaction(QString, Money) override {
        co_return std::nullopt;
    }
    QCoro::Task<> dismiss() override { co_return; }
    QCoro::Task<NearPayPurchase> purchase(QString, Money) override {
        co_return NearPayPurchase{false, QStringLiteral("Terminal not initialized."), {}, {}, {}, {}};
    }
    QCoro::Task<QString> reverse(QString) override { co_return QStringLiteral("Terminal not initialized."); }
    QCoro::Task<QString> reconcile(QString) override { co_return QStringLiteral("Terminal not initialized."); }
    bool isInitialized() const override { return initialized_; }

private:
    // No method writes this flag, so isInitialized() stays false whatever was called before.
    bool initialized_ = false;
};
