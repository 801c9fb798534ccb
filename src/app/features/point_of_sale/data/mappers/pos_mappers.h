#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <optional>

#include "core/components/database/daos/orders_dao.h"
#include "features/point_of_sale/domain/entities/pos_customer_entity.h"
#include "features/point_of_sale/domain/entities/pos_order_entity.h"
#include "features/point_of_sale/domain/entities/tender_entity.h"

// Stored orders, lines, tenders and customers as the point of sale's domain values.
namespace pos_mappers {

// `now` stands in for a missing creation time.
PosOrderEntity toOrderEntity(const OrderWithCustomer& row, const QDateTime& now);
PosOrderDetailsEntity toDetailsEntity(const OrderItemWithCatalogName& row);
TenderEntity toTenderEntity(const db::OrderTender& row);
PosCustomerEntity toCustomerEntity(const db::Customer& row);

// Lower-cased; "pending", "approved", "declined", "failed" by name, anything else idle.
TenderStatus parseTenderStatus(const QString& text);
QString tenderStatusName(TenderStatus status);
// Empty: {"en": "--"}; a JSON object: its texts; anything else: the text under "en" and "ar".
QMap<QString, QString> parseNameMap(const std::optional<QString>& text);

// A full card number (13 to 19 digits) under "pan" or "card_number", anywhere in a JSON text, kept
// as its last four digits. Other texts come back unchanged.
std::optional<QString> maskCardNumbers(const std::optional<QString>& text);

}  // namespace pos_mappers
