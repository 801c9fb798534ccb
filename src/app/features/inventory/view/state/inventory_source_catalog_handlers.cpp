/*
 * Searches the source catalog and appends its further pages. Both go through fetchSourceCatalog,
 * which takes a new sourceRequestId_ for each request and drops an answer whose number is no
 * longer the latest. sourceNextPageUrl_ carries the link from one answer to the next request.
 */
#include <QPointer>

#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/state/inventory_query.h"

void InventoryBloc::resetSourceCatalogState(Emitter& emit) {
    sourceNextPageUrl_.reset();
    // Makes an answer still on its way stale, so it cannot refill the emptied catalog.
    ++sourceRequestId_;
    emit(withSource(state(), InventoryScopeState::initial()));
}

QCoro::Task<> InventoryBloc::fetchSourceCatalog(QString search, bool reset, Emitter emit) {
    search = search.trimmed();
    if (search.isEmpty()) {
        sourceSearch_.clear();
        resetSourceCatalogState(emit);
        co_return;
    }
    sourceSearch_ = search;
    const quint64 requestId = ++sourceRequestId_;
    if (reset) {
        sourceNextPageUrl_.reset();
        emit(withSource(state(), InventoryScopeState::loading()));
    } else if (const InventoryScopeState::Loaded* loaded = state().sourceCatalog.asLoaded()) {
        // The rows stay in view while the next page loads, and an earlier failure is cleared.
        InventoryScopeState::Loaded more = *loaded;
        more.query = search;
        more.isLoadingMore = true;
        more.loadMoreFailure.reset();
        emit(withSource(state(), InventoryScopeState::loaded(std::move(more))));
    }
    ApiPaginationParams params{reset ? std::nullopt : sourceNextPageUrl_,
                               inventory_query::buildPaginatedQuery(kSourcePageSize, search)};

    QPointer<InventoryBloc> self(this);
    const std::shared_ptr<SourceLocationItemsUseCase> useCase = useCases_.sourceLocationItems;
    const Result<InventoryResponseEntity> result = co_await (*useCase)(std::move(params));
    if (!self || isClosed() || requestId != sourceRequestId_) co_return;

    if (!result) {
        const InventoryScopeState::Loaded* loaded = state().sourceCatalog.asLoaded();
        // A failed further page keeps the rows and the old link, so loading more can be tried
        // again; a failed first page shows the error alone.
        if (!reset && loaded) {
            InventoryScopeState::Loaded kept = *loaded;
            kept.isLoadingMore = false;
            kept.loadMoreFailure = result.error();
            emit(withSource(state(), InventoryScopeState::loaded(std::move(kept))));
        } else {
            emit(withSource(state(), InventoryScopeState::error(result.error())));
        }
        co_return;
    }
    const InventoryListEntity& answer = result->data;
    sourceNextPageUrl_ = answer.pagination.nextPageUrl;
    InventoryScopeState::Loaded loaded;
    const InventoryScopeState::Loaded* shown = state().sourceCatalog.asLoaded();
    // A first page goes through appendNew too, onto an empty list, which drops repeats inside the
    // page.
    loaded.items = inventory_rows::appendNew(reset || !shown ? QList<InventoryRow>() : shown->items, answer.items);
    loaded.query = search;
    loaded.hasReachedMax = !answer.pagination.nextPageUrl.has_value();
    loaded.pagination = kEmptyPagination;
    emit(withSource(state(), InventoryScopeState::loaded(std::move(loaded))));
}

QCoro::Task<> InventoryBloc::onLoadMoreSourceCatalog(Emitter emit) {
    const InventoryScopeState::Loaded* loaded = state().sourceCatalog.asLoaded();
    if (!loaded || loaded->isLoadingMore || loaded->hasReachedMax || loaded->query.isEmpty() || !sourceNextPageUrl_)
        co_return;
    // The query is copied into the call, as the fetch emits and so replaces the state that loaded
    // points into.
    co_await fetchSourceCatalog(loaded->query, false, emit);
}
