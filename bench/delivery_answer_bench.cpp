// A 2,000-order answer of the driver's active orders, from the repository's result to the state
// the delivery state holder publishes: the lists, counts and cash, then the open tab's rows.
// 1.9 ms on a quiet machine (target 20 ms).
#include <QCoreApplication>
#include <QJsonArray>
#include <benchmark/benchmark.h>

#include "../tests/support/driver_payloads.h"
#include "core/helpers/clock.h"
#include "core/services/device/connectivity_monitor.h"
#include "features/orders_delivery/data/models/delivery_models.h"
#include "features/orders_delivery/data/models/to_entity_extension.h"
#include "features/orders_delivery/data/services/delivery_realtime_service.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;

// 2,000 orders (a quarter complete) and 300 groups of two sub-orders, 10 items each, decoded.
OrderResponseEntity answerOf(const Clock& clock) {
    QJsonArray withAction;
    QJsonArray withoutAction;
    for (int i = 0; i < 2000; ++i) {
        const bool complete = i % 4 == 0;
        (complete ? withoutAction : withAction)
            .append(p::order(i + 1, complete ? "complete" : i % 3 ? "on the way" : "picked up", "115.50", "Cash On Delivery", 10));
    }
    for (int g = 0; g < 300; ++g)
        withAction.append(p::group(10000 + g, {p::subOrder(20000 + 2 * g, 10000 + g, "ready for pickup", 10),
                                               p::subOrder(20001 + 2 * g, 10000 + g, "processing", 10)}));
    return toEntity(OrderResponseMapper::fromMap(p::activeOrders(withAction, withoutAction)), clock);
}

Failure unused() { return Failure::of(QStringLiteral("unused"), QStringLiteral("unused")); }

// Answers the active orders at once with the next of its answers, in turn.
class ReadyAnswers final : public DriverOrdersRepository {
public:
    explicit ReadyAnswers(QList<OrderResponseEntity> answers) : answers_(std::move(answers)) {}
    QCoro::Task<Result<OrderResponseEntity>> activeOrders() override {
        OrderResponseEntity answer = answers_[next_++ % answers_.size()];  // the holder takes its lists over
        co_return answer;
    }
    QCoro::Task<Result<OrderActionResult>> scanOrder(QString) override { co_return std::unexpected(unused()); }
    QCoro::Task<Result<OrderActionResult>> subOrderScan(QString) override { co_return std::unexpected(unused()); }
    QCoro::Task<Result<OrderActionResult>> assignSubOrder(qint64) override { co_return std::unexpected(unused()); }
    QCoro::Task<Result<OrderActionResult>> uploadSubPOD(OrderUploadPodParams) override { co_return std::unexpected(unused()); }
    QCoro::Task<Result<OrderActionResult>> setOnTheWay(qint64) override { co_return std::unexpected(unused()); }
    QCoro::Task<Result<OrderActionResult>> completeOrder(CompleteOrderParams) override { co_return std::unexpected(unused()); }
    QCoro::Task<Result<OrderActionResult>> deliveryIssue(OrderIssueParam) override { co_return std::unexpected(unused()); }
    QCoro::Task<Result<DriverActionResponse>> resendCustomerOTP(qint64) override { co_return std::unexpected(unused()); }

private:
    QList<OrderResponseEntity> answers_;
    qsizetype next_ = 0;
};

struct AlwaysConnected final : ConnectivityMonitor {
    bool isConnected() const override { return true; }
};

struct NoFeedback final : DeliveryFeedback {
    bool isArabic() const override { return false; }
    void flash(bool, const QString&) override {}
    void returnToDashboard() override {}
};

// Runs the event loop until the holder has published `count` more states.
bool publishes(OrdersDeliveryBloc& bloc, int count) {
    int published = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&bloc, &OrdersDeliveryBloc::stateChanged, [&published] { ++published; });
    for (int pass = 0; pass < 1000 && published < count; ++pass) QCoreApplication::processEvents();
    QObject::disconnect(counting);
    return published >= count;
}

// Two decodes of the answer in turn, so that each load replaces different lists; the driver is on
// the "on the way" tab.
void BM_TwoThousandOrderAnswerToItsPublishedState(benchmark::State& bench) {
    ManualClock clock;
    auto orders = std::make_shared<ReadyAnswers>(QList<OrderResponseEntity>{answerOf(clock), answerOf(clock)});
    OrdersDeliveryBloc::UseCases useCases{
        std::make_shared<ActiveOrdersUseCase>(orders),        std::make_shared<AssignPartialOrderUseCase>(orders),
        std::make_shared<CompleteOrderUseCase>(orders),       std::make_shared<PartialOrderUploadPodUseCase>(orders),
        std::make_shared<ReportDeliveryIssueUsecase>(orders), std::make_shared<ResendCustomerOtpUsecase>(orders),
        std::make_shared<ScanOrderUseCase>(orders),           std::make_shared<ScanSubOrderUsecase>(orders),
        std::make_shared<SetOnTheWayUsecase>(orders),         nullptr,  // no wallet here
        nullptr};
    DeliveryRealtimeService realtime(clock);
    AlwaysConnected connectivity;
    OrdersDeliveryBloc bloc(std::move(useCases), realtime, connectivity, std::make_shared<NoFeedback>(), nullptr, clock);
    bloc.add(DeliveryListActiveOrders{});
    publishes(bloc, 2);  // loading, then the lists (the "all" tab's pass changes nothing)
    QCoreApplication::processEvents();
    bloc.add(DeliveryFilteredStatus{StatusEntry{{"en", "on the way"}, {"ar", "في الطريق"}, {"type", "with_action"}}, false});
    publishes(bloc, 1);

    for (auto _ : bench) {
        bloc.add(DeliveryListActiveOrders{});
        if (!publishes(bloc, 2)) {  // the lists, counts and cash, then the tab's rows
            bench.SkipWithError("the answer was not published");
            break;
        }
    }
    const auto* shown = bloc.state().activeOrders.asLoaded();
    bench.counters["rows"] = shown ? static_cast<double>(shown->list.size()) : 0;
    bloc.close();
    bench.SetLabel("target: < 20 ms");
}
BENCHMARK(BM_TwoThousandOrderAnswerToItsPublishedState)->Unit(benchmark::kMillisecond);

}  // namespace
