#pragma once

#include <QString>
#include <chrono>
#include <deque>
#include <vector>

#include "core/helpers/clock.h"
#include "features/point_of_sale/domain/near_pay_service_contract.h"

// A terminal that is up and answers each reversal from a script ("" reverses, "slow" reverses
// after 10 s on the test's clock, "hang" never answers, any other text is the failure); a
// purchase runs until the test's clock is moved on.
class ReversingTerminal final : public NearPayServiceContract {
public:
    explicit ReversingTerminal(Clock& clock) : clock_(clock) {}
    QCoro::Task<bool> initialize(QString, QString, QString, QString) override { co_return true; }
    QCoro::Task<bool> setup() override { co_return true; }
    QCoro::Task<std::optional<NearPayResult>> findGhostTransaction(QString, Money) override { co_return std::nullopt; }
    QCoro::Task<> dismiss() override {
        ++dismissCalls;
        co_return;
    }
    QCoro::Task<NearPayPurchase> purchase(QString, Money) override {
        co_await clock_.sleep(std::chrono::hours(24));
        co_return NearPayPurchase{};
    }
    QCoro::Task<QString> reverse(QString transactionUuid) override {
        reversals.push_back(transactionUuid);
        const QString answer = answers.empty() ? QString() : answers.front();
        if (answers.size() > 1) answers.pop_front();
        if (answer == QStringLiteral("hang")) co_await clock_.sleep(std::chrono::hours(24));
        if (answer == QStringLiteral("slow")) {
            co_await clock_.sleep(std::chrono::seconds(10));
            co_return QString();
        }
        co_return answer;
    }
    QCoro::Task<QString> reconcile(QString) override { co_return QString(); }
    bool isInitialized() const override { return true; }

    std::deque<QString> answers{QString()};
    std::vector<QString> reversals;
    int dismissCalls = 0;

private:
    Clock& clock_;
};
