/*
 * Describes the inventory page as one comparable value: two lists, a filter, the ids being added,
 * the last add outcome and the lists of the filter panel. Each list is a variant, so rows exist
 * only in its loaded form and a whole-list failure only in its error form, while a loaded list can
 * still carry the failure of a further page. A change is made by copying a state, altering the
 * copy and storing the result; rows sit behind shared pointers, which keeps such copies cheap.
 * Equality is defined throughout, so two snapshots can be compared to tell whether something
 * changed.
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <variant>

#include "core/helpers/failure.h"
#include "core/networking/paging/pagination_model.h"
#include "features/inventory/domain/entities/inventory_item_entity.h"
#include "features/inventory/view/state/inventory_filter.h"

// A listed row, shared: a page appended to a long list copies handles, not rows. Rows compare
// by value.
class InventoryRow {
public:
    // Converts implicitly, so an entity can be passed where a row is expected. The entity moves
    // into one const allocation that copies of the row then share.
    InventoryRow(InventoryItemEntity item) : item_(std::make_shared<const InventoryItemEntity>(std::move(item))) {}
    const InventoryItemEntity& operator*() const { return *item_; }
    const InventoryItemEntity* operator->() const { return item_.get(); }
    const InventoryItemEntity& item() const { return *item_; }
    // Pointers are compared first: rows copied from one list share their entity, so comparing a
    // long list with its copy costs one pointer check per row. Rows built separately, such as one
    // item fetched twice, go on to the field comparison.
    bool operator==(const InventoryRow& other) const { return item_ == other.item_ || *item_ == *other.item_; }

private:
    // Const because other lists may hold the same object: a changed item needs a new row. Null
    // once the row has been moved from, when it must not be dereferenced.
    std::shared_ptr<const InventoryItemEntity> item_;
};

// The page meta of a list that shows none: total 0, per page 0, page 1.
inline const PaginationEntity kEmptyPagination{0, 0, 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt};

// One list (the stock or the source catalog): initial, loading, loaded or error.
class InventoryScopeState {
public:
    struct Initial {
        bool operator==(const Initial&) const = default;
    };
    struct Loading {
        bool operator==(const Loading&) const = default;
    };
    struct Loaded {
        QList<InventoryRow> items;
        QString query;  // the search the list answers
        // Set when the last answer carried no next-page url; onLoadMore then sends nothing more.
        bool hasReachedMax = false;
        bool isLoadingMore = false;
        PaginationEntity pagination = kEmptyPagination;
        // The failure of the last further page; the rows stay. Cleared by the next further page.
        std::optional<Failure> loadMoreFailure;
        bool operator==(const Loaded&) const = default;
    };
    struct Error {
        Failure failure;
        bool operator==(const Error&) const = default;
    };

    InventoryScopeState() = default;
    static InventoryScopeState initial() { return InventoryScopeState(Initial{}); }
    static InventoryScopeState loading() { return InventoryScopeState(Loading{}); }
    static InventoryScopeState loaded(Loaded loaded) { return InventoryScopeState(std::move(loaded)); }
    static InventoryScopeState error(Failure failure) { return InventoryScopeState(Error{std::move(failure)}); }

    bool isInitial() const { return std::holds_alternative<Initial>(state_); }
    bool isLoading() const { return std::holds_alternative<Loading>(state_); }
    bool isLoaded() const { return std::holds_alternative<Loaded>(state_); }
    bool isError() const { return std::holds_alternative<Error>(state_); }
    // Null unless the list is loaded. The pointer looks into this object, so it must not be used
    // after the state is replaced: copy the Loaded before emitting.
    const Loaded* asLoaded() const { return std::get_if<Loaded>(&state_); }
    const Error* asError() const { return std::get_if<Error>(&state_); }

    QString describe() const;
    // The variant compares the form first and then its value, so loading never equals a loaded
    // list without rows.
    bool operator==(const InventoryScopeState&) const = default;

private:
    using State = std::variant<Initial, Loading, Loaded, Error>;
    explicit InventoryScopeState(State state) : state_(std::move(state)) {}
    State state_{Initial{}};
};

// The lists the filter panel offers: initial, loading, loaded or error.
class InventoryFilterListsState {
public:
    enum class Kind { initial, loading, loaded, error };

    static InventoryFilterListsState initial() { return {}; }
    static InventoryFilterListsState loading() { return InventoryFilterListsState(Kind::loading, {}, {}); }
    static InventoryFilterListsState loaded(StockFilterListsEntity lists) {
        return InventoryFilterListsState(Kind::loaded, std::move(lists), {});
    }
    static InventoryFilterListsState error(Failure failure) {
        return InventoryFilterListsState(Kind::error, {}, std::move(failure));
    }

    InventoryFilterListsState() = default;
    Kind kind() const { return kind_; }
    const StockFilterListsEntity& lists() const { return lists_; }
    const std::optional<Failure>& failure() const { return failure_; }

    QString describe() const;
    bool operator==(const InventoryFilterListsState&) const = default;

private:
    // Private, so outside code goes through the factories, which fill lists_ for loaded alone and
    // failure_ for error alone.
    InventoryFilterListsState(Kind kind, StockFilterListsEntity lists, std::optional<Failure> failure)
        : kind_(kind), lists_(std::move(lists)), failure_(std::move(failure)) {}
    Kind kind_ = Kind::initial;
    StockFilterListsEntity lists_;
    std::optional<Failure> failure_;
};

// The outcome of the last add: initial, success(itemId, quantity, message) or failure(itemId, failure).
struct InventoryAddProductState {
    // Decides which fields mean something: a success fills quantity and message, a failure leaves
    // quantity at 0 and fills failure, and initial has itemId 0.
    enum class Kind { initial, success, failure };
    Kind kind = Kind::initial;
    qint64 itemId = 0;
    qint64 quantity = 0;
    QJsonObject message;
    std::optional<Failure> failure;

    static InventoryAddProductState initial() { return {}; }
    static InventoryAddProductState success(qint64 itemId, qint64 quantity, QJsonObject message) {
        return InventoryAddProductState{Kind::success, itemId, quantity, std::move(message), std::nullopt};
    }
    static InventoryAddProductState failed(qint64 itemId, Failure failure) {
        return InventoryAddProductState{Kind::failure, itemId, 0, {}, std::move(failure)};
    }

    QString describe() const;
    bool operator==(const InventoryAddProductState&) const = default;
};

struct InventoryState {
    InventoryScopeState stock;
    InventoryScopeState sourceCatalog;
    InventoryFilter currentFilter;
    QSet<qint64> addingItems;  // items whose add request is running
    InventoryAddProductState addProductAction;
    InventoryFilterListsState filterLists;

    // The loaded stock's search, else empty.
    QString stockQuery() const;
    bool isAddingProduct(qint64 itemId) const { return addingItems.contains(itemId); }

    QString describe() const;
    bool operator==(const InventoryState&) const = default;
};
