/*
 * Drives a payment terminal from queued events: onEvent hands each event to a coroutine that calls
 * the service and emits states for the outcome. Opening, setup and the search for an earlier
 * payment go through within, which races a call against a timer on the clock; purchase, reversal
 * and reconciliation are awaited without a limit. Payment results also go to the orders bloc
 * through sendStatus, which masks card numbers in the receipt. The locale stored by initialize is
 * reused when the terminal is opened again later.
 */
#include "features/point_of_sale/view/near_pay_bloc.h"

#include <QRegularExpression>
#include <coroutine>
#include <exception>

#include "core/helpers/exception_text.h"

using namespace std::chrono_literals;

namespace {

// The outcome of a call raced against a time limit on the clock.
template <class T>
struct Limited {
    // When the wait ends, exactly one of the three is set: the value, the error or the timeout
    // flag.
    std::optional<T> value;
    std::exception_ptr error;
    bool timedOut = false;
};

// The state shared by the running call, the timer and the waiting coroutine. Whichever of call and
// timer comes first fills the outcome and calls finish; the later one sees done and leaves the
// outcome alone.
template <class T>
struct LimitGate {
    Limited<T> outcome;
    bool done = false;
    std::coroutine_handle<> waiter;
    std::unique_ptr<ClockTimer> timer;

    void finish() {
        // Set before the waiter is resumed, since resuming runs the caller's code right here. The
        // waiter is taken out first so that it cannot be resumed twice; it is null when the call
        // finished before anyone waited.
        done = true;
        timer.reset();
        if (auto w = std::exchange(waiter, {})) w.resume();
    }
};

// Carries the call's result or exception into the gate. It holds its own share of the gate, so the
// gate still exists when a call returns after its limit.
template <class T>
QCoro::Task<> feed(std::shared_ptr<LimitGate<T>> gate, QCoro::Task<T> task) {
    try {
        T value = co_await std::move(task);
        if (gate->done) co_return;
        gate->outcome.value = std::move(value);
    } catch (...) {
        // An exception that arrives after the timeout is dropped like a late value, and is not
        // reported.
        if (gate->done) co_return;
        gate->outcome.error = std::current_exception();
    }
    gate->finish();
}

template <class T>
struct GateAwaiter {
    std::shared_ptr<LimitGate<T>> gate;
    // A call that completed at once has already run finish, with no waiter to wake. Suspending
    // then would wait forever, so the coroutine goes straight on.
    bool await_ready() const noexcept { return gate->done; }
    void await_suspend(std::coroutine_handle<> handle) { gate->waiter = handle; }
    // Moves the outcome out, so a gate can be awaited once.
    Limited<T> await_resume() { return std::move(gate->outcome); }
};

// Awaits the call for at most the limit; a late result is dropped.
template <class T>
QCoro::Task<Limited<T>> within(Clock& clock, std::chrono::milliseconds limit, QCoro::Task<T> task) {
    auto gate = std::make_shared<LimitGate<T>>();
    // The gate owns the timer and the timer owns this callback, so a strong pointer here would
    // make a cycle. The locked pointer keeps the gate alive while finish runs.
    gate->timer = clock.singleShot(limit, [weak = std::weak_ptr(gate)] {
        auto g = weak.lock();
        if (!g || g->done) return;
        g->outcome.timedOut = true;
        g->finish();
    });
    // Started but not awaited: the task runs on by itself while this coroutine waits on the gate.
    // Reaching the limit ends the wait, not the service call.
    feed(gate, std::move(task));
    // Named: GCC 12 destroys a braced temporary in a co_await twice (the gate's share with it).
    GateAwaiter<T> outcome{gate};
    co_return co_await outcome;
}

const QString kConnectFailed = QStringLiteral("Failed to connect to NearPay terminal");
const QString kReconnectFailed = QStringLiteral("Failed to re-connect to terminal.");

}  // namespace

NearPayBloc::NearPayBloc(std::shared_ptr<NearPayServiceContract> service, PosOrdersBloc* orders, Clock& clock,
                         NearPayConfig config, QObject* parent)
    : Bloc(NearPayUninitialized{}, parent), service_(std::move(service)), orders_(orders), clock_(clock),
      config_(std::move(config)) {}

// Replaces card-like numbers by asterisks and their last four digits. The pattern finds runs of 12
// to 24 digits, spaces and hyphens that start and end with a digit and touch no further digit.
QString NearPayBloc::maskCardNumbers(const QString& receipt) {
    static const QRegularExpression pan(QStringLiteral("(?<![0-9])([0-9][0-9 -]{10,22}[0-9])(?![0-9])"));
    QString out;
    qsizetype last = 0;
    auto it = pan.globalMatch(receipt);
    while (it.hasNext()) {
        const auto match = it.next();
        QString digits = match.captured(1);
        digits.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
        out += receipt.mid(last, match.capturedStart(1) - last);
        // The length is judged on digits alone. "1234 5678 9012 3456" has 16, so it becomes twelve
        // asterisks and "3456", without the spaces. "12-34-56-78-90" fits the pattern but has 10
        // digits and is copied as it stands.
        if (digits.size() >= 12 && digits.size() <= 19)
            out += QString(digits.size() - 4, QLatin1Char('*')) + digits.right(4);
        else
            out += match.captured(1);
        last = match.capturedEnd(1);
    }
    out += receipt.mid(last);
    return out;
}

