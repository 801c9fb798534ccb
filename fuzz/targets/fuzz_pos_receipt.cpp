// A stored sale read back into its receipt, as the order history reprints it: the order, its lines
// and tenders as the database holds them (any text, any amount a REAL column can keep), turned
// into the point of sale's entities and then into the receipt data. The receipt either builds or
// answers a failure. Also a catalog item's stored amounts, whose quick reading must give what
// Money::fromDouble gives.
#include <fuzzer/FuzzedDataProvider.h>

#include "features/point_of_sale/data/mappers/pos_catalog_mappers.h"
#include "features/point_of_sale/data/mappers/pos_mappers.h"
#include "features/point_of_sale/view/pages/order_reprint.h"
#include "fuzz_support.h"

namespace {

// Takes at most 300 bytes and reads them as UTF-8. Bytes that form no valid UTF-8 become
// replacement characters, so the mappers still meet odd text but never a broken QString.
QString text(FuzzedDataProvider& in) {
    return QString::fromStdString(in.ConsumeRandomLengthString(300));
}

std::optional<QString> maybeText(FuzzedDataProvider& in) {
    if (!in.ConsumeBool()) return std::nullopt;
    return text(in);
}

// Draws one of three kinds of amount: a finite double of any size, an amount in whole cents (1999
// gives 19.99, up to 100,000.00 either way), or a fraction within 1e15 of zero. Both 2 and 3 fall
// to the default, so the last kind is drawn for two of the four choices.
double amount(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: return in.ConsumeFloatingPoint<double>();
        case 1: return in.ConsumeIntegralInRange<qint64>(-10'000'000, 10'000'000) / 100.0;
        default: return in.ConsumeFloatingPointInRange<double>(-1e15, 1e15);
    }
}

std::optional<double> maybeAmount(FuzzedDataProvider& in) {
    if (!in.ConsumeBool()) return std::nullopt;
    return amount(in);
}

std::optional<QDateTime> maybeTime(FuzzedDataProvider& in) {
    if (!in.ConsumeBool()) return std::nullopt;
    // Dividing by 1000 keeps the milliseconds within about 9.2e15 of zero, some 292,000 years
    // either side of 1970, instead of the full 64-bit range.
    return QDateTime::fromMSecsSinceEpoch(in.ConsumeIntegral<qint64>() / 1000, Qt::UTC);
}

// Checks that toEntity(db::Item) agrees with Money::fromDouble, which is called here directly on
// the same doubles as the reference.
void catalogItem(FuzzedDataProvider& in) {
    db::Item row;
    row.price = maybeAmount(in);
    row.taxPercent = maybeAmount(in);
    row.costPrice = maybeAmount(in);
    const PosItemEntity item = toEntity(row);
    const auto exact = [](const std::optional<double>& value) {
        return value ? Money::fromDouble(*value) : std::nullopt;
    };
    // The price has no empty state in the entity, so a missing price and one that fromDouble
    // refuses are both expected as Money(). The tax percent and the cost price stay optional, and
    // there both cases must come out empty. The failure text prints 17 significant digits, enough
    // to restore the exact double, though a missing amount prints as 0.
    if (item.price != exact(row.price).value_or(Money()) || item.taxPercent != exact(row.taxPercent) ||
        item.costPrice != exact(row.costPrice))
        fuzz::fail("a catalog amount reads otherwise than Money::fromDouble",
                   QByteArray::number(row.price.value_or(0), 'g', 17) + " " +
                       QByteArray::number(row.taxPercent.value_or(0), 'g', 17) + " " +
                       QByteArray::number(row.costPrice.value_or(0), 'g', 17));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // One provider feeds everything below, so the order of the draws decides which bytes become
    // which field. Moving or adding a draw gives a saved input another meaning.
    catalogItem(in);
    OrderWithCustomer stored;
    db::Order& order = stored.order;
    order.id = in.ConsumeIntegral<qint64>();
    order.status = text(in);
    order.referenceNumber = maybeText(in);
    order.paymentMethod = maybeText(in);
    order.subtotal = maybeAmount(in);
    order.taxAmount = maybeAmount(in);
    order.discountAmount = maybeAmount(in);
    order.totalPrice = maybeAmount(in);
    order.totalDue = maybeAmount(in);
    order.qrCodeData = maybeText(in);
    order.createdAt = maybeTime(in);
    if (in.ConsumeBool()) {
        db::Customer customer;
        customer.id = in.ConsumeIntegral<qint64>();
        customer.fullName = text(in);
        stored.customer = customer;
    }
    // A fixed time, not the current one, keeps the result dependent on the input bytes alone, so a
    // failing input fails again when replayed.
    const PosOrderEntity entity =
        pos_mappers::toOrderEntity(stored, QDateTime(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC));

    std::vector<PosOrderDetailsEntity> lines;
    for (int n = in.ConsumeIntegralInRange(0, 4); n > 0; --n) {
        OrderItemWithCatalogName line;
        line.catalogName = maybeText(in);
        line.orderItem.id = in.ConsumeIntegral<qint64>();
        line.orderItem.name = maybeText(in);
        // Any 64-bit quantity is possible, zero and negative ones included, and nothing ties it to
        // the line's price or row total.
        line.orderItem.quantity = in.ConsumeIntegral<qint64>();
        line.orderItem.price = maybeAmount(in);
        line.orderItem.priceInclTax = maybeAmount(in);
        line.orderItem.taxPercent = maybeAmount(in);
        line.orderItem.taxAmount = maybeAmount(in);
        line.orderItem.discountAmount = maybeAmount(in);
        line.orderItem.rowTotalInclTax = maybeAmount(in);
        lines.push_back(pos_mappers::toDetailsEntity(line));
    }
    std::vector<TenderEntity> tenders;
    for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n) {
        db::OrderTender tender;
        tender.id = in.ConsumeIntegral<qint64>();
        tender.method = text(in);
        tender.amount = amount(in);
        tender.status = text(in);
        tender.approvalCode = maybeText(in);
        tender.cardScheme = maybeText(in);
        // The row gets its receipt text already masked, so toTenderEntity sees what
        // maskCardNumbers leaves; the tender's other fields go in as drawn.
        tender.receiptData = pos_mappers::maskCardNumbers(maybeText(in));
        tenders.push_back(pos_mappers::toTenderEntity(tender));
    }

    // The session is filled even when the last draw passes null in its place, so buildReceiptData
    // is run both with and without a tenant and user.
    AppSessionSnapshot session;
    TenantEntity tenant;
    tenant.companyNameAr = text(in);
    tenant.companyNameEn = text(in);
    tenant.vatNumber = maybeText(in);
    session.activeTenant = tenant;
    session.user.name = text(in);
    (void)order_reprint::buildReceiptData(entity, lines, tenders, in.ConsumeBool() ? &session : nullptr,
                                          QStringLiteral("Not provided"));
    return 0;
}
