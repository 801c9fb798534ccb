#pragma once

#include <QListView>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "core/dynamic_form/models/remote_options.h"
#include "features/orders_management/view/state/order_list.h"
#include "features/orders_management/view/state/orders_enums.h"

class AppPagesFooter;
class Clock;
class CursorPageWindow;
class EmptyList;
class ListErrorView;
class OrderCardDelegate;
class OrderFlagTicker;
class OrdersBloc;
class OrdersListModel;
class OrdersResultCount;
class OrdersSearchBar;
class QStackedWidget;
class QVBoxLayout;
struct OrdersState;

// The shown page's orders as day-grouped cards (dividers are rows), the selected one marked. A
// tap sends SelectOrder after the current event, while the list still stands.
class OrdersList : public QListView {
public:
    OrdersList(OrdersBloc& bloc, OrderFlagTicker& ticker, QWidget* parent = nullptr);

    void show(const QList<OrderPtr>& orders, std::optional<OrderKey> selected);
    OrdersListModel* ordersModel() const { return model_; }
    // The row of the order's card; -1 when it is not shown.
    int rowOf(const OrderKey& key) const;

private:
    QPointer<OrdersBloc> bloc_;
    OrderFlagTicker& ticker_;
    OrdersListModel* model_;
    OrderCardDelegate* delegate_;
};

// What the list pane needs besides the state holder.
struct OrdersListPaneDeps {
    OrderFlagTicker* ticker = nullptr;
    Clock* clock = nullptr;              // the search debounce's (the window's when none)
    RemoteOptionsFetcher filterOptions;  // the filter sheet's remote fields
};

// The left side of the cards view: the search bar, the result count and the current list of the
// active scope, one page of the window at a time with the pages footer (placeholders while it
// loads, the error view with Re-try, the empty view).
class OrdersListPane : public QWidget {
public:
    enum class Shown { loading, error, empty, list };

    OrdersListPane(OrdersBloc& bloc, CursorPageWindow& window, OrdersListPaneDeps deps, QWidget* parent = nullptr);

    Shown shown() const { return shown_; }
    OrdersSearchBar* searchBar() const { return search_; }
    OrdersResultCount* resultCount() const { return count_; }
    OrdersList* list() const { return list_; }
    AppPagesFooter* footer() const { return footer_; }
    ListErrorView* errorView() const { return error_; }
    EmptyList* emptyView() const { return empty_; }
    CursorPageWindow& window() const { return window_; }
    // The footer's actions, as its buttons run them.
    void back();
    void next();
    void goToPage(int page);

private:
    // What the list area shows; it rebuilds when this changes.
    struct Slice {
        OrderDataset dataset = OrderDataset::all;
        QString tab;
        OrderList list;
        std::optional<int> selectedId;
        std::optional<OrderType> selectedType;
        bool operator==(const Slice&) const = default;
    };
    void render(const OrdersState& state, bool force);
    void showList(const OrdersState& state);
    void replace(QWidget*& slot, QWidget* widget);

    QPointer<OrdersBloc> bloc_;
    CursorPageWindow& window_;
    OrdersListPaneDeps deps_;
    std::optional<Slice> slice_;
    std::optional<OrderList> askedFor_;  // the list the last LoadMore was sent for
    Shown shown_ = Shown::loading;
    OrdersSearchBar* search_;
    OrdersResultCount* count_;
    QStackedWidget* stack_;
    QWidget* skeletons_;
    QWidget* listPage_;
    QVBoxLayout* listColumn_;
    OrdersList* list_;
    AppPagesFooter* footer_ = nullptr;
    ListErrorView* error_ = nullptr;
    EmptyList* empty_ = nullptr;
};
