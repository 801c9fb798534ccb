#pragma once

#include <QString>
#include <optional>

#include "core/helpers/money.h"
#include "features/point_of_sale/domain/entities/pos_enums.h"

// One part payment of a tab.
struct TenderEntity {
    QString id;
    QString method;  // "Cash" or "Card"
    Money amount;
    TenderStatus status = TenderStatus::idle;
    std::optional<QString> transactionUuid;
    std::optional<QString> approvalCode;
    std::optional<QString> cardScheme;
    std::optional<QString> receiptData;

    bool isCard() const { return method == QStringLiteral("Card"); }
    bool operator==(const TenderEntity&) const = default;
    // The approval code and the terminal's receipt data are masked.
    QString describe() const;
};
