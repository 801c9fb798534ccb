/*
 * Combines the server's session summary with the device's own session row, sales and tender totals
 * into the figures a close-session view shows, and turns typed cash counts into money. The helpers
 * give an optional for the server side and a plain amount for the device side, so fill can choose
 * figure by figure. The count and difference functions keep no state and work on whatever text or
 * amount they are given.
 */
#include "features/point_of_sale/view/close_session/close_session_figures.h"

#include <QJsonDocument>
#include <QRegularExpression>


#include "core/helpers/json_read.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace close_session_figures {

namespace {

// A summary number as money; none when it is missing or not a number.
std::optional<Money> summaryAmount(const std::optional<QJsonObject>& summary, const char* key) {
    // No summary, a missing key and a value outside Money's range all give an empty optional,
    // which is what lets the callers fall back with value_or. A summary figure of 0 is a given
    // number and is kept.
    if (!summary) return std::nullopt;
    const std::optional<double> value = json_read::toDouble(summary->value(QLatin1String(key)));
    return value ? Money::fromDouble(*value) : std::nullopt;
}

Money localAmount(std::optional<double> value) {
    return value ? Money::fromDouble(*value).value_or(Money()) : Money();
}

// The name must match exactly, case included, and the first match wins. A method without an entry
// counts as zero.
Money tenderTotal(const TenderTotals& tenders, const QString& method) {
    for (const auto& [name, total] : tenders)
        if (name == method) return localAmount(total);
    return Money();
}

}  // namespace

Cashier cashierOf(const std::optional<QString>& cashierInfo) { return PosCashier::fromInfo(cashierInfo); }

QString cashierText(const QString& name, const QString& employeeId) {
    if (!name.isEmpty() && !employeeId.isEmpty()) return name + QStringLiteral(" (") + employeeId + u')';
    if (!name.isEmpty()) return name;
    if (!employeeId.isEmpty()) return employeeId;
    return missing_value::text();
}

CloseSessionData fill(const db::PosSession& row, const std::optional<QJsonObject>& summary,
                      const std::optional<SessionSalesSummary>& local, const TenderTotals& tenders) {
    CloseSessionData data;
    data.sessionId = row.id;
    data.openedAt = row.openedAt;
    const Cashier cashier = cashierOf(row.cashierInfo);
    data.cashierName = cashier.name;
    data.cashierEmployeeId = cashier.employeeId;

    // Opening cash is money (100.50 stays 100.50); a figure the summary lacks comes from the device.
    const Money localOpening = row.openingCashAmount ? Money::fromUnits(*row.openingCashAmount) : Money();
    data.openingCashAmount = summaryAmount(summary, "opening_cash_amount").value_or(localOpening);
    data.cashPaymentsTotal =
        summaryAmount(summary, "cash_payments_total").value_or(tenderTotal(tenders, QStringLiteral("Cash")));
    data.cardPaymentsTotal =
        summaryAmount(summary, "card_payments_total").value_or(tenderTotal(tenders, QStringLiteral("Card")));
    // The count is read through the same money helper, then cut to a whole number. Without a
    // usable number the device's order count stands in, and 0 when there is no local summary
    // either.
    const std::optional<Money> count = summaryAmount(summary, "total_sales_count");
    data.totalSalesCount = count ? static_cast<qint64>(count->toDouble()) : (local ? local->orderCount : 0);
    data.grossSalesAmount = summaryAmount(summary, "gross_sales_amount")
                                .value_or(local ? localAmount(local->totalSales) : Money());
    return data;
}

// The pattern can match nothing, so there is always a result: "12.345" gives "12.34" (cut, not
// rounded), "12a5" gives "12" and "-5" gives an empty text.
QString countFieldText(const QString& input) {
    static const QRegularExpression kept(QStringLiteral("^\\d*\\.?\\d{0,2}"));
    return kept.match(input).captured(0);
}

Money countedAmount(const QString& fieldText) {
    return Money::parse(countFieldText(fieldText)).value_or(Money());
}

// Counted before rounding: 0.005 is below a cent and no difference, although it rounds to 0.01.
bool isDifference(Money difference) {
    // 10,000 micros are 0.01. Both bounds are inclusive, so exactly one cent over or short is a
    // difference.
    const Money cent = Money::fromMicros(10'000);
    return difference >= cent || difference <= Money() - cent;
}

// Asking isDifference first keeps 0.005 from showing as "+0.01". A negative amount brings its own
// sign from text(2), so just the plus is added here.
QString fmtDiff(Money difference) {
    if (!isDifference(difference)) return QStringLiteral("0.00");
    const QString text = difference.text(2);
    return difference.isNegative() ? text : u'+' + text;
}

}  // namespace close_session_figures