QCoro::Task<> NearPayBloc::onEvent(NearPayEvent event, Emitter emit) {
    if (auto* e = std::get_if<NearPayInitialize>(&event)) co_return co_await initialize(std::move(*e), emit);
    if (std::holds_alternative<NearPayReInitialize>(event)) {
        // Queued as a new event instead of called directly, so it takes the same path as a first
        // initialization. The stored locale becomes "default".
        add(NearPayInitialize{config_.authType, config_.authValue, config_.environment, QStringLiteral("default")});
        co_return;
    }
    if (auto* e = std::get_if<NearPayProcessTender>(&event)) co_return co_await processTender(std::move(*e), emit);
    if (auto* e = std::get_if<NearPayRetryTender>(&event)) co_return co_await retryTender(std::move(*e), emit);
    if (auto* e = std::get_if<NearPayReverseTender>(&event)) co_return co_await reverseTender(std::move(*e), emit);
    if (auto* e = std::get_if<NearPayReconcile>(&event)) co_return co_await reconcile(std::move(*e), emit);
    if (std::holds_alternative<NearPayDismiss>(event)) {
        co_await service_->dismiss();
        emit(NearPayUninitialized{});
    }
}

// Opens the terminal once, then tries the setup up to three times. It ends in NearPayReady or
// NearPayInitFailed.
QCoro::Task<> NearPayBloc::initialize(NearPayInitialize event, Emitter emit) {
    emit(NearPayInitializing{});
    locale_ = event.locale;
    const auto opened = co_await within(
        clock_, 15s, service_->initialize(config_.authType, config_.authValue, config_.environment, locale_));
    if (opened.timedOut) {
        emit(NearPayInitFailed{QStringLiteral("Terminal initialization timed out. Please retry.")});
        co_return;
    }
    if (opened.error) {
        reportError(QStringLiteral("NearPay initialize failed: ") + exceptionText(opened.error));
        emit(NearPayInitFailed{kConnectFailed});
        co_return;
    }
    if (!opened.value.value_or(false)) {
        emit(NearPayInitFailed{kConnectFailed});
        co_return;
    }
    // The limit grows with each attempt. With the two-second pauses between attempts, setup takes
    // at most 15 + 2 + 20 + 2 + 30 = 69 seconds, after up to 15 for opening.
    constexpr std::chrono::milliseconds limits[] = {15s, 20s, 30s};
    bool ready = false;
    for (std::size_t attempt = 0; attempt < std::size(limits) && !ready; ++attempt) {
        const auto set = co_await within(clock_, limits[attempt], service_->setup());
        // An exception ends the attempts at once, whereas a timeout or a plain false leads to the
        // next one.
        if (set.error) {
            reportError(QStringLiteral("NearPay setup failed: ") + exceptionText(set.error));
            emit(NearPayInitFailed{kConnectFailed});
            co_return;
        }
        ready = !set.timedOut && set.value.value_or(false);
        // No pause after the last attempt, where nothing is left to wait for.
        if (!ready && attempt + 1 < std::size(limits)) co_await clock_.sleep(2s);
    }
    if (ready) emit(NearPayReady{});
    else emit(NearPayInitFailed{QStringLiteral("NFC setup failed — card reader not available. Check network and retry.")});
}

QCoro::Task<> NearPayBloc::processTender(NearPayProcessTender event, Emitter emit) {
    if (!service_->isInitialized()) {
        emit(NearPayInitFailed{QStringLiteral("Terminal not initialized. Please initialize first.")});
        co_return;
    }
    emit(NearPayProcessing{event.tenderId});
    NearPayPurchase result;
    try {
        result = co_await service_->purchase(event.tenderId, event.amount);
    } catch (const std::exception& e) {
        // An exception becomes a purchase that is not approved, so it takes the same failure path
        // as a decline and its text reaches the state.
        result = NearPayPurchase{false, QString::fromUtf8(e.what()), {}, {}, {}, {}};
    }
    if (!result.approved) {
        emit(NearPayPurchaseFailed{event.tenderId, result.message.isEmpty() ? QStringLiteral("Payment declined")
                                                                             : result.message,
                                   true});
        co_return;
    }
    // The orders bloc is given the approval before the state is emitted, so the update is already
    // queued when listeners react.
    sendStatus(event.tenderId, TenderStatus::approved, result.transactionUuid, result.approvalCode, result.cardScheme,
               result.receiptData);
    emit(NearPayPurchaseApproved{event.tenderId, result.transactionUuid});
}

