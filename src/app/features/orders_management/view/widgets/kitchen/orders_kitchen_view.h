#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "features/orders_management/view/state/orders_state.h"
#include "features/orders_management/view/state/orders_tabs.h"
#include "features/orders_management/view/widgets/list/list_placeholders.h"
#include "features/orders_management/view/widgets/shared/order_action_buttons.h"

class AppSpinner;
class ClockTimer;
class KitchenBoard;
class OrdersBloc;
class QVBoxLayout;
class QScrollArea;
class QStackedLayout;

// What the kitchen board is handed: the action buttons' needs (the ticket printer among them)
// and the run's clock.
struct OrdersKitchenDeps {
    OrderActionDeps actions;
    Clock* clock = nullptr;
};

// The kitchen board: every order and sub-order of the "all" dataset's "processing" list, on
// a staggered board that loads further pages as it scrolls or while it does not fill the window,
// repainted every 30 seconds so waiting times and tones move on. Every load it sends reads the
// tab's own list, whatever the scopes search. Pressing "Ready For Pickup" holds every card's
// button until the operation ends. A reload keeps its cards on screen until its page lands.
class OrdersKitchenView : public QWidget {
public:
    static constexpr int kLoadMoreReach = 320;
    static constexpr std::chrono::seconds kRepaint{30};
    static inline const QString kTab = kKitchenTab;

    OrdersKitchenView(OrdersBloc& bloc, OrdersKitchenDeps deps, QWidget* parent = nullptr);
    ~OrdersKitchenView() override;

    KitchenBoard* board() const { return board_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // 0: the progress, empty or error pane; 1: the board.
    int shownPane() const;
    const std::optional<OrderKey>& markingKey() const { return markingKey_; }
    bool loadMoreBadgeShown() const;
    // The error view of a failed load with nothing to show, else none.
    ListErrorView* errorView() const { return error_; }
    EmptyList* emptyView() const { return empty_; }

    // The orders the board shows: the list's orders still in processing, in the list's order.
    static QList<OrderPtr> shownOrders(const OrderList& list);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onState();
    void render();
    void onAction(const OperationFlow& action);
    void showStatus(const OrderList& list);
    void layoutBoard();
    void placeBadge();
    void retranslate();
    void onScroll();
    void loadMoreIfViewportUnderfilled();
    void markReady(OrderPtr order);
    void repaint30();
    void sendLoadMore();
    bool busy() const;

    QPointer<OrdersBloc> bloc_;
    OrdersKitchenDeps deps_;
    QStackedLayout* stack_;
    QWidget* status_;
    QVBoxLayout* statusColumn_;
    AppSpinner* progress_;
    EmptyList* empty_;
    QPointer<ListErrorView> error_;
    QScrollArea* scroll_;
    KitchenBoard* board_;
    QWidget* badge_;
    std::unique_ptr<ClockTimer> timer_;
    OrderList list_;
    OperationFlow action_;
    QList<OrderPtr> shown_;
    std::optional<OrderKey> markingKey_;
    bool underfillCheckPending_ = false;
    // The list's length when the check last asked for more: a page that added nothing ends the
    // asking, so a server that keeps offering more of the same is not asked in a loop.
    qsizetype underfillAskedAt_ = -1;
};
