/*
 * Runs a real orders bloc over repositories held in memory, with the test deciding when each
 * orders request is answered and with what. A repository call records its parameters in a queue
 * and suspends; the test finds it there by index, answers it, and the suspended coroutine resumes
 * with that result. Sending an event or an answer also drains the posted events, so the state can
 * be read straight afterwards. Configuration and seed options are answered at once and never wait.
 */
#pragma once

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <deque>
#include <memory>

#include "features/orders_management/data/services/orders_realtime_service.h"
#include "features/orders_management/domain/repositories/orders_config_repository.h"
#include "features/orders_management/domain/repositories/orders_repository.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/state/orders_fixtures.h"
#include "core/helpers/clock.h"
#include "support/await.h"
#include "support/posted_events.h"

// An orders server that answers each request when the test says so, in any order.
namespace orders_fixtures {

// One request in flight, shared by the suspended coroutine and the test. The promise carries only
// the signal that an answer exists; the answer itself lies in result.
template <class T, class P>
struct Pending {
    P params;
    QPromise<void> promise;
    std::optional<Result<T>> result;

    // Started at once, so that a future taken from it counts as running and finishes only with the
    // answer.
    Pending() { promise.start(); }
    // The result is stored before the promise finishes, because the waiting coroutine reads it as
    // soon as it resumes. A second answer is ignored and the first one stands.
    void answer(Result<T> value) {
        if (result) return;
        result = std::move(value);
        promise.finish();
    }
    void fail(const QString& text = QStringLiteral("boom")) { answer(std::unexpected(Failure::of(text, text))); }
    bool answered() const { return result.has_value(); }
};

// Takes the shared pointer by value, so the request stays alive in the coroutine's frame while it
// is suspended.
template <class T, class P>
QCoro::Task<Result<T>> waitFor(std::shared_ptr<Pending<T, P>> call) {
    // A request answered before anyone waits for it returns without suspending.
    if (!call->result) {
        QFuture<void> future = call->promise.future();
        co_await future;
    }
    // Hands out a copy, which leaves the answer in place for answered() and for the test.
    co_return *call->result;
}

using FetchCall = Pending<OrderResponseEntity, FetchOrdersParams>;
using DetailCall = Pending<OrderDetailEntity, OrderDetailParams>;
using UpdateCall = Pending<OrderUpdateResponseEntity, QString>;
using DriversCall = Pending<Paginated<DriverEntity>, PageRequest>;

// Requests are kept in the order they were made and are never removed, so index 1 is the second
// request even after the first was answered. All calls that change an order share the updates
// queue and are told apart by a short text such as "ready 5".
class FakeOrdersRepository final : public OrdersRepository {
public:
    std::deque<std::shared_ptr<FetchCall>> fetches;
    std::deque<std::shared_ptr<DetailCall>> details;
    std::deque<std::shared_ptr<UpdateCall>> updates;
    std::deque<std::shared_ptr<DriversCall>> drivers;

    QCoro::Task<Result<OrderResponseEntity>> fetchOrders(FetchOrdersParams params) override {
        co_return co_await waitFor(push(fetches, std::move(params)));
    }
    QCoro::Task<Result<OrderDetailEntity>> fetchOrderDetail(int orderId, QString orderType) override {
        // The two arguments are packed into one value, so that a test can read them back as the
        // params of the call.
        co_return co_await waitFor(push(details, OrderDetailParams{orderId, orderType}));
    }
    QCoro::Task<Result<Paginated<DriverEntity>>> fetchDrivers(PageRequest request) override {
        co_return co_await waitFor(push(drivers, std::move(request)));
    }
    QCoro::Task<Result<OrderUpdateResponseEntity>> completeOrder(CompleteOrderParams params) override {
        co_return co_await update(QStringLiteral("complete %1").arg(params.orderId));
    }
    QCoro::Task<Result<OrderUpdateResponseEntity>> resendOtp(int orderId) override {
        co_return co_await update(QStringLiteral("resend %1").arg(orderId));
    }
    QCoro::Task<Result<OrderUpdateResponseEntity>> confirmAvailability(ConfirmAvailabilityParams params) override {
        co_return co_await update(QStringLiteral("availability %1").arg(params.orderId));
    }
    QCoro::Task<Result<OrderUpdateResponseEntity>> createSubOrders(CreateSubOrdersParams params) override {
        co_return co_await update(QStringLiteral("split %1").arg(params.orderId));
    }
    QCoro::Task<Result<OrderUpdateResponseEntity>> assignSubOrderDriver(AssignDriverParams params) override {
        // The sub-order's id travels in the request body and not in a field of its own; a body
        // without it would be recorded as "assign 0".
        co_return co_await update(QStringLiteral("assign %1").arg(params.body.value(QStringLiteral("sub_order_id")).toInt()));
    }
    QCoro::Task<Result<OrderUpdateResponseEntity>> setOrderReady(int orderId) override {
        co_return co_await update(QStringLiteral("ready %1").arg(orderId));
    }
    QCoro::Task<Result<OrderUpdateResponseEntity>> setSubOrderReady(int subOrderId) override {
        // Worded apart from setOrderReady, so that "sub ready 5" and "ready 5" cannot be confused
        // when both kinds share an id.
        co_return co_await update(QStringLiteral("sub ready %1").arg(subOrderId));
    }
    QCoro::Task<Result<OrderUpdateResponseEntity>> returnOrder(int orderId) override {
        co_return co_await update(QStringLiteral("return %1").arg(orderId));
    }

private:
    // The call is queued before the caller begins to wait on it, so the test can already find it
    // while the coroutine is suspended. Queue and caller share the same object.
    template <class Call, class P>
    static std::shared_ptr<Call> push(std::deque<std::shared_ptr<Call>>& calls, P params) {
        auto call = std::make_shared<Call>();
        call->params = std::move(params);
        calls.push_back(call);
        return call;
    }
    QCoro::Task<Result<OrderUpdateResponseEntity>> update(QString what) { co_return co_await waitFor(push(updates, what)); }
};

class FakeConfigRepository final : public OrdersConfigRepository {
public:
    // While this is unset getConfig fails with "no config". Set it before the event that loads the
    // configuration, as the reply is given without waiting.
    std::optional<Result<OrderConfigEntity>> answer;
    QCoro::Task<Result<OrderConfigEntity>> getConfig() override {
        co_return answer ? *answer : Result<OrderConfigEntity>(std::unexpected(Failure::of(QStringLiteral("no config"), {})));
    }
};

inline OrderResponseEntity page(QList<OrderPtr> orders, OrderPaginationEntity pagination = meta(std::nullopt),
                                OrderStatusCounts counts = {}) {
    OrderResponseEntity response;
    response.orders = std::move(orders);
    response.pagination = std::move(pagination);
    response.orderStatusCounts = std::move(counts);
    return response;
}

// A successful reply to a change. Leaving out counts gives a reply that carries none, which is not
// the same as one with empty counts.
inline OrderUpdateResponseEntity updated(OrderPtr order, std::optional<OrderStatusCounts> counts = std::nullopt) {
    OrderUpdateResponseEntity response;
    response.message = BilingualMessage{QStringLiteral("Done"), QStringLiteral("تم")};
    response.order = std::move(order);
    response.orderStatusCounts = std::move(counts);
    return response;
}

// A state holder over the fake server.
struct OrdersWorld {
    ManualClock clock;
    std::shared_ptr<FakeOrdersRepository> repo = std::make_shared<FakeOrdersRepository>();
    std::shared_ptr<FakeConfigRepository> configRepo = std::make_shared<FakeConfigRepository>();
    std::shared_ptr<OrdersRealtimeService> realtime = std::make_shared<OrdersRealtimeService>(clock);
    std::vector<RemoteOptionsPage> seedAnswers;
    // Counts the calls of both seed fetchers together, as they are copies of one function that
    // writes to this object.
    int seedCalls = 0;
    std::unique_ptr<OrdersBloc> bloc;

