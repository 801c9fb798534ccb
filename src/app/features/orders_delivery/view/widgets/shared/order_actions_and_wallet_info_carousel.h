#pragma once

#include <QWidget>
#include <functional>

#include "features/orders_delivery/view/state/orders_delivery_state.h"
#include "features/orders_delivery/view/widgets/shared/carousel_models.h"

class AppActionButton;
class AppTextLink;
class GradientProgressBar;
class KitText;
class QVBoxLayout;

namespace delivery {

// The compact page's quick panel: the wallet's collected amount against the total with its
// progress, links to the wallet and the transfer page, and the two quick actions. It sends no
// event: each control runs the caller's callback.
class OrderActionSlider : public QWidget {
public:
    struct Actions {
        std::function<void()> details;    // the wallet page
        std::function<void()> transfer;   // the transfer page
        std::function<void()> scanOrder;  // the scan page in order mode
        std::function<void()> subOrder;   // the sub-order assignment modal
    };
    OrderActionSlider(const OrdersDeliveryState& state, Actions actions, QWidget* context, QWidget* parent = nullptr);

    void setState(const OrdersDeliveryState& state);
    const WalletFigures& figures() const { return figures_; }
    // The texts shown: the collected figure and the collected-of-total line; empty while shimmering.
    QString balanceText() const;
    QString remainingText() const;
    bool isShimmering() const { return shimmering_; }
    QList<ActionsTab> tabs() const;

private:
    void retranslate();
    void render();
    void rebuildBar();

    Actions actions_;
    WalletFigures figures_;
    bool shimmering_ = true;
    KitText* title_ = nullptr;
    AppTextLink* details_ = nullptr;
    QVBoxLayout* detailsSlot_ = nullptr;
    KitText* balance_ = nullptr;
    QWidget* balanceRow_ = nullptr;
    QWidget* balanceShimmer_ = nullptr;
    AppActionButton* transfer_ = nullptr;
    QVBoxLayout* barSlot_ = nullptr;
    GradientProgressBar* bar_ = nullptr;
    KitText* remainingCaption_ = nullptr;
    KitText* remaining_ = nullptr;
    QWidget* remainingShimmer_ = nullptr;
    QWidget* actionsRow_ = nullptr;
};

// The compact page's order summary: four counters in a fixed mosaic of six columns.
class OrdersStatisticsSlider : public QWidget {
public:
    OrdersStatisticsSlider(const OrdersDeliveryState& state, QWidget* parent = nullptr);
    void setState(const OrdersDeliveryState& state);
    const QList<OrdersCounts>& counts() const { return counts_; }

private:
    void retranslate();
    void render();

    QList<OrdersCounts> counts_;
    KitText* caption_ = nullptr;
    QList<QWidget*> tiles_;
};

}  // namespace delivery
