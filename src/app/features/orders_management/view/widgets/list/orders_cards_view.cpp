/*
 * Builds the split orders screen, with the list pane on the left and the detail pane on the right,
 * both working on the same bloc. All wiring happens in the constructor. The detail pane's callback
 * clears the selection by sending the bloc an event, so neither pane has to know the other.
 */
#include "features/orders_management/view/widgets/list/orders_cards_view.h"

#include <QVBoxLayout>

#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/widgets/detail/orders_detail_pane.h"
#include "features/orders_management/view/widgets/list/orders_list_pane.h"
#include "features/orders_management/view/widgets/shell/orders_shell_deps.h"
#include "ui_kit/layout/desktop_split_view.h"

OrdersCardsView::OrdersCardsView(const OrdersShellDeps& deps, CursorPageWindow& window, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ordersCardsView"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    OrdersBloc& bloc = *deps.bloc;
    list_ = new OrdersListPane(bloc, window,
                               OrdersListPaneDeps{deps.detail.ticker, deps.detail.actions.clock, deps.detail.actions.locationOptions});
    // If the bloc is destroyed before the callback runs, the QPointer reads null and the event is
    // dropped; a plain reference would dangle.
    QPointer<OrdersBloc> target(&bloc);
    detail_ = new OrdersDetailPane(bloc, deps.detail, [target] {
        if (target) target->add(ClearSelection{});
    });
    DesktopSplitView::Config config;
    config.left = list_;
    config.right = detail_;
    config.leftFlex = 3;
    config.rightFlex = 4;
    config.gap = 4;
    config.leftPadding = QMarginsF(24, 16, 24, 12);
    config.rightPadding = QMarginsF(0, 0, 0, 0);
    split_ = new DesktopSplitView(std::move(config), this);
    split_->setObjectName(QStringLiteral("ordersCardsSplit"));
    box->addWidget(split_);
}
