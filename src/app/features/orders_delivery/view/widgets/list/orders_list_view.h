#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/orders_delivery/view/pages/delivery_route_args.h"
#include "features/orders_delivery/view/state/orders_delivery_state.h"

class AppFeedbackState;
class Clock;
class QListView;
class QStackedLayout;

namespace card_paint {
class CardPaintCache;
}

namespace delivery {

class DeliveryCardDelegate;
class DeliveryListModel;
class DeliveryTicker;
class OrdersDeliveryBloc;
struct DeliveryListEntry;
struct CardHit;

// The delivery list: the visible orders as cards in a list view over precomputed rows, painted
// by the cards' routine; while nothing is loaded three shimmering cards; an empty list's
// message; a first load's failure with "Re-try". A failed reload keeps the rows it showed. On
// the desktop a tap selects; in the compact layout it also opens the order (the on-site page for
// an on-site order, else the details page).
class OrdersListView : public QWidget {
public:
    struct Options {
        bool desktop = true;
        Clock* clock = nullptr;
        std::function<void(OrderDetailsPageArgs)> openDetails;
        std::function<void(OnSiteOrderDetailsArgs)> openOnSite;
        std::function<void()> onRetry;  // the page's refresh
    };
    enum class Shown { shimmer, list, empty, error };

    OrdersListView(OrdersDeliveryBloc& bloc, Options options, QWidget* parent = nullptr);
    ~OrdersListView() override;

    void render(const OrdersDeliveryState& state);
    Shown shown() const { return shown_; }
    QListView* list() const { return list_; }
    DeliveryListModel* model() const { return model_; }
    // What the cards measured and painted (its delegate's).
    card_paint::CardPaintCache& paintCache() const;
    AppFeedbackState* feedback() const { return feedback_; }
    // The rows shown (kept through a failed reload); none before the first load.
    const std::optional<QList<BaseOrder>>& shownRows() const { return rows_; }
    // Taps the row at the point of the list's viewport, as a click does.
    void tapAt(const QPoint& viewportPoint);
    // Where in the viewport the card of this order, or the sub-card of this sub-order, lies.
    QPoint pointOf(OrderKind kind, qint64 id) const;
    // The texts of the row's card, in paint order.
    QStringList textsAt(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void showPart(Shown what);
    void showRows(const QList<BaseOrder>& rows, const OrdersDeliveryState& state);
    void showFeedback(bool error);
    void tapOrder(const DeliveryListEntry& entry);
    void tapGroup(const DeliveryListEntry& entry, const CardHit& hit);
    void tick();
    void updateTicking();

    QPointer<OrdersDeliveryBloc> bloc_;
    Options options_;
    QStackedLayout* stack_;
    QListView* list_;
    DeliveryListModel* model_;
    DeliveryCardDelegate* delegate_;
    DeliveryTicker* ticker_ = nullptr;
    QWidget* shimmer_ = nullptr;
    AppFeedbackState* feedback_ = nullptr;
    Shown shown_ = Shown::shimmer;
    std::optional<QList<BaseOrder>> rows_;
    bool searching_ = false;
    FailurePtr failure_;
    bool pressed_ = false;
};

}  // namespace delivery
