/*
 * Writes the inventory states as short texts, with counts in place of rows. InventoryState nests
 * the descriptions of its parts; those with a kind print only what that kind holds.
 */
#include "features/inventory/view/state/inventory_state.h"

namespace {
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

// Searches are described by their length only.
QString InventoryScopeState::describe() const {
    if (isInitial()) return QStringLiteral("InventoryScopeState.initial()");
    if (isLoading()) return QStringLiteral("InventoryScopeState.loading()");
    // Each arg call fills the lowest-numbered placeholders still left, so the calls must keep the
    // order of the numbers.
    if (const Loaded* l = asLoaded())
        return QStringLiteral("InventoryScopeState.loaded(items: %1, query: %2 characters, hasReachedMax: %3, "
                              "isLoadingMore: %4, page: %5, loadMoreFailure: %6)")
            .arg(l->items.size())
            .arg(l->query.size())
            .arg(flag(l->hasReachedMax), flag(l->isLoadingMore))
            .arg(l->pagination.currentPage)
            .arg(flag(l->loadMoreFailure.has_value()));
    // Reached when the other three kinds are ruled out, so asError is read without a check; a
    // further kind needs its own line above.
    return QStringLiteral("InventoryScopeState.error(%1)").arg(asError()->failure.describe());
}

QString InventoryFilterListsState::describe() const {
    switch (kind_) {
    case Kind::initial: return QStringLiteral("InventoryFilterListsState.initial()");
    case Kind::loading: return QStringLiteral("InventoryFilterListsState.loading()");
    case Kind::loaded:
        return QStringLiteral("InventoryFilterListsState.loaded(types: %1, categories: %2, statuses: %3)")
            .arg(lists_.itemTypes.size())
            .arg(lists_.itemCategories.size())
            .arg(lists_.itemStatuses.size());
    // The kind error must come with a failure, which is read here unchecked.
    case Kind::error: return QStringLiteral("InventoryFilterListsState.error(%1)").arg(failure_->describe());
    }
    // Reached only for a value outside the enum.
    return {};
}

QString InventoryAddProductState::describe() const {
    switch (kind) {
    case Kind::initial: return QStringLiteral("InventoryAddProductState.initial()");
    case Kind::success:
        return QStringLiteral("InventoryAddProductState.success(itemId: %1, quantity: %2)").arg(itemId).arg(quantity);
    case Kind::failure:
        return QStringLiteral("InventoryAddProductState.failure(itemId: %1, %2)").arg(itemId).arg(failure->describe());
    }
    return {};
}

// Only a loaded stock knows its query: while it loads or after an error this is empty, even if a
// search was sent.
QString InventoryState::stockQuery() const {
    const InventoryScopeState::Loaded* loaded = stock.asLoaded();
    return loaded ? loaded->query : QString();
}

QString InventoryState::describe() const {
    return QStringLiteral("InventoryState(stock: %1, sourceCatalog: %2, currentFilter: %3, addingItems: %4, "
                          "addProductAction: %5, filterLists: %6)")
        .arg(stock.describe(), sourceCatalog.describe(), currentFilter.describe())
        .arg(addingItems.size())
        .arg(addProductAction.describe(), filterLists.describe());
}
