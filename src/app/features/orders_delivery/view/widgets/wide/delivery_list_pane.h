#pragma once

#include <QPointer>
#include <QWidget>

#include "features/orders_delivery/view/state/orders_delivery_state.h"
#include "features/orders_delivery/view/widgets/list/orders_list_view.h"
#include "ui_kit/widgets/buttons/app_filter_button.h"

class AppSearchBar;
class KitText;
class TextController;

namespace delivery {

class OrdersDeliveryBloc;

// The kit's filter button on the delivery filters: it counts their active choices and opens
// the filter modal with the current filters, sending the ones it returns.
class DeliveryFilterButton : public AppFilterButton {
public:
    DeliveryFilterButton(OrdersDeliveryBloc& bloc, Form form, QWidget* parent = nullptr);
    void open();

private:
    QPointer<OrdersDeliveryBloc> bloc_;
};

// The desktop list pane: the search row (the field, 400 ms after typing stops or at once on
// Enter, sends the trimmed query; emptied, the empty query and then the local list) with the
// filter button, the number of orders shown, and the list.
class DeliveryListPane : public QWidget {
public:
    DeliveryListPane(OrdersDeliveryBloc& bloc, OrdersListView::Options listOptions, QWidget* parent = nullptr);
    ~DeliveryListPane() override;

    // Orders count one, groups the number of their sub-orders.
    static int countOf(const QList<BaseOrder>& rows);

    AppSearchBar* searchBar() const { return search_; }
    TextController* searchText() const { return text_; }
    DeliveryFilterButton* filterButton() const { return filter_; }
    KitText* resultCount() const { return count_; }
    OrdersListView* listView() const { return list_; }

private:
    void retranslate();
    void render(const OrdersDeliveryState& state);
    void renderCount();

    QPointer<OrdersDeliveryBloc> bloc_;
    TextController* text_;
    AppSearchBar* search_ = nullptr;
    DeliveryFilterButton* filter_ = nullptr;
    KitText* count_ = nullptr;
    OrdersListView* list_ = nullptr;
    std::optional<int> shownCount_;
};

}  // namespace delivery
