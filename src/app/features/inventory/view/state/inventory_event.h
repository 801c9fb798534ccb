/*
 * Describes each request to the inventory as a small value, gathered in one variant. InventoryBloc
 * queues these values and onEvent acts on the type it finds; the defaulted comparisons make two
 * events equal when their fields are. The search events must stay default-constructible, because
 * modeOf builds empty ones to learn their positions.
 */
#pragma once

#include <QString>
#include <variant>

#include "features/inventory/domain/entities/inventory_item_entity.h"
#include "features/inventory/view/state/inventory_filter.h"

// The events of the inventory state holder. Searches are described by their length only.

struct InventoryStarted {
    QString describe() const { return QStringLiteral("InventoryEvent.started()"); }
    bool operator==(const InventoryStarted&) const = default;
};
struct InventorySearchChanged {
    QString query;
    QString describe() const { return QStringLiteral("InventoryEvent.searchChanged(%1 characters)").arg(query.size()); }
    bool operator==(const InventorySearchChanged&) const = default;
};
struct InventoryClearSearch {
    QString describe() const { return QStringLiteral("InventoryEvent.clearSearch()"); }
    bool operator==(const InventoryClearSearch&) const = default;
};
struct InventoryLoadMore {
    QString describe() const { return QStringLiteral("InventoryEvent.loadMore()"); }
    bool operator==(const InventoryLoadMore&) const = default;
};
struct InventoryGoToStockPage {
    // Counted from 1; goToPage and onEvent both raise a smaller number to 1.
    int page = 1;
    QString describe() const { return QStringLiteral("InventoryEvent.goToStockPage(%1)").arg(page); }
    bool operator==(const InventoryGoToStockPage&) const = default;
};
// Handling it drops the baseline and fetches page 1. setPageSize queues none for a size below 1.
struct InventorySetStockPageSize {
    int pageSize = 15;
    QString describe() const { return QStringLiteral("InventoryEvent.setStockPageSize(%1)").arg(pageSize); }
    bool operator==(const InventorySetStockPageSize&) const = default;
};
// The filter replaces the current one as a whole; nothing is merged.
struct InventoryApplyStockFilter {
    InventoryFilter filter;
    QString describe() const { return QStringLiteral("InventoryEvent.applyStockFilter(%1)").arg(filter.describe()); }
    // Uses the filter's own comparison, which ignores the order of types and categories.
    bool operator==(const InventoryApplyStockFilter&) const = default;
};
// Has no effect while no filter is set.
struct InventoryClearStockFilter {
    QString describe() const { return QStringLiteral("InventoryEvent.clearStockFilter()"); }
    bool operator==(const InventoryClearStockFilter&) const = default;
};
// Ignored while the lists are loading or loaded, so it can be sent each time they are needed;
// after an error it loads again.
struct InventoryLoadFilterLists {
    QString describe() const { return QStringLiteral("InventoryEvent.loadFilterLists()"); }
    bool operator==(const InventoryLoadFilterLists&) const = default;
};
// Empties the catalog but keeps the stored search, so retrySourceCatalog can still repeat it.
struct InventoryResetSourceCatalog {
    QString describe() const { return QStringLiteral("InventoryEvent.resetSourceCatalog()"); }
    bool operator==(const InventoryResetSourceCatalog&) const = default;
};
// A query that is blank once trimmed resets the catalog and sends nothing.
struct InventorySourceCatalogSearchChanged {
    QString query;
    QString describe() const {
        return QStringLiteral("InventoryEvent.sourceCatalogSearchChanged(%1 characters)").arg(query.size());
    }
    bool operator==(const InventorySourceCatalogSearchChanged&) const = default;
};
struct InventoryLoadMoreSourceCatalog {
    QString describe() const { return QStringLiteral("InventoryEvent.loadMoreSourceCatalog()"); }
    bool operator==(const InventoryLoadMoreSourceCatalog&) const = default;
};
struct InventoryAddProduct {
    InventoryItemEntity item;
    // The default is below the least accepted quantity of 1, so an event left without a quantity
    // adds nothing.
    qint64 quantity = 0;
    QString describe() const {
        return QStringLiteral("InventoryEvent.addProduct(itemId: %1, quantity: %2)").arg(item.itemId).arg(quantity);
    }
    bool operator==(const InventoryAddProduct&) const = default;
};
// Queued after a successful add, and after a failed one without a status code.
struct InventoryRefreshStock {
    QString query;
    bool preserveItems = true;
    QString describe() const {
        return QStringLiteral("InventoryEvent.refreshStock(%1 characters, preserveItems: %2)")
            .arg(query.size())
            .arg(preserveItems ? QStringLiteral("true") : QStringLiteral("false"));
    }
    bool operator==(const InventoryRefreshStock&) const = default;
};
struct InventorySessionReset {
    // Decides whether the first stock page is fetched once everything is cleared.
    bool hasActiveSession = false;
    QString describe() const {
        return QStringLiteral("InventoryEvent.sessionReset(%1)")
            .arg(hasActiveSession ? QStringLiteral("true") : QStringLiteral("false"));
    }
    bool operator==(const InventorySessionReset&) const = default;
};

using InventoryEvent =
    std::variant<InventoryStarted, InventorySearchChanged, InventoryClearSearch, InventoryLoadMore,
                 InventoryGoToStockPage, InventorySetStockPageSize, InventoryApplyStockFilter,
                 InventoryClearStockFilter, InventoryLoadFilterLists, InventoryResetSourceCatalog,
                 InventorySourceCatalogSearchChanged, InventoryLoadMoreSourceCatalog, InventoryAddProduct,
                 InventoryRefreshStock, InventorySessionReset>;
