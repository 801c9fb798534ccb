#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "features/orders_management/view/state/orders_state.h"
#include "features/orders_management/view/widgets/shared/order_action_buttons.h"
#include "features/orders_management/view/widgets/detail/detail_items_section.h"

class KitText;
class OrderActionBar;
class OrderFlagTicker;
class QScrollArea;
class QVBoxLayout;

// What the detail pane reaches: the action buttons' needs and the order flag ticker.
struct OrdersDetailPaneDeps {
    OrderActionDeps actions;
    OrderFlagTicker* ticker = nullptr;
};

// "No Order Selected": the empty box animation over its title and message.
class EmptyDetail : public QWidget {
public:
    explicit EmptyDetail(QWidget* parent = nullptr);
};

// The order's QR in a 50 x 50 frame; a tap opens its document when it has one.
class HeaderWaybillQr : public QWidget {
public:
    HeaderWaybillQr(OrderPtr order, DocumentViewerDeps viewer, QWidget* parent = nullptr);
    bool opensDocument() const { return link_.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    OrderPtr order_;
    DocumentViewerDeps viewer_;
    std::optional<QString> link_;
};

// The header of an order's detail: close, parcel tile, reference and time, the action buttons
// and the QR, then the status, payment, shipping and location chips.
class DetailActionHeader : public QWidget {
public:
    DetailActionHeader(OrderPtr order, OrderActionDeps deps, std::function<void()> onClose, QWidget* parent = nullptr);

    // The buttons follow the editing flag and the scope's flow.
    void setActions(bool availabilityEditing, const OperationFlow& flow, std::function<void()> onCheckAvailability);
    OrderActionBar* actionBar() const { return bar_; }
    QStringList chipLabels() const;

private:
    void retranslate();

    OrderPtr order_;
    OrderActionDeps deps_;
    OrderActionBar* bar_;
    KitText* reference_;
    KitText* created_;
    QWidget* chips_;
};

// The order being looked at: the header over its sections. It keeps the availability check's
// editing and selections while it shows one order (by kind and id), and ends the editing when
// the order no longer offers the check.
class DetailBody : public QWidget {
public:
    DetailBody(OrderPtr order, std::optional<OrderConfigEntity> config, OrdersDetailPaneDeps deps,
               std::function<void()> onClose, QWidget* parent = nullptr);

    void setOrder(OrderPtr order, std::optional<OrderConfigEntity> config);
    void setFlow(const OperationFlow& flow);
    const OrderPtr& order() const { return order_; }
    bool isEditing() const { return editing_; }
    const QList<ItemAvailability>& selections() const { return selections_; }
    DetailActionHeader* header() const { return header_; }
    DetailItemsSection* items() const { return items_; }
    // The section widgets, in order.
    QList<QWidget*> sections() const;
    // The check-availability press: start editing, or confirm and stop.
    void checkAvailability();

private:
    void build();
    void scrollToItems();

    OrderPtr order_;
    std::optional<OrderConfigEntity> config_;
    OrdersDetailPaneDeps deps_;
    std::function<void()> onClose_;
    OperationFlow flow_;
    bool editing_ = false;
    QList<ItemAvailability> selections_;
    QVBoxLayout* column_;
    QPointer<DetailActionHeader> header_;
    QPointer<QScrollArea> scroll_;
    QPointer<DetailItemsSection> items_;
    QList<QPointer<QWidget>> sections_;
};

// The right side of the wide orders layouts: the selected order of the active scope, or the
// empty placeholder. It reports each ended operation of the scope once.
class OrdersDetailPane : public QWidget {
public:
    OrdersDetailPane(OrdersBloc& bloc, OrdersDetailPaneDeps deps, std::function<void()> onClose = {}, QWidget* parent = nullptr);

    DetailBody* body() const { return body_; }
    EmptyDetail* empty() const { return empty_; }

private:
    void render(const OrdersState& state);

    QPointer<OrdersBloc> bloc_;
    OrdersDetailPaneDeps deps_;
    std::function<void()> onClose_;
    OrderPtr shown_;
    std::optional<OrderConfigEntity> config_;
    OrderDataset dataset_ = OrderDataset::all;
    OperationFlow flow_;
    QVBoxLayout* column_;
    QPointer<DetailBody> body_;
    QPointer<EmptyDetail> empty_;
};
