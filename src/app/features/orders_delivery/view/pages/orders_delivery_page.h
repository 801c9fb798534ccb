#pragma once

#include <QPointer>
#include <QWidget>

#include "features/orders_delivery/view/pages/orders_delivery_page_services.h"
#include "features/orders_delivery/view/state/orders_delivery_state.h"

class QVBoxLayout;

namespace delivery {

class OrdersDeliveryCompactShell;
class OrdersDeliveryWideShell;

// The driver's delivery list: from 920 wide the wide shell (list beside the detail pane), below
// it the compact one; crossing 920 replaces the shell, and the new one asks for the list again.
// It provides the app-wide state holder to its content and never closes it. A list failure with
// status 400 opens the attendance dialog (one at a time); any other a snack bar.
class OrdersDeliveryPage : public QWidget {
public:
    explicit OrdersDeliveryPage(OrdersDeliveryPageServices services, QWidget* parent = nullptr);
    ~OrdersDeliveryPage() override;

    const OrdersDeliveryPageServices& services() const { return services_; }
    OrdersDeliveryBloc& bloc() const { return *services_.bloc; }
    bool isWide() const { return wide_; }
    OrdersDeliveryWideShell* wideShell() const;
    OrdersDeliveryCompactShell* compactShell() const;
    QWidget* shell() const { return shell_; }
    // The refresh of "Reload", pull to refresh and F5: the state back to its start, then a load.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void onState();

    OrdersDeliveryPageServices services_;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> shell_;
    bool wide_ = false;
    bool built_ = false;
    OrdersListState lastList_;
};

}  // namespace delivery
