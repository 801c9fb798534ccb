#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/helpers/money.h"
#include "features/point_of_sale/domain/entities/pos_cart_line_entity.h"
#include "features/point_of_sale/domain/entities/receipt_data.h"
#include "features/point_of_sale/domain/entities/tender_entity.h"

class SessionSnapshotSource;

// Fills the receipt of a completed sale from the cart, the tenders and the current session
// (seller, store, cashier). Nothing fails for missing session data.
class ReceiptDataBuilder {
public:
    ReceiptDataBuilder(std::shared_ptr<const SessionSnapshotSource> snapshots, std::function<QDateTime()> trustedNow);

    // The receipt's time is `at`, else the trusted time now.
    ReceiptData build(const std::vector<PosCartLineEntity>& lines, const QString& invoiceNumber, const QString& qrData,
                      const std::vector<TenderEntity>& tenders, Money discount, Money subtotal, Money vat, Money total,
                      std::optional<QDateTime> at = std::nullopt) const;

    // The "en" name of a JSON name map, else its "ar" name, else the text itself.
    static QString lineName(const QString& name);
    static ReceiptLineItem lineItem(const PosCartLineEntity& line);
    // Approved tenders, and cash ones whatever their state, in order.
    static std::vector<ReceiptTender> printedTenders(const std::vector<TenderEntity>& tenders);
    // What the printed amounts leave over: paid minus total, each rounded to cents, never below 0.
    static Money change(const std::vector<ReceiptTender>& paid, Money total);

private:
    std::shared_ptr<const SessionSnapshotSource> snapshots_;
    std::function<QDateTime()> trustedNow_;
};
