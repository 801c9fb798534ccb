/*
 * Shows one of three order views and swaps it when the active scope's view changes. The
 * constructor renders once, then each state change of the bloc runs the same check, and most of
 * the work is skipped while the view stays the same.
 */
#include "features/orders_management/view/widgets/shell/orders_split.h"

#include <QVBoxLayout>

#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/widgets/kitchen/orders_kitchen_view_factory.h"
#include "features/orders_management/view/widgets/list/orders_cards_view.h"
#include "features/orders_management/view/widgets/table/orders_table_view_factory.h"

OrdersSplit::OrdersSplit(OrdersShellDeps deps, QWidget* parent) : QWidget(parent), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("ordersSplit"));
    box_ = new QVBoxLayout(this);
    box_->setContentsMargins(0, 0, 0, 0);
    connect(deps_.bloc, &BlocBase::stateChanged, this, [this] { render(); });
    render();
}

void OrdersSplit::render() {
    if (!deps_.bloc) return;
    const OrderView view = deps_.bloc->state().scope().view;
    // view_ starts empty, so the first call builds; a later change from cards to cards stops here
    // and keeps the existing widget.
    if (view_ == view) return;
    view_ = view;
    if (content_) {
        box_->removeWidget(content_);
        content_->hide();
        // Deletion waits for the event loop, since a state change may come from a handler inside
        // the old view; hiding removes it from sight at once.
        content_->deleteLater();
    }
    switch (view) {
    case OrderView::kitchen: content_ = buildOrdersKitchenView(deps_, this); break;
    case OrderView::table: content_ = buildOrdersTableView(deps_, window_, this); break;
    case OrderView::cards: content_ = new OrdersCardsView(deps_, window_, this); break;
    }
    box_->addWidget(content_);
}
