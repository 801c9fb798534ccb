// The customers state holder's search over 20,000 local customers joined with a 200-customer
// server answer, from the event to the merged list.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "core/helpers/clock.h"
#include "features/point_of_sale/view/pos_customers_bloc.h"

namespace {

// Times searches through the customers state holder with the network wait taken out. The helper
// builds numbered customers, the repository hands them over at once, and the benchmark starts the
// bloc one time before the clock runs. Each round then sends a query, pumps the Qt event loop
// until its list is loaded, and clears the search untimed.
std::vector<PosCustomerEntity> customers(int count, qint64 firstId, const char* prefix) {
    std::vector<PosCustomerEntity> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        out.push_back(PosCustomerEntity{firstId + i, QStringLiteral("%1 Customer %2").arg(QLatin1StringView(prefix)).arg(i),
                                        QStringLiteral("05%1").arg(i, 8, 10, QLatin1Char('0')),
                                        QStringLiteral("c%1@shop.sa").arg(i)});
    return out;
}

// The server answers at once.
class InstantRepository final : public PosCustomerRepository {
public:
    // Calls back before it returns and hands out an empty subscription, so the bloc gets this one
    // list and no later update.
    db::WatchSubscription watchCustomers(QObject*, OnCustomers onValue, OnError) override {
        onValue(local);
        return {};
    }
    QCoro::Task<Result<std::vector<PosCustomerEntity>>> searchCustomersRemote(QString) override { co_return server; }
    QCoro::Task<Result<PosCustomerEntity>> createCustomer(QString, QString, QString, std::optional<QString>) override {
        co_return PosCustomerEntity{};
    }
    std::vector<PosCustomerEntity> local = customers(20'000, 1, "Local");
    // Same prefix and first id as the local list, so these rows equal local customers 1 to 200 and
    // the merge meets a known id in each.
    std::vector<PosCustomerEntity> server = customers(200, 1, "Local");
};

void BM_CustomersSearched(benchmark::State& state) {
    auto repository = std::make_shared<InstantRepository>();
    PosCustomersBloc bloc(std::make_shared<PosCustomerUseCase>(repository), Clock::system());
    bloc.add(PosCustomersStarted{});
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    std::size_t shown = 0;
    int round = 0;
    for (auto _ : state) {
        // Queries that match about a tenth of the list, so each search emits a new list.
        const QString query = QStringLiteral("customer %1").arg(1 + round++ % 9);
        bloc.add(PosCustomersSearched{query});
        // The state alone could still be the loaded list from before this search, so the query has
        // to match as well.
        while (bloc.currentQuery() != query || !bloc.state().is<PosCustomersLoaded>())
            QCoreApplication::processEvents();
        shown = bloc.state().customers().size();
        state.PauseTiming();
        bloc.add(PosCustomersSearchCleared{});
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_CustomersSearched)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
