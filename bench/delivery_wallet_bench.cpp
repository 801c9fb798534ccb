// The wallet history: a further page of 20 rows appended to a shown list of 2,000 (its rows'
// texts made, the view laid out and repainted).
#include <QApplication>
#include <benchmark/benchmark.h>

#include "features/orders_delivery/view/widgets/wallet/wallet_transaction_list.h"

namespace {

using namespace delivery;

// Measures the wallet list growing by one page, from the new rows to the finished repaint.
// history() derives every field from the row's index alone, so history(2020) starts with the same
// 2,000 rows as history(2000) and adds 20 at the end. The benchmark depends on that shared start.
QList<Transaction> history(int count) {
    QList<Transaction> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Every third row is a debit without an order reference: row 0 is a debit of 10.50, row 1
        // a credit of 11.50 for ORD-1001.
        const bool credit = i % 3 != 0;
        rows.append(Transaction{QStringLiteral("Store %1").arg(i % 7), credit ? QStringLiteral("credit") : QStringLiteral("debit"),
                                i + 1, i % 2 ? QStringLiteral("card") : QStringLiteral("cash"),
                                credit ? std::optional<QString>(QStringLiteral("ORD-%1").arg(1000 + i)) : std::nullopt,
                                QDateTime(QDate(2026, 1, 1).addDays(i % 300), QTime(10, 30)),
                                QStringLiteral("%1.50").arg(10 + i % 90)});
    }
    return rows;
}

void BM_AppendAWalletPageTo2000Rows(benchmark::State& bench) {
    const QList<Transaction> before = history(2000);
    const QList<Transaction> after = history(2020);
    WalletTransactionList list;
    list.resize(700, 800);
    list.show();
    QApplication::processEvents();
    for (auto _ : bench) {
        bench.PauseTiming();
        // Goes back to 2,000 rows off the clock, and handles the pending events there too, so that
        // they do not fall into the timed append.
        list.setTransactions(before, true);
        list.doItemsLayout();
        QApplication::processEvents();
        bench.ResumeTiming();
        list.setTransactions(after, true);
        list.doItemsLayout();
        list.viewport()->repaint();
    }
    if (list.rows()->transactionCount() != 2020) bench.SkipWithError("the page was not appended");
}
BENCHMARK(BM_AppendAWalletPageTo2000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
