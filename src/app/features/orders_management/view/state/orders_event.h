/*
 * Declares the requests that drive the orders state holder as small value structs gathered in one
 * variant. The handler works out an event's target when it runs, so an empty dataset or tab means
 * whatever is active at that moment, not when the event was queued. Loads, searches and filter
 * changes fill a tab's own list or the scope's query list, while live changes are merged into the
 * lists already held. A default-made variant holds LoadConfig, its first alternative.
 */
#pragma once

#include <QString>
#include <optional>
#include <variant>

#include "core/dynamic_form/models/filter_values.h"
#include "features/orders_management/domain/entities/order_request_params.h"
#include "features/orders_management/domain/entities/order_response_entity.h"
#include "features/orders_management/view/state/orders_enums.h"

// The events of the orders state holder. Their text forms carry ids, statuses and sizes only:
// no code a customer gives, no search text, no customer details.

struct LoadConfig {
    QString describe() const { return QStringLiteral("OrdersEvent.loadConfig()"); }
    bool operator==(const LoadConfig&) const = default;
};
struct SelectDataset {
    OrderDataset dataset = OrderDataset::all;
    QString describe() const;
    bool operator==(const SelectDataset&) const = default;
};
struct SelectTab {
    QString tab;
    QString describe() const;
    bool operator==(const SelectTab&) const = default;
};
struct SetView {
    OrderView view = OrderView::cards;
    QString describe() const;
    bool operator==(const SetView&) const = default;
};
// ignoreQuery: load the tab's own list with the tab's statuses only, whatever the scope queries.
struct LoadTab {
    // Empty means the dataset active when the handler runs; an empty tab then falls back to that
    // dataset's own active tab.
    std::optional<OrderDataset> dataset;
    std::optional<QString> tab;
    // Without it the handler returns at once when the target list is loaded. Query lists need it,
    // because a loaded one may belong to the previous search or tab.
    bool refresh = false;
    bool ignoreQuery = false;
    QString describe() const;
    bool operator==(const LoadTab&) const = default;
};
struct LoadMore {
    std::optional<OrderDataset> dataset;
    std::optional<QString> tab;
    // Must match the load that filled the list: true pages the tab's own list, false pages the
    // query list while the scope has a query.
    bool ignoreQuery = false;
    QString describe() const;
    bool operator==(const LoadMore&) const = default;
};
struct SearchOrders {
    QString query;
    QString describe() const;
    bool operator==(const SearchOrders&) const = default;
};
struct SeedSearched {
    QString query;
    OrderResponseEntity response;
    QString describe() const;
    // Pagination and status counts are left out, so two seeds with the same query and orders are
    // equal even when their cursors differ.
    bool operator==(const SeedSearched& other) const { return query == other.query && response.orders == other.response.orders; }
};
struct SetFilters {
    // Replaces the scope's filters as a whole rather than merging into them. A non-empty status
    // filter also moves the scope to the "all" tab.
    FilterValues values;
    QString describe() const;
    bool operator==(const SetFilters&) const = default;
};
struct SelectOrder {
    OrderPtr order;
    QString describe() const;
    bool operator==(const SelectOrder&) const = default;
};
// The realtime link came back after a loss.
struct LinkRestored {
    QString describe() const { return QStringLiteral("OrdersEvent.linkRestored()"); }
    bool operator==(const LinkRestored&) const = default;
};
struct ClearSelection {
    QString describe() const { return QStringLiteral("OrdersEvent.clearSelection()"); }
    bool operator==(const ClearSelection&) const = default;
};
struct LoadOrderDetail {
    int orderId = 0;
    QString orderType;  // "order" or "sub_order"
    OrderPtr seed;
    QString describe() const;
    bool operator==(const LoadOrderDetail&) const = default;
};
struct RealtimeChanges {
    // Matched by substring: "sub" makes it a sub-order change and "delete" a removal, so
    // "flutter-suborder-updated" updates a sub-order.
    QString type;
    OrderPtr order;
    // A removal is matched by this id. When it is empty the id is taken from the order, and a
    // removal with neither leaves the lists as they are.
    std::optional<int> orderId;
    // Missing or empty marks the order as new, so the total of a loaded "all" list that did not
    // hold it grows by one.
    std::optional<QString> oldStatus;
    std::optional<OrderStatusCounts> statusCounts;
    QString describe() const;
    bool operator==(const RealtimeChanges&) const = default;
};
struct ConfirmAvailability {
    ConfirmAvailabilityParams params;
    std::optional<QString> oldStatus;
    QString describe() const;
    bool operator==(const ConfirmAvailability&) const = default;
};
struct CreateSubOrders {
    CreateSubOrdersParams params;
    std::optional<QString> oldStatus;
    QString describe() const;
    bool operator==(const CreateSubOrders&) const = default;
};
struct SetOrderReadyForPickup {
    int orderId = 0;
    std::optional<QString> oldStatus;
    QString describe() const;
    bool operator==(const SetOrderReadyForPickup&) const = default;
};
struct SetSubOrderReadyForPickup {
    int orderId = 0;
    std::optional<QString> oldStatus;
    QString describe() const;
    bool operator==(const SetSubOrderReadyForPickup&) const = default;
};
struct CompleteOrder {
    CompleteOrderParams params;
    std::optional<QString> oldStatus;
    QString describe() const;  // the order id only: never the code
    bool operator==(const CompleteOrder&) const = default;
};
struct ResendOtp {
    int orderId = 0;
    QString describe() const;
    bool operator==(const ResendOtp&) const = default;
};
struct ReturnOrder {
    int orderId = 0;
    std::optional<QString> oldStatus;
    QString describe() const;
    bool operator==(const ReturnOrder&) const = default;
};
struct AssignDriver {
    AssignDriverParams params;
    std::optional<QString> oldStatus;
    QString describe() const;
    bool operator==(const AssignDriver&) const = default;
};
struct GetDrivers {
    QString search;
    bool initialize = false;
    QString describe() const;
    bool operator==(const GetDrivers&) const = default;
};
struct ReceivingLocationsRequested {
    bool refresh = false;
    QString describe() const;
    bool operator==(const ReceivingLocationsRequested&) const = default;
};
struct DriverCountsRequested {
    bool refresh = false;
    QString describe() const;
    bool operator==(const DriverCountsRequested&) const = default;
};

using OrdersEvent =
    std::variant<LoadConfig, SelectDataset, SelectTab, SetView, LoadTab, LoadMore, SearchOrders, SeedSearched,
                 SetFilters, SelectOrder, ClearSelection, LoadOrderDetail, RealtimeChanges, ConfirmAvailability,
                 CreateSubOrders, SetOrderReadyForPickup, SetSubOrderReadyForPickup, CompleteOrder, ResendOtp,
                 ReturnOrder, AssignDriver, GetDrivers, ReceivingLocationsRequested, DriverCountsRequested, LinkRestored>;
