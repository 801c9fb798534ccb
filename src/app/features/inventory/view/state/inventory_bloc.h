#pragma once

#include <QCoroTask>
#include <QList>
#include <memory>
#include <optional>

#include "core/app_session/application/session_resettable.h"
#include "core/state/bloc.h"
#include "features/inventory/application/fetch_inventory_use_case.h"
#include "features/inventory/application/add_inventory_product_use_case.h"
#include "features/inventory/application/get_stock_filter_lists_use_case.h"
#include "features/inventory/application/source_location_items_use_case.h"
#include "features/inventory/view/state/inventory_event.h"
#include "features/inventory/view/state/inventory_state.h"

class AppSessionBloc;

// The inventory's one state holder: the bound location's stock with its search, page size,
// paging and filter; the source catalog stock is added from; the filter lists; the adding of
// stock. Every stock figure shown is what the server answered. Handlers: inventory_bloc.cpp
// (session reset, adding), inventory_stock_handlers.cpp, inventory_filter_handlers.cpp and
// inventory_source_catalog_handlers.cpp.
class InventoryBloc final : public Bloc<InventoryEvent, InventoryState>, public SessionResettable {
    Q_OBJECT
public:
    struct UseCases {
        std::shared_ptr<FetchInventoryUseCase> fetchInventory;
        std::shared_ptr<SourceLocationItemsUseCase> sourceLocationItems;
        std::shared_ptr<AddInventoryProductUseCase> addProduct;
        std::shared_ptr<GetStockFilterListsUseCase> filterLists;
    };

    static constexpr int kDefaultPageSize = 15;
    static constexpr int kSourcePageSize = 15;
    static constexpr int kLookupPageSize = 5;

    // Registers with the session last (which resets it at once while a session is active).
    InventoryBloc(UseCases useCases, std::shared_ptr<AppSessionBloc> session);
    ~InventoryBloc() override;

    void started() { add(InventoryStarted{}); }
    void searchChanged(QString query) { add(InventorySearchChanged{std::move(query)}); }
    void clearSearch() { add(InventoryClearSearch{}); }
    void loadMore() { add(InventoryLoadMore{}); }
    void goToPage(int page) { add(InventoryGoToStockPage{page < 1 ? 1 : page}); }
    void setPageSize(int pageSize) {
        if (pageSize > 0) add(InventorySetStockPageSize{pageSize});
    }
    void applyFilter(InventoryFilter filter) { add(InventoryApplyStockFilter{std::move(filter)}); }
    void clearFilter() { add(InventoryClearStockFilter{}); }
    void loadFilterLists() { add(InventoryLoadFilterLists{}); }
    void resetSourceCatalog() { add(InventoryResetSourceCatalog{}); }
    void sourceCatalogSearchChanged(QString query) { add(InventorySourceCatalogSearchChanged{std::move(query)}); }
    // Repeats the last non-empty catalog search from its first page.
    void retrySourceCatalog();
    void loadMoreSourceCatalog() { add(InventoryLoadMoreSourceCatalog{}); }
    // Below one unit nothing is sent.
    void addProduct(InventoryItemEntity item, qint64 quantity);

    // The source item of a scanned code: an exact barcode match first, then an exact SKU match;
    // none for a blank code (nothing is sent) or a failure. Changes no state.
    QCoro::Task<std::optional<InventoryItemEntity>> findItemByBarcode(QString code);

    void onSessionReset(bool hasActiveSession) override;
    // Unregisters from the session, then closes.
    void close() override;

protected:
    QCoro::Task<> onEvent(InventoryEvent event, Emitter emit) override;
    EventMode modeOf(std::size_t alternative) const override;

private:
    struct Baseline {
        QList<InventoryRow> items;
        std::optional<QString> nextPageUrl;
        bool hasReachedMax = false;
        std::optional<PaginationEntity> pagination;
    };

    int effectivePageSize() const { return stockPageSize_ < 1 ? kDefaultPageSize : stockPageSize_; }
    static InventoryState withStock(InventoryState state, InventoryScopeState stock);
    static InventoryState withSource(InventoryState state, InventoryScopeState source);

    // inventory_bloc.cpp
    QCoro::Task<> onSessionResetEvent(InventorySessionReset event, Emitter emit);
    QCoro::Task<> onAddProduct(InventoryAddProduct event, Emitter emit);

    // inventory_stock_handlers.cpp
    QCoro::Task<> fetchStock(QString search, bool reset, std::optional<int> page, bool preserveItems, Emitter emit);
    QCoro::Task<> onClearSearch(Emitter emit);
    QCoro::Task<> onLoadMore(Emitter emit);
    // Shows the baseline without a request; an answer on its way is dropped.
    void showBaseline(Emitter& emit);

    // inventory_filter_handlers.cpp
    QCoro::Task<> onApplyFilter(InventoryApplyStockFilter event, Emitter emit);
    QCoro::Task<> onClearFilter(Emitter emit);
    QCoro::Task<> onLoadFilterLists(Emitter emit);

    // inventory_source_catalog_handlers.cpp
    QCoro::Task<> fetchSourceCatalog(QString search, bool reset, Emitter emit);
    QCoro::Task<> onLoadMoreSourceCatalog(Emitter emit);
    void resetSourceCatalogState(Emitter& emit);

    UseCases useCases_;
    std::shared_ptr<AppSessionBloc> session_;
    bool registered_ = false;

    std::optional<QString> stockNextPageUrl_;
    std::optional<QString> sourceNextPageUrl_;
    quint64 stockRequestId_ = 0;
    quint64 sourceRequestId_ = 0;
    quint64 sessionEpoch_ = 0;
    QString stockSearch_;
    QString sourceSearch_;
    int stockPageSize_ = 0;
    InventoryFilter stockFilter_;
    std::optional<Baseline> baseline_;
};

namespace inventory_rows {
// `listed` followed by the rows of `page` whose item id is not listed yet (nor earlier in the page).
QList<InventoryRow> appendNew(const QList<InventoryRow>& listed, const QList<InventoryItemEntity>& page);
}  // namespace inventory_rows