// Sets the tender back to idle, reopens the terminal and looks for a payment that already went
// through before charging again. Setup gets a single attempt here, unlike in initialize.
QCoro::Task<> NearPayBloc::retryTender(NearPayRetryTender event, Emitter emit) {
    sendStatus(event.tenderId, TenderStatus::idle);
    emit(NearPayInitializing{});
    co_await clock_.sleep(1s);
    const auto opened = co_await within(
        clock_, 15s, service_->initialize(config_.authType, config_.authValue, config_.environment, locale_));
    if (opened.timedOut) {
        emit(NearPayInitFailed{QStringLiteral("Terminal re-initialization timed out. Please retry.")});
        co_return;
    }
    if (opened.error) reportError(QStringLiteral("NearPay initialize failed: ") + exceptionText(opened.error));
    if (opened.error || !opened.value.value_or(false)) {
        emit(NearPayInitFailed{kReconnectFailed});
        co_return;
    }
    const auto set = co_await within(clock_, 15s, service_->setup());
    if (set.timedOut) {
        emit(NearPayInitFailed{QStringLiteral("NFC setup timed out. Please retry.")});
        co_return;
    }
    if (set.error) reportError(QStringLiteral("NearPay setup failed: ") + exceptionText(set.error));
    if (set.error || !set.value.value_or(false)) {
        emit(NearPayInitFailed{QStringLiteral("NFC setup failed after re-initialization. Please retry.")});
        co_return;
    }
    // The outer optional tells whether the search returned in time, the inner one whether it found
    // a payment. Reference and amount must both match; the tender is then approved from the found
    // payment with no second purchase.
    const auto ghost = co_await within(clock_, 10s, service_->findGhostTransaction(event.tenderId, event.amount));
    if (ghost.value && *ghost.value && (*ghost.value)->reference == event.tenderId &&
        (*ghost.value)->amount == event.amount) {
        const NearPayResult& found = **ghost.value;
        sendStatus(event.tenderId, TenderStatus::approved, found.transactionUuid, found.approvalCode,
                   found.cardScheme, found.receiptData);
        emit(NearPayPurchaseApproved{event.tenderId, found.transactionUuid});
        co_return;
    }
    // Goes back through the event queue, so the new purchase repeats processTender's check that
    // the terminal is initialized.
    add(NearPayProcessTender{event.tenderId, event.amount});
}

// Opens the terminal if needed. Timeouts and errors are neither emitted nor reported here, so
// callers must check isInitialized afterwards.
QCoro::Task<> NearPayBloc::bringUp() {
    if (service_->isInitialized()) co_return;
    const auto opened = co_await within(
        clock_, 15s, service_->initialize(config_.authType, config_.authValue, config_.environment, locale_));
    if (opened.value.value_or(false)) co_await within(clock_, 15s, service_->setup());
}

QCoro::Task<> NearPayBloc::reverseTender(NearPayReverseTender event, Emitter emit) {
    // Checked before the terminal is touched, since the reversal identifies the payment by this
    // UUID alone.
    if (!event.transactionUuid || event.transactionUuid->isEmpty()) {
        emit(NearPayReversalFailed{event.tenderId, QStringLiteral("No transaction UUID — cannot reverse.")});
        co_return;
    }
    co_await bringUp();
    if (!service_->isInitialized()) {
        emit(NearPayReversalFailed{event.tenderId, QStringLiteral("Terminal not initialized. Cannot reverse payment.")});
        co_return;
    }
    QString failure;
    try {
        // The service answers with a text: empty means the reversal succeeded, anything else is
        // the reason it failed.
        failure = co_await service_->reverse(*event.transactionUuid);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure.isEmpty()) emit(NearPayReversalSucceeded{event.tenderId});
    else emit(NearPayReversalFailed{event.tenderId, failure});
}

QCoro::Task<> NearPayBloc::reconcile(NearPayReconcile event, Emitter emit) {
    emit(NearPayReconciling{});
    // Follows the same steps as reverseTender: bring the terminal up, check it, then read an empty
    // answer as success.
    co_await bringUp();
    if (!service_->isInitialized()) {
        emit(NearPayReconcileFailed{QStringLiteral("Terminal not initialized. Cannot reconcile.")});
        co_return;
    }
    QString failure;
    try {
        failure = co_await service_->reconcile(event.adminPin);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure.isEmpty()) emit(NearPayReconciled{});
    else emit(NearPayReconcileFailed{failure});
}

void NearPayBloc::sendStatus(const QString& tenderId, TenderStatus status, std::optional<QString> transactionUuid,
                             std::optional<QString> approvalCode, std::optional<QString> cardScheme,
                             std::optional<QString> receiptData) {
    // Without an orders bloc the update is skipped, and the caller still emits its own states.
    if (!orders_) return;
    // Both approval paths, a fresh purchase and a found payment, pass here, so the receipt is
    // masked before it is queued for the orders bloc. Sending the receipt by another route would
    // bypass this.
    if (receiptData) receiptData = maskCardNumbers(*receiptData);
    orders_->add(PosOrdersUpdateTenderStatus{tenderId, status, std::move(transactionUuid), std::move(approvalCode),
                                             std::move(cardScheme), std::move(receiptData)});
}
