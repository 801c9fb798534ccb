#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "features/orders_management/domain/entities/order_response_entity.h"

class OrderCardDelegate;
class OrderFlagTicker;
class OrdersBloc;
class OrdersListModel;
class QHBoxLayout;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;

// What the orders page is handed by its route: a new state holder for the visit, the one flag
// ticker and the way back.
struct OrdersPageServices {
    std::shared_ptr<OrdersBloc> bloc;
    OrderFlagTicker* ticker = nullptr;
    std::function<void()> goBack;
};

// The orders route's page: it owns the visit's state holder (closed with the page), provides it
// to the widgets below and sends the first events; it shows the title, the status tabs of the
// active dataset and its list of order cards.
class OrdersPage : public QWidget {
public:
    OrdersPage(OrdersPageServices services, std::optional<QString> initialQuery,
               std::optional<OrderResponseEntity> seed, QWidget* parent = nullptr);
    ~OrdersPage() override;

    OrdersBloc& bloc() const { return *services_.bloc; }
    QListView* list() const { return list_; }
    OrdersListModel* model() const { return model_; }
    const QList<QPushButton*>& tabButtons() const { return tabButtons_; }
    // 0 placeholders, 1 the list, 2 the message (empty or failed).
    int shownPane() const;

private:
    void sendFirstEvents(std::optional<QString> initialQuery, std::optional<OrderResponseEntity> seed);
    void retranslate();
    void onState();
    void rebuildTabs();
    void styleTabs();
    void showList();

    OrdersPageServices services_;
    QLabel* title_ = nullptr;
    QPushButton* back_ = nullptr;
    QHBoxLayout* tabsRow_ = nullptr;
    QList<QPushButton*> tabButtons_;
    QStringList tabKeys_;
    QStackedWidget* stack_ = nullptr;
    QListView* list_ = nullptr;
    OrdersListModel* model_ = nullptr;
    OrderCardDelegate* delegate_ = nullptr;
    QLabel* message_ = nullptr;
};
