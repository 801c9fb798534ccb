#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "features/orders_management/view/state/orders_enums.h"

class AppFilterButton;
class AppSearchBar;
class Clock;
class OrdersBloc;
class TextController;
struct OrdersState;

// The kit's filter button for the orders: every key of the active scope's filter values counts
// as an active filter.
AppFilterButton* ordersFilterButton(OrdersBloc& bloc, std::function<void()> onTap, QWidget* parent = nullptr);

// The search field of the orders list pane and its filter button. Typing sends SearchOrders
// with the text as typed once it has been still for 400 ms; submitting sends it at once, and an
// emptied field sends the empty query at once. The field starts with the active scope's search
// text; a search text that arrives from elsewhere fills an empty field only, and another dataset
// shows its own scope's text. Filling the field sends nothing.
class OrdersSearchBar : public QWidget {
public:
    OrdersSearchBar(OrdersBloc& bloc, std::function<void()> onFilter, Clock* clock = nullptr, QWidget* parent = nullptr);
    ~OrdersSearchBar() override;

    AppSearchBar* field() const { return bar_; }
    TextController* controller() const { return controller_.get(); }
    AppFilterButton* filterButton() const { return filter_; }

private:
    void render(const OrdersState& state);
    void retranslate();
    void send(const QString& text);

    QPointer<OrdersBloc> bloc_;
    std::unique_ptr<TextController> controller_;
    AppSearchBar* bar_ = nullptr;
    AppFilterButton* filter_ = nullptr;
    OrderDataset dataset_ = OrderDataset::all;
    bool dropPending_ = false;
    QString search_;
};
