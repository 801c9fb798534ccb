/*
 * Gathers into one ReceiptData what a receipt shows: seller, store and cashier from the session
 * snapshot, lines from the cart, and the invoice number, totals and QR text as the caller passes
 * them. The static helpers keep no state, and build strings them together. Tenders are filtered
 * first and the change is worked out from the filtered list, so a card tender that was not
 * approved never counts as money paid. The totals are not recomputed from the lines.
 */
#include "features/point_of_sale/data/services/receipt_data_builder.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "core/app_session/domain/session_snapshot_source.h"

ReceiptDataBuilder::ReceiptDataBuilder(std::shared_ptr<const SessionSnapshotSource> snapshots,
                                       std::function<QDateTime()> trustedNow)
    : snapshots_(std::move(snapshots)), trustedNow_(std::move(trustedNow)) {}

QString ReceiptDataBuilder::lineName(const QString& name) {
    // Plain text does not parse as JSON and gives a document that is not an object, so an ordinary
    // name is returned unchanged.
    const QJsonDocument document = QJsonDocument::fromJson(name.toUtf8());
    if (!document.isObject()) return name;
    const QJsonObject names = document.object();
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        const QJsonValue entry = names.value(language);
        // An empty entry counts as missing: {"en":"","ar":"X"} gives "X".
        if (entry.isString() && !entry.toString().isEmpty()) return entry.toString();
    }
    return name;
}

ReceiptLineItem ReceiptDataBuilder::lineItem(const PosCartLineEntity& line) {
    // Unit price and line total each include tax and are rounded on their own, so quantity times
    // the printed unit price may miss the printed line total by cents. A line total of 1.05 with
    // tax 0.1575 prints 1.21.
    return ReceiptLineItem{lineName(line.name), line.quantity,
                           (line.unitPrice + line.unitPrice.timesPercent(line.taxRate)).round(),
                           (line.lineTotal() + line.lineTax()).round()};
}

std::vector<ReceiptTender> ReceiptDataBuilder::printedTenders(const std::vector<TenderEntity>& tenders) {
    std::vector<ReceiptTender> printed;
    for (const TenderEntity& tender : tenders)
        if (tender.status == TenderStatus::approved || tender.method.toLower() == QLatin1String("cash"))
            printed.push_back(ReceiptTender{tender.method, tender.amount, tender.cardScheme, tender.approvalCode});
    return printed;
}

Money ReceiptDataBuilder::change(const std::vector<ReceiptTender>& paid, Money total) {
    Money sum;
    // Rounded one by one before adding, so that the change agrees with the amounts as printed: 50
    // and 20 against 63.25 leave 6.75.
    for (const ReceiptTender& tender : paid) sum += tender.amount.round();
    const Money excess = sum - total.round();
    return excess > Money() ? excess : Money();
}

ReceiptData ReceiptDataBuilder::build(const std::vector<PosCartLineEntity>& lines, const QString& invoiceNumber,
                                      const QString& qrData, const std::vector<TenderEntity>& tenders, Money discount,
                                      Money subtotal, Money vat, Money total, std::optional<QDateTime> at) const {
    // Read once, so seller, store and cashier all come from the same state of the session.
    const AppSessionSnapshotPtr snapshot = snapshots_ ? snapshots_->currentSnapshot() : nullptr;
    ReceiptData receipt;
    if (snapshot && snapshot->activeTenant) {
        const TenantEntity& tenant = *snapshot->activeTenant;
        receipt.sellerNameAr = tenant.companyNameAr;
        receipt.sellerNameEn = tenant.companyNameEn;
        receipt.vatNumber = tenant.vatNumber;
        receipt.crNumber = tenant.commercialRegistration;
    }
    if (snapshot && snapshot->location) {
        receipt.address = snapshot->location->addressText;
        receipt.phone = snapshot->location->telephone;
        receipt.branch = snapshot->location->storeCode;
    }
    if (snapshot) receipt.cashierName = snapshot->user.name;
    receipt.invoiceNumber = invoiceNumber;
    // The system clock serves only when neither a time nor a trusted time function was given.
    receipt.dateTime = at ? *at : (trustedNow_ ? trustedNow_() : QDateTime::currentDateTime());
    receipt.items.reserve(lines.size());
    for (const PosCartLineEntity& line : lines) receipt.items.push_back(lineItem(line));
    receipt.subtotal = subtotal;
    receipt.discount = discount;
    receipt.taxableAmount = subtotal - discount;
    receipt.vatAmount = vat;
    receipt.total = total;
    receipt.tenders = printedTenders(tenders);
    // Needs the filtered tenders, so it has to follow the line that sets them.
    receipt.change = change(receipt.tenders, total);
    receipt.qrData = qrData;
    return receipt;
}
