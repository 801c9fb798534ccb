/*
 * Searches the order state for copies of an opened order, carrying one "newest" pointer through
 * the active scope, the "all" scope and the detail slice. A candidate replaces the held copy only
 * when isOlderCopy() ranks the held one behind it, so on a tie the source searched first wins. The
 * action check then runs on that copy, not on the one the caller opened.
 */
#include "features/orders_management/view/widgets/overlays/order_current_copy.h"

namespace {

void considerList(const OrderList& list, const OrderEntity& opened, OrderPtr& newest) {
    const OrderList::Loaded* loaded = list.asLoaded();
    if (!loaded) return;
    const qsizetype index = indexOfOrder(loaded->items, opened.id, opened.type);
    if (index < 0) return;
    const OrderPtr& found = loaded->items[index];
    if (!newest || isOlderCopy(*newest, *found)) newest = found;
}

void considerScope(const DatasetScope& scope, const OrderEntity& opened, OrderPtr& newest) {
    considerList(scope.queryList, opened, newest);
    for (const auto& [tab, list] : scope.tabLists) considerList(list, opened, newest);
}

}  // namespace

OrderPtr currentOrderCopy(const OrdersState& state, const OrderPtr& opened) {
    if (!opened) return opened;
    OrderPtr newest;
    considerScope(state.scope(), *opened, newest);
    // Skipped when "all" is the active dataset, since the call above has then searched those
    // lists.
    if (state.activeDataset != OrderDataset::all) considerScope(state.all, *opened, newest);
    const OrderPtr& detail = state.detail.order;
    if (detail && detail->id == opened->id && detail->type == opened->type && (!newest || isOlderCopy(*newest, *detail)))
        newest = detail;
    return newest ? newest : opened;
}

bool stillOffersAction(const OrdersState& state, const OrderPtr& opened, OrderAction action) {
    const OrderPtr current = currentOrderCopy(state, opened);
    // A null opened order comes back null, which answers false here.
    return current && orderActionsFor(*current).contains(action);
}

QString orderChangedMeanwhileText(bool arabic) {
    return arabic ? QStringLiteral("تغيّر هذا الطلب في أثناء ذلك. أغلقه وافتحه من جديد.")
                  : QStringLiteral("This order changed meanwhile. Close and open it again.");
}
