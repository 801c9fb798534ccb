/*
 * Turns inventory events into requests and new states, and handles a session reset and the adding
 * of stock. onEvent picks the handler, which awaits a use case and emits a changed copy of the
 * state. Members may change during such a wait, so a handler notes sessionEpoch_ or a request id
 * first and drops the answer when that number has moved on. A session reset raises these numbers
 * and clears the stored searches, page links, filter and baseline.
 */
#include "features/inventory/view/state/inventory_bloc.h"

#include <QPointer>

#include "core/app_session/application/app_session_bloc.h"
#include "features/inventory/view/state/inventory_query.h"

InventoryBloc::InventoryBloc(UseCases useCases, std::shared_ptr<AppSessionBloc> session)
    : Bloc(InventoryState{}), useCases_(std::move(useCases)), session_(std::move(session)) {
    if (session_) {
        registered_ = true;
        session_->registerResettable(this);
    }
}

InventoryBloc::~InventoryBloc() {
    if (registered_ && session_) session_->unregisterResettable(this);
}

void InventoryBloc::close() {
    if (registered_ && session_) session_->unregisterResettable(this);
    // Keeps the destructor from unregistering a second time.
    registered_ = false;
    Bloc::close();
}

void InventoryBloc::onSessionReset(bool hasActiveSession) {
    // The fields are cleared when the event is handled, not here; a closed bloc ignores the call.
    if (!isClosed()) add(InventorySessionReset{hasActiveSession});
}

void InventoryBloc::retrySourceCatalog() {
    // A blank catalog search clears sourceSearch_, so a retry after one does nothing.
    if (!sourceSearch_.isEmpty()) add(InventorySourceCatalogSearchChanged{sourceSearch_});
}

void InventoryBloc::addProduct(InventoryItemEntity item, qint64 quantity) {
    if (quantity < 1 || isClosed()) return;
    add(InventoryAddProduct{std::move(item), quantity});
}

EventMode InventoryBloc::modeOf(std::size_t alternative) const {
    // The position in the InventoryEvent variant is taken from a sample event, so reordering the
    // variant needs no change here.
    if (alternative == InventoryEvent(InventorySearchChanged{}).index() ||
        alternative == InventoryEvent(InventorySourceCatalogSearchChanged{}).index())
        return EventMode::restartable;
    return EventMode::sequential;
}

InventoryState InventoryBloc::withStock(InventoryState state, InventoryScopeState stock) {
    state.stock = std::move(stock);
    return state;
}

InventoryState InventoryBloc::withSource(InventoryState state, InventoryScopeState source) {
    state.sourceCatalog = std::move(source);
    return state;
}

// An event with no branch here is ignored without notice, so a new alternative of InventoryEvent
// needs one.
QCoro::Task<> InventoryBloc::onEvent(InventoryEvent event, Emitter emit) {
    if (std::holds_alternative<InventoryStarted>(event)) {
        co_await fetchStock(stockSearch_, true, std::nullopt, false, emit);
    } else if (auto* search = std::get_if<InventorySearchChanged>(&event)) {
        co_await fetchStock(search->query, true, std::nullopt, false, emit);
    } else if (std::holds_alternative<InventoryClearSearch>(event)) {
        co_await onClearSearch(emit);
    } else if (std::holds_alternative<InventoryLoadMore>(event)) {
        co_await onLoadMore(emit);
    } else if (auto* page = std::get_if<InventoryGoToStockPage>(&event)) {
        co_await fetchStock(stockSearch_, true, std::max(1, page->page), false, emit);
    } else if (auto* size = std::get_if<InventorySetStockPageSize>(&event)) {
        // A size below 1 is stored as it is, and effectivePageSize then gives 15.
        stockPageSize_ = size->pageSize;
        baseline_.reset();  // its rows were counted in another page size
        co_await fetchStock(stockSearch_, true, 1, false, emit);
    } else if (auto* apply = std::get_if<InventoryApplyStockFilter>(&event)) {
        co_await onApplyFilter(std::move(*apply), emit);
    } else if (std::holds_alternative<InventoryClearStockFilter>(event)) {
        co_await onClearFilter(emit);
    } else if (std::holds_alternative<InventoryLoadFilterLists>(event)) {
        co_await onLoadFilterLists(emit);
    } else if (std::holds_alternative<InventoryResetSourceCatalog>(event)) {
        resetSourceCatalogState(emit);
    } else if (auto* source = std::get_if<InventorySourceCatalogSearchChanged>(&event)) {
        co_await fetchSourceCatalog(source->query, true, emit);
    } else if (std::holds_alternative<InventoryLoadMoreSourceCatalog>(event)) {
        co_await onLoadMoreSourceCatalog(emit);
    } else if (auto* addEvent = std::get_if<InventoryAddProduct>(&event)) {
        co_await onAddProduct(std::move(*addEvent), emit);
    } else if (auto* refresh = std::get_if<InventoryRefreshStock>(&event)) {
        baseline_.reset();  // its quantities are from before the add
        co_await fetchStock(refresh->query, true, std::nullopt, refresh->preserveItems, emit);
    } else if (auto* reset = std::get_if<InventorySessionReset>(&event)) {
        co_await onSessionResetEvent(*reset, emit);
    }
}

