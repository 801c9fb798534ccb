#pragma once

#include <QPointer>
#include <QWidget>

#include "features/orders_delivery/view/state/orders_delivery_state.h"
#include "features/orders_delivery/view/widgets/list/orders_list_view.h"

class AppActionButton;
class AppCountBadge;
class AppSearchBar;
class KitText;
class TextController;

namespace delivery {

class OrdersDeliveryBloc;

// The filter button: "Filter", filled in the primary colour while a filter is on, with the
// number of choices in a badge at its top-end corner; it rebuilds only when the filters change.
class DeliveryFilterButton : public QWidget {
public:
    DeliveryFilterButton(OrdersDeliveryBloc& bloc, QWidget* parent = nullptr);
    void render(const OrderFilters& filters);
    void open();
    AppActionButton* button() const { return button_; }
    AppCountBadge* badge() const { return badge_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void rebuild();
    void placeBadge();

    QPointer<OrdersDeliveryBloc> bloc_;
    OrderFilters filters_;
    AppActionButton* button_ = nullptr;
    AppCountBadge* badge_ = nullptr;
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
