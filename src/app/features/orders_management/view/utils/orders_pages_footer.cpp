/*
 * Answers, for the chosen dataset, whether more pages exist and what the total is, by translating
 * the enum into the string keys of the pagination entity.
 */
#include "features/orders_management/view/utils/orders_pages_footer.h"

namespace orders_pages_footer {

bool hasMoreForDataset(const OrderPaginationEntity* meta, OrderDataset dataset) {
    if (!meta) return false;
    switch (dataset) {
    case OrderDataset::all:
        // Either cursor is enough: with orders used up and sub-orders still open, the answer stays
        // true.
        return meta->hasMoreForDataset(QStringLiteral("orders")) || meta->hasMoreForDataset(QStringLiteral("subOrders"));
    case OrderDataset::orders: return meta->hasMoreForDataset(QStringLiteral("orders"));
    case OrderDataset::subOrders: return meta->hasMoreForDataset(QStringLiteral("subOrders"));
    }
    return false;
}

std::optional<int> totalForDataset(const OrderPaginationEntity* meta, OrderDataset dataset) {
    if (!meta) return std::nullopt;
    switch (dataset) {
    // The combined total is looked up under its own key, not added up from the other two.
    case OrderDataset::all: return meta->totalForDataset(QStringLiteral("all"));
    case OrderDataset::orders: return meta->totalForDataset(QStringLiteral("orders"));
    case OrderDataset::subOrders: return meta->totalForDataset(QStringLiteral("subOrders"));
    }
    return std::nullopt;
}

}  // namespace orders_pages_footer
