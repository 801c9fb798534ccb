#pragma once

#include <QString>
#include <vector>

#include "core/helpers/money.h"
#include "features/point_of_sale/domain/entities/tender_entity.h"

namespace order_finalization {

// The tenders as the sale stores them: walking in order against the rest of the total, cash is
// recorded with what it pays (never below zero, never the change); other tenders as they are.
inline std::vector<TenderEntity> recordedTenders(const std::vector<TenderEntity>& tenders, Money total) {
    std::vector<TenderEntity> recorded;
    recorded.reserve(tenders.size());
    Money rest = total;
    for (const TenderEntity& tender : tenders) {
        TenderEntity copy = tender;
        if (tender.method == QStringLiteral("Cash")) {
            Money pays = tender.amount < rest ? tender.amount : rest;
            if (pays < Money()) pays = Money();
            copy.amount = pays;
        }
        rest = rest - copy.amount;
        recorded.push_back(std::move(copy));
    }
    return recorded;
}

// The first tender's method in lower case; "cash" without tenders.
inline QString paymentMethodOf(const std::vector<TenderEntity>& tenders) {
    return tenders.empty() ? QStringLiteral("cash") : tenders.front().method.toLower();
}

// Card tenders alone exceed the total: the card cannot be given change, so payment is refused.
inline bool cardsExceedTotal(const std::vector<TenderEntity>& tenders, Money total) {
    Money cards;
    for (const TenderEntity& tender : tenders)
        if (tender.isCard()) cards = cards + tender.amount;
    return total < cards;
}

}  // namespace order_finalization
