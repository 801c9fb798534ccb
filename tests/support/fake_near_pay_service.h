/*
 * Stands in for a payment terminal by playing back answers from queues and recording what it was
 * asked. Calls are counted or recorded before any delay, so a test can see a call that is still
 * waiting. Setup steps can fail, wait or throw, while purchases and reversals use their own answer
 * queues. No operation checks whether initialization succeeded.
 */
#pragma once

#include <chrono>
#include <deque>
#include <stdexcept>
#include <vector>

#include "core/helpers/clock.h"
#include "features/point_of_sale/domain/near_pay_service_contract.h"

// A terminal that answers from scripts: each call takes the next scripted answer (the last one
// repeats), after an optional delay on the test's clock; a delay of `never` leaves it silent.
class FakeNearPayService final : public NearPayServiceContract {
public:
    // An ordinary delay of 86,400,000 ms, one day on the test's clock, with no special handling in
    // wait.
    static constexpr std::chrono::milliseconds never{24 * 3600 * 1000};
    struct Step {
        bool ok = true;
        std::chrono::milliseconds delay{0};
        bool throws = false;
    };

    explicit FakeNearPayService(Clock& clock) : clock_(clock) {}

    QCoro::Task<bool> initialize(QString authType, QString, QString environment, QString) override {
        ++initializeCalls;
        lastAuthType = authType;
        lastEnvironment = environment;
        const Step step = next(initializeSteps);
        co_await wait(step);
        // Set only after the wait and only on success; a later failing step does not clear it.
        if (step.ok) initialized = true;
        co_return step.ok;
    }
    QCoro::Task<bool> setup() override {
        ++setupCalls;
        const Step step = next(setupSteps);
        co_await wait(step);
        co_return step.ok;
    }
    QCoro::Task<std::optional<NearPayResult>> findGhostTransaction(QString reference, Money amount) override {
        ghostQueries.emplace_back(reference, amount);
        // Both reference and amount must match; the first match wins.
        for (const auto& purchase : ghosts)
            if (purchase.reference == reference && purchase.amount == amount) co_return purchase;
        co_return std::nullopt;
    }
    QCoro::Task<> dismiss() override {
        ++dismissCalls;
        co_return;
    }
    QCoro::Task<NearPayPurchase> purchase(QString reference, Money amount) override {
        purchases.emplace_back(reference, amount);
        if (purchaseDelay.count() > 0) co_await clock_.sleep(purchaseDelay);
        // Without scripted results a purchase is declined, though it has already been recorded
        // above.
        if (purchaseResults.empty()) co_return NearPayPurchase{false, QStringLiteral("Declined"), {}, {}, {}, {}};
        NearPayPurchase result = purchaseResults.front();
        if (purchaseResults.size() > 1) purchaseResults.pop_front();
        co_return result;
    }
    QCoro::Task<QString> reverse(QString transactionUuid) override {
        reversals.push_back(transactionUuid);
        // reverseFailure answers only while reverseAnswers is empty; otherwise the queue decides.
        if (reverseAnswers.empty()) co_return reverseFailure;
        const QString answer = reverseAnswers.front();
        if (reverseAnswers.size() > 1) reverseAnswers.pop_front();
        co_return answer;
    }
    QCoro::Task<QString> reconcile(QString) override { co_return QString(); }
    bool isInitialized() const override { return initialized; }

    std::deque<Step> initializeSteps{{true}};
    std::deque<Step> setupSteps{{true}};
    std::deque<NearPayPurchase> purchaseResults;
    std::chrono::milliseconds purchaseDelay{0};
    std::vector<NearPayResult> ghosts;
    QString reverseFailure;
    std::deque<QString> reverseAnswers;  // per reversal when given ("" reverses); the last repeats
    bool initialized = false;

    int initializeCalls = 0;
    int setupCalls = 0;
    int dismissCalls = 0;
    QString lastAuthType;
    QString lastEnvironment;
    std::vector<std::pair<QString, Money>> purchases;
    std::vector<std::pair<QString, Money>> ghostQueries;
    std::vector<QString> reversals;

private:
    // Needs at least one step, since it reads the front unchecked; the default queues hold one.
    // The last step is never removed: with a failing step then a good one, the first call fails
    // and all later ones succeed.
    static Step next(std::deque<Step>& steps) {
        Step step = steps.front();
        if (steps.size() > 1) steps.pop_front();
        return step;
    }
    // Takes a reference, so the step must outlive the wait; callers keep it in a local variable
    // and await at once.
    QCoro::Task<> wait(const Step& step) {
        if (step.delay.count() > 0) co_await clock_.sleep(step.delay);
        // Thrown after the delay, and whatever ok says, because callers read ok only once the wait
        // returns.
        if (step.throws) throw std::runtime_error("terminal link lost");
    }

    Clock& clock_;
};
