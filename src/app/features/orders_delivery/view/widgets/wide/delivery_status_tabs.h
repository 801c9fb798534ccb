#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "features/orders_delivery/view/state/orders_delivery_state.h"

class AppCountBadge;
class KitText;
class QHBoxLayout;
class QScrollArea;

namespace delivery {

class OrdersDeliveryBloc;

// One status tab: the label (primary when selected), 8 apart its count; the selected one is
// underlined and takes no tap.
class DeliveryStatusTab : public QWidget {
public:
    DeliveryStatusTab(const QString& label, bool selected, int count, std::function<void()> onTap, QWidget* parent = nullptr);
    bool isSelected() const { return selected_; }
    int count() const { return count_; }
    QString label() const;
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool selected_;
    int count_;
    std::function<void()> onTap_;
    KitText* label_;
    AppCountBadge* badge_;
};

// The desktop status tabs, one per status of the last load in a row that scrolls sideways,
// each with the count of its status over both full lists (search and filters leave them as
// they are); six shimmering blocks before the first load, none once the load has failed (the
// list shows the failure). It rebuilds only when the statuses, the selected tab, the full lists
// or the failure change.
class DeliveryStatusTabs : public QWidget {
public:
    explicit DeliveryStatusTabs(OrdersDeliveryBloc& bloc, QWidget* parent = nullptr);

    // Per English status: 1 for each order id, 1 for each sub-order id (ids counted once, orders
    // and sub-orders apart), and under "all" their sum.
    static QHash<QString, int> counts(const QList<BaseOrder>& withAction, const QList<BaseOrder>& withoutAction);

    void render(const OrdersDeliveryState& state);
    bool showsSkeletons() const { return skeletons_ != nullptr; }
    QWidget* skeletons() const { return skeletons_; }
    QList<DeliveryStatusTab*> tabs() const { return tabs_; }
    int builds() const { return builds_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();
    void rebuild();

    QPointer<OrdersDeliveryBloc> bloc_;
    QScrollArea* scroll_;
    QWidget* row_ = nullptr;
    QWidget* skeletons_ = nullptr;
    QList<DeliveryStatusTab*> tabs_;
    QList<StatusEntry> statuses_;
    StatusEntry selected_;
    QList<BaseOrder> withAction_;
    QList<BaseOrder> withoutAction_;
    bool rendered_ = false;
    bool failed_ = false;
    int builds_ = 0;
};

}  // namespace delivery
