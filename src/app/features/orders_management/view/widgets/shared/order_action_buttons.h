#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/dynamic_form/models/remote_options.h"
#include "features/orders_management/view/state/operation_flow.h"
#include "features/orders_management/view/state/order_action.h"
#include "features/orders_management/view/widgets/shared/document_viewer.h"

class Clock;
class OrdersBloc;

// Prints an order's ticket; ends when the print has ended.
using OrderTicketPrinter = std::function<QCoro::Task<>(QWidget* context, OrderPtr order)>;

// What the action buttons reach besides the order: the page's state holder (held weakly, as
// modals outlive pages), the document viewer and the ticket printer.
struct OrderActionDeps {
    QPointer<OrdersBloc> bloc;
    DocumentViewerDeps viewer;
    OrderTicketPrinter printTicket;
    // The run's clock for the flows' timers (the widget's clock when none).
    Clock* clock = nullptr;
    // The option pages of the split's responsible-location and driver fields.
    RemoteOptionsFetcher locationOptions;
    RemoteOptionsFetcher driverCountOptions;
};

// One button of an order, as the list decides it.
struct OrderActionButtonSpec {
    enum class Style { primary, secondary, danger, icon };
    QString key;  // an action key, or "print", "invoice", "waybill"
    QString label;
    QString icon;
    Style style = Style::secondary;
    bool loading = false;
    bool enabled = true;
    bool operator==(const OrderActionButtonSpec&) const = default;
};

// The buttons an order shows, in order: one per action orderActionsFor offers (their variant
// gives the style), then, on the desktop, the print button of a processing order, or the
// invoice or waybill button of an order without actions and QR. While the flow loads, the
// loading button spins and every other one is disabled; `printing` disables the print button.
QList<OrderActionButtonSpec> orderActionButtonSpecs(bool arabic, const OrderEntity& order, bool availabilityEditing,
                                                    bool compact, const OperationFlow& flow, bool printing = false);

// The label and icon of an action, by the editing and on-site flags.
QString orderActionLabel(bool arabic, OrderAction action, bool availabilityEditing, bool onSite);
QString orderActionIcon(OrderAction action, bool availabilityEditing, bool onSite);

// Carries out one action key: "assign_driver" opens the driver drawer, "complete" the code modal,
// "ready_for_pickup" and "return_order" send their event, "invoice" opens the invoice; any
// other key does nothing.
void handleOrderAction(QWidget* context, OrderPtr order, const QString& key, bool compact, const OrderActionDeps& deps);

// The buttons of an order as widgets, built afresh by the caller on every change. The
// check-availability press of an on-site order opens the sub-order split; of any other order it
// runs onCheckAvailability. onPrint runs the ticket print (the bar keeps its flag).
QList<QWidget*> orderActionButtons(QWidget* context, OrderPtr order, bool availabilityEditing, bool compact,
                                   const OperationFlow& flow, std::function<void()> onCheckAvailability,
                                   const OrderActionDeps& deps, bool printing = false,
                                   std::function<void()> onPrint = {});

// The buttons laid out in rows that wrap, aligned to the end, 10 apart and 8 between rows. It
// rebuilds them on a new order, flow or editing flag, and keeps the ticket print's flag so a
// second press while a print runs prints nothing.
class OrderActionBar : public QWidget {
public:
    OrderActionBar(OrderActionDeps deps, bool compact, QWidget* parent = nullptr);

    void setOrder(OrderPtr order, bool availabilityEditing, const OperationFlow& flow,
                  std::function<void()> onCheckAvailability);
    const QList<QWidget*>& buttons() const { return buttons_; }
    bool isPrinting() const { return printing_; }
    int buildCount() const { return buildCount_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    QCoro::Task<> print();
    int arrange(int width, bool apply) const;

    OrderActionDeps deps_;
    bool compact_;
    OrderPtr order_;
    bool editing_ = false;
    OperationFlow flow_;
    std::function<void()> onCheckAvailability_;
    bool printing_ = false;
    QList<QWidget*> buttons_;
    int buildCount_ = 0;
};
