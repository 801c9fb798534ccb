/*
 * Wires up one visit to the orders page: the constructor provides the state holder through Scope,
 * adds the first events, then fills deps_ and builds the shell from it. services_ and deps_ live
 * in the page, and the widgets below are handed pointers into them. The destructor therefore takes
 * the shell down first and closes the holder last.
 */
#include "features/orders_management/view/pages/orders_page.h"

#include <QPointer>
#include <QVBoxLayout>

#include "core/state/scope.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/widgets/shell/orders_v2_shell.h"

OrdersPage::OrdersPage(OrdersPageServices services, std::optional<QString> initialQuery,
                       std::optional<OrderResponseEntity> seed, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("ordersPage"));
    Scope::provide<OrdersBloc>(this, services_.bloc.get());
    sendFirstEvents(std::move(initialQuery), std::move(seed));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    deps_.bloc = services_.bloc.get();
    deps_.detail.actions = services_.actions;
    deps_.detail.actions.bloc = services_.bloc.get();
    deps_.detail.ticker = services_.ticker;
    deps_.goBack = services_.goBack;
    // deps_ is provided by address, so it is filled before this line and has to outlive the shell.
    Scope::provide<OrdersShellDeps>(this, &deps_);
    shell_ = new OrdersV2Shell(deps_, this);
    box->addWidget(shell_);
    if (services_.linkRestored) {
        // The callback holds a QPointer, so a link that returns after the holder is gone adds no
        // event.
        services_.linkRestored(this, [bloc = QPointer<OrdersBloc>(services_.bloc.get())] {
            if (bloc) bloc->add(LinkRestored{});
        });
    }
}

OrdersPage::~OrdersPage() {
    // The holder lives exactly as long as the visit; the shells go first.
    delete shell_;
    if (services_.bloc) services_.bloc->close();
}

void OrdersPage::sendFirstEvents(std::optional<QString> initialQuery, std::optional<OrderResponseEntity> seed) {
    OrdersBloc& bloc = *services_.bloc;
    bloc.add(LoadConfig{});
    // A query of blanks is no query; a seed without a query is ignored.
    const QString query = initialQuery.value_or(QString()).trimmed();
    // Two blanks trim to an empty query and load the tab; " 12 " searches for "12".
    if (query.isEmpty()) bloc.add(LoadTab{});
    else if (seed) bloc.add(SeedSearched{query, std::move(*seed)});
    else bloc.add(SearchOrders{query});
}
