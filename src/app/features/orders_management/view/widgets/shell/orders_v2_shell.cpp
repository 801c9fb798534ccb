/*
 * Hosts either the wide or the mobile orders shell, depending on the responsive width. Its own
 * resize, show and reparent events, and resizes of the top-level window caught through an event
 * filter, all lead to the same check, which replaces the shell only when the width class changes.
 */
#include "features/orders_management/view/widgets/shell/orders_v2_shell.h"

#include <QEvent>
#include <QVBoxLayout>

#include "features/orders_management/view/widgets/shell/orders_mobile_shell_factory.h"
#include "features/orders_management/view/widgets/shell/orders_wide_shell.h"
#include "ui_kit/layout/responsive_info.h"

OrdersV2Shell::OrdersV2Shell(OrdersShellDeps deps, QWidget* parent) : QWidget(parent), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("ordersV2Shell"));
    box_ = new QVBoxLayout(this);
    box_->setContentsMargins(0, 0, 0, 0);
    // The shell is chosen once the window's width is known: when placed, shown or resized.
}

bool OrdersV2Shell::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::ParentChange:
        // A reparent can move this widget to another window, so the filter is moved before the
        // width is checked.
        watchWindow();
        follow();
        break;
    default: break;
    }
    return QWidget::event(event);
}

bool OrdersV2Shell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_ && event->type() == QEvent::Resize) follow();
    return QWidget::eventFilter(watched, event);
}

void OrdersV2Shell::watchWindow() {
    QWidget* top = window();
    // When this widget is itself the window, event() already receives its resizes and no filter is
    // needed.
    if (top == watched_ || top == this) return;
    if (watched_) watched_->removeEventFilter(this);
    watched_ = top;
    top->installEventFilter(this);
}

void OrdersV2Shell::follow() {
    const bool wide = responsive(this).isWide();
    // Resizes within the same width class end here, so the current shell and its widget state
    // survive them.
    if (wide_ == wide) return;
    wide_ = wide;
    if (shell_) {
        box_->removeWidget(shell_);
        shell_->hide();
        shell_->deleteLater();
        ++swaps_;
    }
    // The cast gives both branches of the conditional the common type QWidget*.
    shell_ = wide ? static_cast<QWidget*>(new OrdersWideShell(deps_, this)) : buildOrdersMobileShell(deps_, this);
    box_->addWidget(shell_);
}
