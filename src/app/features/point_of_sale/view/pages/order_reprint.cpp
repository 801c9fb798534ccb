/*
 * Turns a stored order, its lines, its tenders and the current session into the data of a printed
 * receipt. Amounts, date and number come from the order, while seller, branch and cashier come
 * from the session, parts of which may be absent. Working out the taxable amount and encoding a
 * new QR payload can fail; the error is then returned in place of a partly filled receipt.
 */
#include "features/point_of_sale/view/pages/order_reprint.h"

#include "features/point_of_sale/data/services/zatca_tlv_encoder.h"

namespace order_reprint {

std::vector<ReceiptTender> receiptTenders(const PosOrderEntity& order, const std::vector<TenderEntity>& tenders,
                                          const QString& notProvided) {
    std::vector<ReceiptTender> kept;
    // With 60 approved and 40 in some other state, only the 60 is listed. The order's total due is
    // used only when no tender qualifies.
    for (const TenderEntity& t : tenders)
        if (t.status == TenderStatus::idle || t.status == TenderStatus::approved)
            kept.push_back({t.method, t.amount, t.cardScheme, t.approvalCode});
    if (kept.empty()) kept.push_back({order.paymentMethod.value_or(notProvided), order.totalDue, std::nullopt, std::nullopt});
    return kept;
}

Result<ReceiptData> buildReceiptData(const PosOrderEntity& order, const std::vector<PosOrderDetailsEntity>& lines,
                             const std::vector<TenderEntity>& tenders, const AppSessionSnapshot* session,
                             const QString& notProvided) {
    // Both pointers look into the session without copying, so it must live until this function
    // returns. Either may be null, and so may the session.
    const TenantEntity* tenant = session && session->activeTenant ? &*session->activeTenant : nullptr;
    const LocationEntity* location = session && session->location ? &*session->location : nullptr;
    ReceiptData data;
    data.sellerNameAr = tenant ? tenant->companyNameAr : QString();
    data.sellerNameEn = tenant ? tenant->companyNameEn : QString();
    if (tenant) {
        data.vatNumber = tenant->vatNumber;
        data.crNumber = tenant->commercialRegistration;
    }
    if (location) {
        data.address = location->addressText;
        data.phone = location->telephone;
        data.branch = location->storeCode;
    }
    data.invoiceNumber = order.referenceNumber.value_or(QString());
    // The printed date is in local time, while the encoder below is given createdAt as stored.
    data.dateTime = order.createdAt.toLocalTime();
    for (const PosOrderDetailsEntity& line : lines) {
        // Falls back from the English name to the first stored one and then to dashes, so a
        // product named only in Arabic prints its Arabic name.
        QString name = line.name.value(QStringLiteral("en"));
        if (name.isEmpty() && !line.name.isEmpty()) name = line.name.first();
        if (name.isEmpty()) name = QStringLiteral("--");
        data.items.push_back({name, line.quantity, line.priceInclTax, line.rowTotalInclTax});
    }
    data.subtotal = order.subtotal;
    data.discount = order.discountAmount;
    // A stored file can hold any REAL; a difference Money cannot keep prints nothing.
    const std::optional<Money> taxable = order.subtotal.minus(order.discountAmount);
    if (!taxable)
        return std::unexpected(Failure::of(QStringLiteral("This order's amounts are too large to print."),
                                           QStringLiteral("مبالغ هذا الطلب أكبر من أن تطبع.")));
    data.taxableAmount = *taxable;
    data.vatAmount = order.taxAmount;
    data.total = order.totalPrice;
    data.tenders = receiptTenders(order, tenders, notProvided);
    // No change is worked out for a reprint; it is zero whatever the tenders add up to.
    data.change = Money();
    if (order.qrCodeData && !order.qrCodeData->isEmpty()) {
        // The payload printed at the sale, whatever the tenant's names are now.
        data.qrData = *order.qrCodeData;
    } else {
        // The Arabic company name goes into the code, or the English one when that is empty.
        // Without a tenant, the seller and the VAT number are both passed as empty text.
        QString seller = tenant ? tenant->companyNameAr : QString();
        if (seller.isEmpty() && tenant) seller = tenant->companyNameEn;
        const auto encoded = ZatcaTlvEncoder::encode(seller, order.createdAt, tenant ? tenant->vatNumber.value_or(QString()) : QString(),
                                                     order.totalPrice, order.taxAmount);
        if (!encoded) return std::unexpected(encoded.error());
        data.qrData = *encoded;
    }
    // An empty user name leaves the cashier unset.
    if (session && !session->user.name.isEmpty()) data.cashierName = session->user.name;
    return data;
}

}  // namespace order_reprint
