// The driver operations of the delivery state holder: each sent once, its outcome in `action`, the
// changed order merged (or the list reloaded), a flash and, for closing steps, the dashboard.
#include "core/networking/rest_exceptions.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"

namespace delivery {

namespace {

// The listed copy of an order (or a sub-order) is closed already.
bool listedComplete(const OrdersDeliveryState& state, std::optional<qint64> orderId, std::optional<qint64> subOrderId) {
    // Both buckets are searched, since a closed order may sit in either. An id passed as nullopt
    // matches nothing, and order and sub-order ids are compared apart: a complete order 7 does not
    // close sub-order 7.
    for (const QList<BaseOrder>* list : {&state.ordersWithAction, &state.ordersWithoutAction})
        for (const BaseOrder& row : *list) {
            if (const auto* order = std::get_if<Order>(&row)) {
                if (orderId && order->id == *orderId && order->wireStatus() == OrderStatus::complete) return true;
                continue;
            }
            if (!subOrderId) continue;
            for (const SubOrder& sub : std::get<SubGroup>(row).subOrders)
                if (sub.id == *subOrderId && sub.wireStatus() == OrderStatus::complete) return true;
        }
    return false;
}

// The server may have acted on a request whose answer was lost or unreadable.
bool mayHaveActed(const Failure& failure) {
    // A null pointer passes through dynamic_cast as null, so a failure without an exception counts
    // as not acted upon.
    const FailureCause* cause = failure.exception.get();
    return dynamic_cast<const ServerException*>(cause) || dynamic_cast<const WrongResponseTypeException*>(cause);
}

}  // namespace

// Asked before the use case is called, so a repeat sends no request: the key catches an operation
// still running, the listed status one that has already ended.
bool OrdersDeliveryBloc::ignored(const QString& key, std::optional<qint64> orderId,
                                 std::optional<qint64> subOrderId) const {
    return runningOps_.contains(key) || listedComplete(state(), orderId, subOrderId);
}

// A failure brings its own message and the JSON is then not read. Otherwise the text in the
// current language is taken, then the English one. Blank text from either way ends in a fixed
// phrase, so a flash is not empty.
void OrdersDeliveryBloc::flash(bool isError, const QJsonObject& messages, const Failure* failure) {
    if (!feedback_) return;
    const bool arabic = feedback_->isArabic();
    QString text;
    if (failure) {
        text = failure->message(arabic).trimmed();
    } else {
        const QJsonValue own = messages.value(arabic ? QLatin1String("ar") : QLatin1String("en"));
        text = (own.isString() ? own : messages.value(QLatin1String("en"))).toString().trimmed();
    }
    if (text.isEmpty()) {
        if (isError) text = arabic ? QStringLiteral("حدث خطأ ما !") : QStringLiteral("Something went wrong!");
        else text = arabic ? QStringLiteral("تم") : QStringLiteral("Done");
    }
    feedback_->flash(isError, text);
}

// Waits for a request the caller has prepared and publishes its outcome. Returns true only on
// success with the bloc alive and the session unchanged. An empty key leaves the operation
// untracked, so repeats are not held back; `closing` marks steps after which a doubtful failure
// reloads the lists.
QCoro::Task<bool> OrdersDeliveryBloc::runOp(Emitter emit, QCoro::Task<Result<OrderActionResult>> call, QString key,
                                        std::optional<QString> previousStatus, bool returnToDashboard,
                                        bool triggerOnDashboard, bool closing) {
    const quint64 epoch = epoch_;
    // Inserted before the wait, so that a second event for the same order finds it in ignored().
    if (!key.isEmpty()) runningOps_.insert(key);
    ++opsRunning_;
    OrdersDeliveryState loading = state();
    loading.action = OperationFlow::loading();
    emit(std::move(loading));
    QPointer<OrdersDeliveryBloc> self(this);
    Result<OrderActionResult> result = co_await std::move(call);
    if (!self) co_return false;
    // Count and key are released before the epoch check because a session reset does not clear
    // them. Returning earlier would block that order for good and keep onInitialize showing
    // progress.
    --opsRunning_;
    if (!key.isEmpty()) runningOps_.remove(key);
    if (epoch != epoch_) co_return false;
    if (!result) {
        OrdersDeliveryState next = state();
        next.action = OperationFlow::failure(result.error(), triggerOnDashboard);
        emit(std::move(next));
        flash(true, {}, &result.error());
        // The order shows its real status before a retry.
        if (closing && mayHaveActed(result.error())) add(DeliveryListActiveOrders{});
        co_return false;
    }
    OrderActionResult& outcome = *result;
    OrdersDeliveryState next = state();
    next.action = OperationFlow::loaded(outcome.resp, outcome.updatedOrder, triggerOnDashboard);
    emit(std::move(next));
    // With the changed order in hand only that row is merged, in the bucket deriveWithAction
    // gives; without it the lists have to be read again.
    if (!outcome.updatedOrder) add(DeliveryListActiveOrders{});
    else
        add(DeliveryApplyOrderChange{*outcome.updatedOrder, OrderChangeType::updated, previousStatus,
                                     deriveWithAction(*outcome.updatedOrder)});
    if (returnToDashboard && feedback_) feedback_->returnToDashboard();
    flash(false, outcome.resp.message, nullptr);
    co_return true;
}

QCoro::Task<> OrdersDeliveryBloc::onCompleteOrder(DeliveryCompleteOrder event, Emitter emit) {
    // DeliveryDeliveryIssue builds the same kind of key, so for order 15 both use "order:15" and
    // completing and reporting an issue exclude each other.
    const QString key = QStringLiteral("order:%1").arg(event.params.orderId);
    if (ignored(key, event.params.orderId, std::nullopt)) co_return;
    const std::optional<QString> stored = state().customerOtp;
    // A code stored by DeliverySendOtp takes precedence over the one in the event.
    CompleteOrderParams params = event.params.copyWith(stored ? stored : std::optional<QString>(event.params.otp));
    auto call = (*useCases_.completeOrder)(std::move(params));
    const quint64 epoch = epoch_;
    QPointer<OrdersDeliveryBloc> self(this);
    const bool completed = co_await runOp(emit, std::move(call), key, event.previousStatus, true, false, true);
    if (!completed || !self || epoch != epoch_ || emit.isDone()) co_return;
    // The code served this completion only; after a failure it stays for the driver's retry.
    OrdersDeliveryState next = state();
    next.customerOtp.reset();
    emit(std::move(next));
}

// Does not go through runOp: there is no key, no count in opsRunning_, no flash and no reload. The
// outcome shows in `action` alone.
QCoro::Task<> OrdersDeliveryBloc::onResendCustomerOtp(DeliveryResendCustomerOtp event, Emitter emit) {
    const quint64 epoch = epoch_;
    OrdersDeliveryState loading = state();
    loading.action = OperationFlow::loading();
    emit(std::move(loading));
    QPointer<OrdersDeliveryBloc> self(this);
    const auto useCase = useCases_.resendCustomerOtp;
    Result<DriverActionResponse> result = co_await (*useCase)(event.orderId);
    if (!self || epoch != epoch_) co_return;
    OrdersDeliveryState next = state();
    next.action = result ? OperationFlow::loaded(*result, std::nullopt, false) : OperationFlow::failure(result.error(), false);
    emit(std::move(next));
}

}  // namespace delivery