    OrdersWorld() {
        // All order use cases share one fake repository, so a test sees every request in the same
        // set of queues whichever use case made it.
        OrdersBloc::UseCases cases;
        cases.getOrderConfig = std::make_shared<GetOrderConfigUseCase>(configRepo);
        cases.fetchOrders = std::make_shared<FetchOrdersUseCase>(repo);
        cases.fetchDrivers = std::make_shared<FetchDriversUseCase>(repo);
        cases.confirmAvailability = std::make_shared<ConfirmAvailabilityUseCase>(repo);
        cases.createSubOrders = std::make_shared<CreateSubOrdersUseCase>(repo);
        cases.completeOrder = std::make_shared<CompleteOrderUseCase>(repo);
        cases.resendOtp = std::make_shared<ResendOtpUseCase>(repo);
        cases.returnOrder = std::make_shared<ReturnOrderUseCase>(repo);
        cases.fetchOrderDetail = std::make_shared<FetchOrderDetailUseCase>(repo);
        cases.setOrderReady = std::make_shared<SetOrderReadyUseCase>(repo);
        cases.setSubReady = std::make_shared<SetSubReadyUseCase>(repo);
        cases.assignSubOrderDriver = std::make_shared<AssignSubOrderDriverUseCase>(repo);
        // Captures this, so the world must stay where it was built for as long as the bloc can
        // call the fetcher. It answers with a single option whatever filter, page or text is asked
        // for.
        RemoteOptionsFetcher fetcher = [this](DynamicFilterRemote, int, QString) -> QCoro::Task<Result<RemoteOptionsPage>> {
            ++seedCalls;
            co_return RemoteOptionsPage{{DynamicFilterOption{QJsonValue(1), QStringLiteral("Store"), std::nullopt, std::nullopt}}, false};
        };
        bloc = std::make_unique<OrdersBloc>(cases, realtime, OrdersBloc::SeedFetchers{fetcher, fetcher});
    }
    // Closed explicitly while the repositories and the clock still exist.
    ~OrdersWorld() { bloc->close(); }

    const OrdersState& state() const { return bloc->state(); }
    // Sends the event and runs the loop until it has been taken up.
    void send(OrdersEvent event) {
        bloc->add(std::move(event));
        settle();
    }
    // The holder and the fake repository move only by posted events and awaited futures.
    static void settle() { ASSERT_TRUE(test_support::drainPostedEvents()); }
    // The index counts requests from the start of the test, answered ones included. One that was
    // not made yet throws from at() instead of reading past the end.
    void answerFetch(std::size_t index, Result<OrderResponseEntity> result) {
        repo->fetches.at(index)->answer(std::move(result));
        settle();
    }
    void answerUpdate(std::size_t index, Result<OrderUpdateResponseEntity> result) {
        repo->updates.at(index)->answer(std::move(result));
        settle();
    }
    void answerDetail(std::size_t index, Result<OrderDetailEntity> result) {
        repo->details.at(index)->answer(std::move(result));
        settle();
    }
};

}  // namespace orders_fixtures
