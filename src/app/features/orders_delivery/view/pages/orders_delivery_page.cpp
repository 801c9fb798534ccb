/*
 * Puts one of two shells into the delivery list page and reports failures of the active orders
 * list. Showing or resizing the page leads to build(), which swaps the shell only when the page
 * has changed between wide and compact. Separately, the bloc's change signal leads to onState(),
 * which compares the list with the copy in lastList_ and answers a new error with a dialog or a
 * snack bar.
 */
#include "features/orders_delivery/view/pages/orders_delivery_page.h"

#include <QShortcut>
#include <QVBoxLayout>

#include "core/state/scope.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/compact/orders_delivery_compact_shell.h"
#include "features/orders_delivery/view/widgets/overlays/attendance_tracker_modal.h"
#include "features/orders_delivery/view/widgets/wide/orders_delivery_wide_shell.h"
#include "ui_kit/layout/responsive_info.h"
#include "ui_kit/widgets/context_extension.h"

namespace delivery {

OrdersDeliveryPage::OrdersDeliveryPage(OrdersDeliveryPageServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("ordersDeliveryPage"));
    Scope::provide<OrdersDeliveryBloc>(this, services_.bloc.get());
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The list found at the start counts as seen, so an error older than the page is not
    // announced.
    lastList_ = services_.bloc->state().activeOrders;
    connect(services_.bloc.get(), &BlocBase::stateChanged, this, [this] { onState(); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WindowShortcut);  // a hidden page under another takes no shortcut
    connect(f5, &QShortcut::activated, this, [this] { refresh(); });
}

OrdersDeliveryPage::~OrdersDeliveryPage() = default;

OrdersDeliveryWideShell* OrdersDeliveryPage::wideShell() const {
    return wide_ ? static_cast<OrdersDeliveryWideShell*>(shell_.data()) : nullptr;
}

OrdersDeliveryCompactShell* OrdersDeliveryPage::compactShell() const {
    return !wide_ && built_ ? static_cast<OrdersDeliveryCompactShell*>(shell_.data()) : nullptr;
}

void OrdersDeliveryPage::refresh() {
    // The reset is added ahead of the load, so the load's result is not wiped by it.
    services_.bloc->add(DeliveryInitialize{true, {OrderTarget::all}});
    services_.bloc->add(DeliveryListActiveOrders{});
}

void OrdersDeliveryPage::build() {
    const bool wide = ResponsiveInfo::of(this).isWide();
    if (built_ && wide == wide_) return;
    built_ = true;
    wide_ = wide;
    if (shell_) {
        // deleteLater() frees the old shell only once control is back in the event loop; hidden
        // now, it does not share the column with the new one until then.
        shell_->hide();
        shell_->deleteLater();
    }
    QWidget* next = wide ? static_cast<QWidget*>(new OrdersDeliveryWideShell(this))
                         : static_cast<QWidget*>(new OrdersDeliveryCompactShell(this));
    column_->addWidget(next, 1);
    shell_ = next;
}

void OrdersDeliveryPage::onState() {
    const OrdersListState& list = services_.bloc->state().activeOrders;
    if (list == lastList_) return;
    // Stored before the error is looked at, so later state changes that leave the list alone do
    // not report the same failure twice.
    lastList_ = list;
    const OrdersListState::Error* error = list.asError();
    if (!error || !error->failure) return;
    const Failure& failure = *error->failure;
    if (failure.statusCode == 400) {
        if (services_.attendance) services_.attendance->showModal(this);
        return;
    }
    ctx::showSnackBarMessage(this, failure.icon, ctx::isAr(this) ? failure.ar : failure.en);
}

void OrdersDeliveryPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    build();
}

void OrdersDeliveryPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A hidden page skips this, as showEvent() builds the right shell when it appears.
    if (isVisible()) build();
}

}  // namespace delivery
