/*
 * Turns an order and its items into the texts of the financial summary, taking all four figures
 * from one source, either the items or the order, and then wording the tax label.
 */
#include "features/orders_management/view/widgets/detail/order_pricing_summary.h"

#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/display/missing_value.h"

#include <QLocale>
#include <cmath>

namespace {
QString orDash(const std::optional<QString>& text) { return text ? *text : missing_value::text(); }
}  // namespace

std::optional<QString> OrderPricingSummary::percentText(double percent) {
    if (!std::isfinite(percent)) return std::nullopt;
    // The bound keeps the cast well inside qint64: 15.0 gives "15" here, while 12.5 and 1e15 go on
    // to the shortest general form.
    if (percent == std::floor(percent) && std::abs(percent) < 1e15) return QString::number(qint64(percent));
    return QString::number(percent, 'g', QLocale::FloatingPointShortest);
}

OrderPricingSummary OrderPricingSummary::of(bool arabic, const MainOrderDetails& details, const QList<OrderItemEntity>& items) {
    const OrderItemsPricingX pricing(items);
    OrderPricingSummary out;
    if (pricing.hasLinePricing()) {
        out.subTotal = pricing.subTotalSum().text();
        out.discount = pricing.discountSum().text();
        out.tax = pricing.taxSum().text();
        out.total = pricing.totalInclTaxSum().text();
    } else {
        out.subTotal = orDash(details.subTotal);
        out.discount = orDash(details.discount);
        out.tax = orDash(details.tax);
        out.total = details.totalPrice;
    }
    const QString word = arabic ? QStringLiteral("الضريبة") : QStringLiteral("Tax");
    // Read from the items in both cases, so the label can carry a rate even when the figures are
    // the order's own texts: 15.0 becomes "15", then "15%", then "Tax (15%)".
    const std::optional<double> percent = pricing.taxPercent();
    const std::optional<QString> text = percent ? percentText(*percent) : std::nullopt;
    // In Arabic the percentage is a left-to-right run ("(15%)", never "(%15)").
    const QString share = text ? *text + u'%' : QString();
    out.taxLabel = text ? QStringLiteral("%1 (%2)").arg(word, arabic ? bidi::ltr(share) : share) : word;
    return out;
}
