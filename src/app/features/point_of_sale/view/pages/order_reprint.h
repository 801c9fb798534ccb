#pragma once

#include <QString>
#include <vector>

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/helpers/result.h"
#include "features/point_of_sale/domain/entities/pos_order_entity.h"
#include "features/point_of_sale/domain/entities/receipt_data.h"
#include "features/point_of_sale/domain/entities/tender_entity.h"

// The receipt of a stored order, printed again: its own reference number and QR payload, today's
// seller and cashier details, and the tenders that were paid.
namespace order_reprint {

// The idle and approved tenders; none: one line of the order's payment method (or `notProvided`)
// for the amount due.
std::vector<ReceiptTender> receiptTenders(const PosOrderEntity& order, const std::vector<TenderEntity>& tenders,
                                          const QString& notProvided);
// An order stored without its QR payload gets one encoded anew; a payload the encoder refuses (a
// field over 255 bytes) is the failure, never an empty code; so is a subtotal less discount beyond
// Money's range.
Result<ReceiptData> buildReceiptData(const PosOrderEntity& order, const std::vector<PosOrderDetailsEntity>& lines,
                             const std::vector<TenderEntity>& tenders, const AppSessionSnapshot* session,
                             const QString& notProvided);

}  // namespace order_reprint
