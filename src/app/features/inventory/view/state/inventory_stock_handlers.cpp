/*
 * Loads the stock list page by page and restores the plain list when a search is cleared.
 * fetchStock shows an interim state, awaits the use case and then emits rows or an error;
 * onLoadMore and onClearSearch end in it unless a guard or the saved baseline answers first.
 * stockRequestId_ ties them together: an answer whose id is no longer current is dropped. Paging
 * follows stockNextPageUrl_, which comes from the last accepted answer or from the baseline.
 */
#include <QPointer>

#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/state/inventory_query.h"

QCoro::Task<> InventoryBloc::fetchStock(QString search, bool reset, std::optional<int> page, bool preserveItems,
                                        Emitter emit) {
    search = search.trimmed();
    stockSearch_ = search;
    // A later fetch or a restored baseline raises the counter again, so a slow answer to an older
    // search cannot overwrite a newer list.
    const quint64 requestId = ++stockRequestId_;
    if (reset) {
        stockNextPageUrl_.reset();
        if (const InventoryScopeState::Loaded* loaded = state().stock.asLoaded(); loaded && preserveItems) {
            InventoryScopeState::Loaded kept = *loaded;
            kept.query = search;
            kept.hasReachedMax = false;
            kept.isLoadingMore = false;
            emit(withStock(state(), InventoryScopeState::loaded(std::move(kept))));
        } else {
            emit(withStock(state(), InventoryScopeState::loading()));
        }
    } else if (const InventoryScopeState::Loaded* loaded = state().stock.asLoaded()) {
        InventoryScopeState::Loaded more = *loaded;
        more.query = search;
        more.isLoadingMore = true;
        more.loadMoreFailure.reset();
        emit(withStock(state(), InventoryScopeState::loaded(std::move(more))));
    }
    // A further page has neither reset nor a page number. With reset false and page 3, the saved
    // url is not used and the answer replaces the rows instead of extending them.
    const bool nextPage = !page && !reset;
    ApiPaginationParams params{nextPage ? stockNextPageUrl_ : std::nullopt,
                               inventory_query::buildPaginatedQuery(effectivePageSize(), search, page,
                                                                    stockFilter_.toQuerySegments())};
    // Read before the await: the filter can change while the request runs, and a baseline needs it
    // empty both at the start and at the end.
    const bool unfiltered = stockFilter_.isEmpty();

    // The bloc can be destroyed during the await. self is therefore tested before any member is
    // read, and the local shared pointer keeps the use case alive until it has answered.
    QPointer<InventoryBloc> self(this);
    const std::shared_ptr<FetchInventoryUseCase> useCase = useCases_.fetchInventory;
    const Result<InventoryResponseEntity> result = co_await (*useCase)(std::move(params));
    if (!self || isClosed() || requestId != stockRequestId_) co_return;

    if (!result) {
        const InventoryScopeState::Loaded* loaded = state().stock.asLoaded();
        if (nextPage && loaded) {
            // A failed further page keeps the rows shown.
            InventoryScopeState::Loaded kept = *loaded;
            kept.isLoadingMore = false;
            kept.loadMoreFailure = result.error();
            emit(withStock(state(), InventoryScopeState::loaded(std::move(kept))));
        } else {
            emit(withStock(state(), InventoryScopeState::error(result.error())));
        }
        co_return;
    }
    const InventoryListEntity& answer = result->data;
    stockNextPageUrl_ = answer.pagination.nextPageUrl;
    InventoryScopeState::Loaded loaded;
    if (reset || page) {
        loaded.items = inventory_rows::appendNew({}, answer.items);
    } else {
        // Read afresh after the await, since the state seen before it may have been replaced.
        const InventoryScopeState::Loaded* shown = state().stock.asLoaded();
        loaded.items = inventory_rows::appendNew(shown ? shown->items : QList<InventoryRow>(), answer.items);
    }
    loaded.query = search;
    loaded.hasReachedMax = !answer.pagination.nextPageUrl.has_value();
    loaded.isLoadingMore = false;
    loaded.pagination = answer.pagination;
    // Further pages pass this test too, so the baseline grows with the unsearched, unfiltered
    // list.
    if (search.isEmpty() && !page && unfiltered && stockFilter_.isEmpty())
        baseline_ = Baseline{loaded.items, stockNextPageUrl_, loaded.hasReachedMax, loaded.pagination};
    emit(withStock(state(), InventoryScopeState::loaded(std::move(loaded))));
}

void InventoryBloc::showBaseline(Emitter& emit) {
    // Needs baseline_ to be set. The counter rises although nothing is sent; otherwise a search
    // still running would replace the restored rows.
    ++stockRequestId_;
    stockNextPageUrl_ = baseline_->nextPageUrl;
    InventoryScopeState::Loaded loaded;
    loaded.items = baseline_->items;
    loaded.hasReachedMax = baseline_->hasReachedMax;
    loaded.pagination = baseline_->pagination.value_or(kEmptyPagination);
    emit(withStock(state(), InventoryScopeState::loaded(std::move(loaded))));
}

QCoro::Task<> InventoryBloc::onClearSearch(Emitter emit) {
    stockSearch_.clear();
    if (baseline_ && stockFilter_.isEmpty()) {
        showBaseline(emit);
        co_return;
    }
    co_await fetchStock(QString(), true, std::nullopt, false, emit);
}

QCoro::Task<> InventoryBloc::onLoadMore(Emitter emit) {
    const InventoryScopeState::Loaded* loaded = state().stock.asLoaded();
    // isLoadingMore keeps repeated scroll events from asking for the same url twice.
    if (!loaded || loaded->isLoadingMore || loaded->hasReachedMax || !stockNextPageUrl_) co_return;
    // The query is taken by value, so it is copied before fetchStock emits and replaces the state
    // that loaded points into.
    co_await fetchStock(loaded->query, false, std::nullopt, false, emit);
}
