#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "features/orders_delivery/view/state/orders_delivery_state.h"
#include "features/orders_delivery/view/widgets/detail/delivery_detail_services.h"
#include "features/orders_delivery/view/widgets/detail/on_site_group.h"

class AppActionButton;
class KitText;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace delivery {

class DeliveryTicker;
class OrdersDeliveryBloc;

// The detail side of the wide delivery layout: the selected order, a single sub-order, or an
// on-site order with all of its sub-orders, with the driver's actions; "No Order Selected"
// without a selection. When the selection, the lists or the running operation change, it updates
// its children in place (a section whose layout differs is built again), and opens the
// completion of an on-site order by itself (without the code) once all of its sub-orders are
// complete.
class DeliveryOrderDetailPane : public QWidget {
public:
    // What the body shows, resolved from the state on every rebuild.
    struct View {
        std::optional<Order> main;
        std::optional<SubOrder> lone;  // a sub-order shown alone
        bool closed = false;
        bool needsNotify = true;
        std::optional<QList<SubOrder>> subOrders;  // an on-site order's, sorted by id
        std::optional<qint64> completing;
        bool loading = false;
    };

    explicit DeliveryOrderDetailPane(DeliveryDetailServices services, QWidget* parent = nullptr);
    ~DeliveryOrderDetailPane() override;

    // None while nothing is selected (the empty state shows).
    const std::optional<View>& view() const { return view_; }
    // How many times the body was brought up to date.
    int renders() const { return renders_; }

    // The driver's actions, as the pane's buttons run them.
    void notifyCustomer();
    void completeOrder();
    void reportIssue();
    void pickUpSubOrder(const SubOrder& subOrder);
    void completeSubOrder(const SubOrder& subOrder);

    // The view's parts of a state (what the body shows), without the pane's own marks.
    static std::optional<View> resolve(const OrdersDeliveryState& state);

    // One card or strip of the body, kept while what it shows stays the same.
    struct SectionPlan;
    // One of the header's actions.
    struct ButtonPlan;

private:
    struct Gate;
    struct Section {
        QString name;
        QString shape;      // another shape builds the section again
        QString signature;  // another signature with the same shape updates it in place
        QWidget* widget = nullptr;
    };
    void onState();
    void react(const OrdersDeliveryState& state);
    void render();
    void ensureBody();
    void dropWidgets();
    void renderHeader(const QString& title, const QString& createdAt, const std::vector<ButtonPlan>& buttons);
    void placeSections(const std::vector<SectionPlan>& plans);
    void promptCompletion(const QString& reference);

    DeliveryDetailServices services_;
    QPointer<OrdersDeliveryBloc> bloc_;
    DeliveryTicker* ticker_;
    QVBoxLayout* column_;
    QWidget* empty_ = nullptr;
    QWidget* body_ = nullptr;
    KitText* title_ = nullptr;
    QWidget* createdLine_ = nullptr;
    KitText* createdAt_ = nullptr;
    QHBoxLayout* headerRow_ = nullptr;
    std::vector<AppActionButton*> buttons_;
    QString buttonsShape_;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* sectionList_ = nullptr;
    std::vector<Section> sections_;
    std::unique_ptr<Gate> gate_;
    std::optional<View> view_;
    int renders_ = 0;
    // The pane's own marks.
    bool notified_ = false;
    std::optional<ItemKey> shownKey_;
    std::optional<ItemKey> notifySentFor_;
    std::optional<qint64> completingSubOrder_;
    std::optional<QString> lastPrompted_;
};

}  // namespace delivery