QCoro::Task<> InventoryBloc::onSessionResetEvent(InventorySessionReset event, Emitter emit) {
    stockNextPageUrl_.reset();
    sourceNextPageUrl_.reset();
    stockSearch_.clear();
    sourceSearch_.clear();
    // Answers still awaited are told apart by these numbers: a catalog request sent as 4 finds 5
    // after the reset and ends without emitting.
    ++stockRequestId_;
    ++sourceRequestId_;
    ++sessionEpoch_;
    stockPageSize_ = 0;
    stockFilter_ = InventoryFilter{};
    baseline_.reset();
    // The fresh state also empties addingItems, which is why an add dropped by the epoch check
    // need not remove its id.
    emit(InventoryState{});
    if (event.hasActiveSession) co_await fetchStock(QString(), true, 1, false, emit);
}

// Marks the item as being added, sends the request, then reports the outcome. While an id is in
// addingItems, a second add of the same item is dropped.
QCoro::Task<> InventoryBloc::onAddProduct(InventoryAddProduct event, Emitter emit) {
    const qint64 itemId = event.item.itemId;
    if (event.quantity < 1 || isClosed() || state().addingItems.contains(itemId)) co_return;
    const quint64 epoch = sessionEpoch_;
    InventoryState adding = state();
    adding.addingItems.insert(itemId);
    adding.addProductAction = InventoryAddProductState::initial();
    emit(std::move(adding));

    QPointer<InventoryBloc> self(this);
    // The coroutine holds its own reference, so the use case outlives a bloc destroyed during the
    // wait.
    const std::shared_ptr<AddInventoryProductUseCase> useCase = useCases_.addProduct;
    AddInventoryProductParams params{QString::number(itemId), QString::number(event.quantity)};
    const Result<ApiResponse> result = co_await (*useCase)(std::move(params));
    // self is tested first, because the other checks read members of a bloc that may be gone.
    if (!self || isClosed() || epoch != sessionEpoch_) co_return;

    // Read afresh, as other handlers may have emitted during the wait.
    InventoryState next = state();
    next.addingItems.remove(itemId);
    if (!result) {
        next.addProductAction = InventoryAddProductState::failed(itemId, result.error());
        emit(std::move(next));
        // Without an answer (a time-out) the add may have been applied: the list asks again.
        if (!result.error().statusCode) add(InventoryRefreshStock{stockSearch_, true});
        co_return;
    }
    if (const InventoryScopeState::Loaded* catalog = next.sourceCatalog.asLoaded()) {
        // The catalog is not asked again, so its shown quantity is lowered here. Adding 5 of 12
        // leaves 7; adding 8 of 5 stops at 0, and a missing quantity counts as 0.
        InventoryScopeState::Loaded lowered = *catalog;
        for (InventoryRow& row : lowered.items) {
            if (row->itemId != itemId) continue;
            row = row->copyWith(std::max<qint64>(0, row->quantity.value_or(0) - event.quantity));
        }
        next.sourceCatalog = InventoryScopeState::loaded(std::move(lowered));
    }
    next.addProductAction = InventoryAddProductState::success(itemId, event.quantity, result->message);
    emit(std::move(next));
    add(InventoryRefreshStock{stockSearch_, true});
}

// Looks only through one page, requested with 5 rows. After the wait no member is read, so there
// is no check that the bloc still lives.
QCoro::Task<std::optional<InventoryItemEntity>> InventoryBloc::findItemByBarcode(QString code) {
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) co_return std::nullopt;
    const std::shared_ptr<SourceLocationItemsUseCase> useCase = useCases_.sourceLocationItems;
    ApiPaginationParams params{std::nullopt, inventory_query::buildPaginatedQuery(kLookupPageSize, trimmed)};
    const Result<InventoryResponseEntity> result = co_await (*useCase)(std::move(params));
    if (!result) co_return std::nullopt;
    const QList<InventoryItemEntity>& items = result->data.items;
    for (const InventoryItemEntity& item : items)
        if (item.barcode == trimmed) co_return item;
    for (const InventoryItemEntity& item : items)
        if (item.sku == trimmed) co_return item;
    co_return std::nullopt;
}

// With 1, 2, 3 listed and a page of 3, 4, 4, seen starts as 3 alone, the first 4 is appended and
// noted, the second is skipped, and the result is 1, 2, 3, 4. Rows already listed stay as they
// are, even when the page brings newer values.
QList<InventoryRow> inventory_rows::appendNew(const QList<InventoryRow>& listed, const QList<InventoryItemEntity>& page) {
    QSet<qint64> incoming;
    incoming.reserve(page.size());
    for (const InventoryItemEntity& row : page) incoming.insert(row.itemId);
    QSet<qint64> seen;
    for (const InventoryRow& row : listed)
        if (incoming.contains(row->itemId)) seen.insert(row->itemId);
    QList<InventoryRow> out = listed;
    out.reserve(listed.size() + page.size());
    for (const InventoryItemEntity& row : page) {
        if (seen.contains(row.itemId)) continue;
        seen.insert(row.itemId);
        out.append(row);
    }
    return out;
}
