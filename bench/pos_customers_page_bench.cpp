// The customers page drawing a new list of 20,000 customers: the model reset, the list's layout
// and one paint of the visible cards.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>

#include "core/helpers/clock.h"
#include "features/point_of_sale/view/pages/customers_page.h"
#include "features/point_of_sale/view/widgets/customer_card.h"

namespace {

void BM_CustomersPageRender(benchmark::State& state) {
    std::vector<PosCustomerEntity> customers;
    for (int i = 0; i < 20'000; ++i)
        customers.push_back(PosCustomerEntity{i + 1, QStringLiteral("Customer %1").arg(i),
                                              QStringLiteral("05%1").arg(i, 8, 10, QLatin1Char('0')),
                                              QStringLiteral("c%1@shop.sa").arg(i)});
    CustomersPage page(nullptr, std::nullopt, {}, Clock::system());
    page.resize(1000, 720);
    page.show();
    QApplication::processEvents();
    auto* list = page.findChild<QListView*>(QStringLiteral("customersList"));
    int round = 0;
    for (auto _ : state) {
        customers[std::size_t(round++ % 20'000)].fullName += u'.';  // a new list each time
        page.model()->setCustomers(customers);
        list->viewport()->repaint();
        QApplication::processEvents();
    }
    state.counters["rows"] = double(page.model()->rowCount());
}
BENCHMARK(BM_CustomersPageRender)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
