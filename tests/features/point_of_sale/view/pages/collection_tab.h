/*
 * Brings an orders bloc by events alone to the point where collection has begun, with one item and
 * the given tenders in place.
 */
#pragma once

#include <QCoreApplication>
#include <tuple>
#include <vector>

#include "features/point_of_sale/view/pos_orders_bloc.h"

// A new tab worth `total` (one line, no tax) that starts collecting these tenders (method, amount, id).
inline void startCollection(PosOrdersBloc& orders, const char* total,
                            const std::vector<std::tuple<const char*, const char*, const char*>>& tenders) {
    PosItemEntity item;
    item.id = 1;
    item.name = QStringLiteral("{\"en\":\"Tea\"}");
    // Dereferenced unchecked, like the tender amounts below, so callers pass well-formed amounts.
    item.price = *Money::parse(QString::fromLatin1(total));
    item.taxPercent = Money();
    orders.add(PosOrdersCreateNewOrder{});
    orders.add(PosOrdersAddItem{item, 1});
    for (const auto& [method, amount, id] : tenders)
        orders.add(PosOrdersAddTender{QString::fromLatin1(method), *Money::parse(QString::fromLatin1(amount)), QString::fromLatin1(id)});
    orders.add(PosOrdersBeginCollection{});
    // One handled event may post another, hence several turns.
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
}
