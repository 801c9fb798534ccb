/*
 * Turns the statistics and the wallet balance into ready figures for display. Tiles take either
 * the sum over a status list or the count of one status; wallet amounts are summed, clamped at
 * zero and compared as a percentage.
 */
#include "features/orders_delivery/view/widgets/shared/carousel_models.h"

#include <algorithm>

namespace delivery {

namespace {

qint64 sumOf(const StatusCounts& counts) {
    qint64 sum = 0;
    for (const auto& entry : counts) sum += entry.second;
    return sum;
}

qint64 countOf(const StatusCounts& counts, const QString& status) {
    // The first matching entry wins, and a status that is absent counts as 0.
    for (const auto& entry : counts)
        if (entry.first == status) return entry.second;
    return 0;
}

Money notNegative(Money amount) { return amount.isNegative() ? Money() : amount; }

}  // namespace

QList<OrdersCounts> ordersCountsOf(const Statistics& statistics) {
    return {
        {QStringLiteral("package"), {QStringLiteral("Orders"), QStringLiteral("الطلبات")},
         QString::number(sumOf(statistics.allOrders)), CountsTone::inverseSurface},
        {QStringLiteral("rosette-discount-check"), {QStringLiteral("Completed"), QStringLiteral("مكتمل")},
         QString::number(countOf(statistics.allOrdersWithoutAction, QStringLiteral("complete"))), CountsTone::teal},
        {QStringLiteral("package-off"), {QStringLiteral("Holded"), QStringLiteral("المعلقة")},
         QString::number(countOf(statistics.allOrdersWithoutAction, QStringLiteral("holded"))), CountsTone::error},
        {QStringLiteral("clock-hour-4"), {QStringLiteral("To Deliver"), QStringLiteral("للتوصيل")},
         QString::number(sumOf(statistics.allOrdersWithAction)), CountsTone::surfaceTint},
    };
}

WalletFigures WalletFigures::of(const WalletBalance& balance) {
    WalletFigures f;
    // The clamp applies to the sum, not to its parts: -5 and 8 give 3, while -8 and 5 give 0.
    f.collected = notNegative(balance.activeCollected + balance.inactiveTotal);
    f.total = notNegative(balance.activeTotal + balance.inactiveTotal);
    if (f.total.micros() > 0) {
        // The 128-bit product cannot overflow where a 64-bit one could. Both amounts are
        // non-negative here, so the division rounds down: 2 of 3 gives 66.
        const __int128 scaled = static_cast<__int128>(f.collected.micros()) * 100 / f.total.micros();
        // The percentage may exceed 100, as 3 of 2 gives 150; the cap makes sure it fits an int.
        f.percent = static_cast<int>(std::min<__int128>(scaled, 100000));
    }
    return f;
}

}  // namespace delivery
