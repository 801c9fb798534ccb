#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/helpers/money.h"
#include "features/point_of_sale/domain/entities/pos_cart_line_entity.h"
#include "features/point_of_sale/domain/entities/tender_entity.h"

// What a paid cart hands over to be stored as a sale.
struct CreateOrderParams {
    std::vector<PosCartLineEntity> cartLines;
    std::vector<TenderEntity> tenders;
    qint64 posSessionId = 0;
    std::optional<qint64> customerId;
    QString paymentMethod;
    Money subtotal;
    Money taxAmount;
    Money discountAmount;
    Money totalPrice;
    Money totalDue;
    std::optional<QString> qrCodeData;  // required; a sale without it is refused before any write
    std::optional<QString> referenceNumber;
    bool operator==(const CreateOrderParams&) const = default;
};
