// The orders page's wide shell: swapping shells across 920 and switching status tabs over
// 1,000 loaded orders, on a real state holder over a repository that answers at once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>

#include "core/helpers/clock.h"
#include "features/orders_management/data/services/orders_realtime_service.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/utils/order_flag_ticker.h"
#include "features/orders_management/view/widgets/list/orders_list_model.h"
#include "features/orders_management/view/widgets/list/orders_list_pane.h"
#include "features/orders_management/view/widgets/shell/orders_v2_shell.h"

namespace {

// Every page holds the same 1,000 orders of the statuses asked for, created over a day.
class InstantOrders final : public OrdersRepository {
public:
    // Orders alternate between processing and pending and lie 80 seconds apart. The last, at i =
    // 999, falls 79,920 seconds after midnight, at 22:12 on the same day.
    InstantOrders() {
        const QDateTime start(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < 1000; ++i) {
            auto order = std::make_shared<OrderEntity>();
            order->id = i + 1;
            order->status = i % 2 ? QStringLiteral("pending") : QStringLiteral("processing");
            order->createdAt = start.addSecs(i * 80);
            order->updatedAt = order->createdAt;
            MainOrderDetails details;
            details.totalPrice = QStringLiteral("120.50");
            order->details = details;
            orders_.append(order);
        }
    }
    // The parameters are not read, so whichever tab asks gets the same 1,000 orders. Nothing is
    // awaited either, so the answer is ready when the call returns.
    QCoro::Task<Result<OrderResponseEntity>> fetchOrders(FetchOrdersParams) override {
        OrderResponseEntity page;
        page.orders = orders_;
        page.pagination = OrderPaginationEntity::of(QStringLiteral("next"), std::nullopt, std::nullopt, std::nullopt, 5000, 0);
        co_return page;
    }
    // ShellWorld wires up the fetching of orders alone. This override and those after it complete
    // the interface and answer with a failure.
    QCoro::Task<Result<OrderDetailEntity>> fetchOrderDetail(int, QString) override { co_return std::unexpected(failure()); }
    QCoro::Task<Result<Paginated<DriverEntity>>> fetchDrivers(PageRequest) override { co_return std::unexpected(failure()); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> completeOrder(CompleteOrderParams) override { co_return std::unexpected(failure()); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> resendOtp(int) override { co_return std::unexpected(failure()); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> confirmAvailability(ConfirmAvailabilityParams) override {
        co_return std::unexpected(failure());
    }
    QCoro::Task<Result<OrderUpdateResponseEntity>> createSubOrders(CreateSubOrdersParams) override { co_return std::unexpected(failure()); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> assignSubOrderDriver(AssignDriverParams) override {
        co_return std::unexpected(failure());
    }
    QCoro::Task<Result<OrderUpdateResponseEntity>> setOrderReady(int) override { co_return std::unexpected(failure()); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> setSubOrderReady(int) override { co_return std::unexpected(failure()); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> returnOrder(int) override { co_return std::unexpected(failure()); }

private:
    static Failure failure() { return Failure::of(QStringLiteral("unused"), QStringLiteral("unused")); }
    // Filled once in the constructor and then left alone, so the pages share its storage through
    // QList's copy-on-write.
    QList<OrderPtr> orders_;
};

// A shown shell over a state holder whose "all" and "pending" tabs hold 1,000 orders each.
struct ShellWorld {
    // The order matters: the state holder first, then its tabs, then the shell that reads them.
    ShellWorld() : ticker(clock) {
        auto repository = std::make_shared<InstantOrders>();
        OrdersBloc::UseCases cases;
        cases.fetchOrders = std::make_shared<FetchOrdersUseCase>(repository);
        bloc = std::make_unique<OrdersBloc>(cases, std::make_shared<OrdersRealtimeService>(clock), OrdersBloc::SeedFetchers{});
        // "all" comes last and so stays the active tab, which makes the tab benchmark's first
        // switch, to "pending", a real change.
        for (const QString& tab : {QStringLiteral("pending"), QStringLiteral("all")}) {
            bloc->add(SelectTab{tab});
            settle([&] { return bloc->state().scope().currentList().isLoaded(); });
        }
        OrdersShellDeps deps;
        deps.bloc = bloc.get();
        deps.detail.actions.bloc = bloc.get();
        deps.detail.actions.clock = &clock;
        deps.detail.ticker = &ticker;
        window.resize(1400, 900);
        shell = new OrdersV2Shell(deps, &window);
        // The window has no layout, so the shell does not follow its size and is resized by hand,
        // here and in swapInto.
        shell->resize(1400, 900);
        window.show();
        // The pane can be found once the wide shell has been built.
        settle([&] { return pane() != nullptr; });
    }
    // Closes the state holder while the shell and the other members still exist.
    ~ShellWorld() { bloc->close(); }
    // Checks before each event turn, so a condition that already holds costs none. It stops after
    // 10,000 turns whether or not the condition came true, and does not tell the caller which.
    static void settle(const std::function<bool()>& done) {
        for (int i = 0; i < 10000 && !done(); ++i) QCoreApplication::processEvents();
    }
    // Looked up by object name at each call, since the shell may have swapped; null when no such
    // pane exists.
    OrdersListPane* pane() const { return window.findChild<OrdersListPane*>(QStringLiteral("ordersListPane")); }

    // 23:00 is later than the newest order, made at 22:12, so no order lies in the future.
    ManualClock clock{QDateTime(QDate(2026, 3, 1), QTime(23, 0), Qt::UTC)};
    OrderFlagTicker ticker;
    std::unique_ptr<OrdersBloc> bloc;
    // Declared after the clock, the ticker and the state holder, and so destroyed before them,
    // taking the shell with it while what it points to is still alive.
    QWidget window;
    OrdersV2Shell* shell = nullptr;
};

// One swap into the given shell, the way back untimed.
void swapInto(benchmark::State& bench, bool wide) {
    ShellWorld world;
    // 1400 and 900 lie on either side of the 920 limit. Events are run after the resize so that
    // whatever the swap posts is part of its time.
    const auto resize = [&](bool toWide) {
        world.window.resize(toWide ? 1400 : 900, 900);
        world.shell->resize(world.window.size());
        QCoreApplication::processEvents();
        // Reports an error instead of a time for a resize that swapped nothing.
        if (world.shell->isWide() != toWide) bench.SkipWithError("the shell did not swap");
    };
    for (auto _ : bench) {
        bench.PauseTiming();
        // Goes to the opposite side first, so that the timed resize crosses the limit. For the
        // mobile case the first of these changes nothing, as the world starts wide.
        resize(!wide);
        bench.ResumeTiming();
        resize(wide);
    }
    bench.counters["swaps"] = world.shell->swaps();
}

void BM_ShellSwapToWide(benchmark::State& bench) { swapInto(bench, true); }
BENCHMARK(BM_ShellSwapToWide)->Unit(benchmark::kMillisecond);

void BM_ShellSwapToMobile(benchmark::State& bench) { swapInto(bench, false); }
BENCHMARK(BM_ShellSwapToMobile)->Unit(benchmark::kMillisecond);

void BM_TabSwitchOverAThousandLoadedOrders(benchmark::State& bench) {
    ShellWorld world;
    bool pending = false;
    for (auto _ : bench) {
        pending = !pending;
        const QString tab = pending ? QStringLiteral("pending") : QStringLiteral("all");
        world.bloc->add(SelectTab{tab});
        // Both lists were asked for in the setup, so the wait is for the active tab alone.
        ShellWorld::settle([&] { return world.bloc->state().scope().activeTab == tab; });
        // One more turn, to count work the switch has posted.
        QCoreApplication::processEvents();
    }
    // Gives 0 when the wide pane is not there.
    bench.counters["rows"] = world.pane() ? world.pane()->list()->ordersModel()->rowCount() : 0;
}
BENCHMARK(BM_TabSwitchOverAThousandLoadedOrders)->Unit(benchmark::kMillisecond);

}  // namespace
