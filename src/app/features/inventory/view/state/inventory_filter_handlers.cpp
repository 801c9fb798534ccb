/*
 * Applies and clears the stock filter and loads the lists to choose from. stockFilter_ and the
 * state's currentFilter change together, before the stock is fetched, so the new filter shows at
 * once.
 */
#include <QPointer>

#include "features/inventory/view/state/inventory_bloc.h"

QCoro::Task<> InventoryBloc::onApplyFilter(InventoryApplyStockFilter event, Emitter emit) {
    // Copied here because the event's filter is moved from below.
    stockFilter_ = event.filter;
    InventoryState next = state();
    next.currentFilter = std::move(event.filter);
    emit(std::move(next));
    co_await fetchStock(stockSearch_, true, 1, false, emit);
}

QCoro::Task<> InventoryBloc::onClearFilter(Emitter emit) {
    if (stockFilter_.isEmpty()) co_return;
    stockFilter_ = InventoryFilter{};
    InventoryState next = state();
    next.currentFilter = InventoryFilter{};
    emit(std::move(next));
    // The baseline serves only an empty search; with a search, or without a baseline, page 1 is
    // fetched.
    if (!baseline_ || !stockSearch_.isEmpty()) {
        co_await fetchStock(stockSearch_, true, 1, false, emit);
        co_return;
    }
    showBaseline(emit);
}

QCoro::Task<> InventoryBloc::onLoadFilterLists(Emitter emit) {
    const InventoryFilterListsState::Kind kind = state().filterLists.kind();
    // An earlier error is not held back here, so asking again repeats the request.
    if (kind == InventoryFilterListsState::Kind::loading || kind == InventoryFilterListsState::Kind::loaded) co_return;
    const quint64 epoch = sessionEpoch_;
    InventoryState loading = state();
    loading.filterLists = InventoryFilterListsState::loading();
    emit(std::move(loading));

    QPointer<InventoryBloc> self(this);
    const std::shared_ptr<GetStockFilterListsUseCase> useCase = useCases_.filterLists;
    const Result<StockFilterListsEntity> result = co_await (*useCase)(NoParams{});
    if (!self || isClosed() || epoch != sessionEpoch_) co_return;
    InventoryState next = state();
    next.filterLists = result ? InventoryFilterListsState::loaded(*result) : InventoryFilterListsState::error(result.error());
    emit(std::move(next));
}
