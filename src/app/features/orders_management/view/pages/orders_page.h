#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/services/realtime/link_restored_source.h"
#include "features/orders_management/domain/entities/order_response_entity.h"
#include "features/orders_management/view/widgets/shared/order_action_buttons.h"
#include "features/orders_management/view/widgets/shell/orders_shell_deps.h"

class OrderFlagTicker;
class OrdersBloc;
class OrdersV2Shell;

// What the orders page is handed by its route: a new state holder for the visit, the one flag
// ticker, the action buttons' needs (the page's state holder is filled in), the way back and
// where the realtime link announces its return.
struct OrdersPageServices {
    std::shared_ptr<OrdersBloc> bloc;
    OrderFlagTicker* ticker = nullptr;
    std::function<void()> goBack;
    OrderActionDeps actions;
    LinkRestoredSource linkRestored{};
};

// The orders route's page: it owns the visit's state holder (closed with the page), provides it
// and the shells' needs (OrdersShellDeps) to the widgets below, sends the first events and shows
// the shell for the window's width. Each return of the realtime link has the holder read again
// what the shown view lists.
class OrdersPage : public QWidget {
public:
    OrdersPage(OrdersPageServices services, std::optional<QString> initialQuery,
               std::optional<OrderResponseEntity> seed, QWidget* parent = nullptr);
    ~OrdersPage() override;

    OrdersBloc& bloc() const { return *services_.bloc; }
    OrdersV2Shell* shell() const { return shell_; }

private:
    void sendFirstEvents(std::optional<QString> initialQuery, std::optional<OrderResponseEntity> seed);

    OrdersPageServices services_;
    OrdersShellDeps deps_;
    OrdersV2Shell* shell_ = nullptr;
};
