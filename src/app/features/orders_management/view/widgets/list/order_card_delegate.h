#pragma once

#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>
#include <optional>

#include "features/orders_management/view/utils/order_flag_ticker.h"
#include "features/orders_management/view/widgets/list/order_card_painter.h"

class QListView;
class QVariantAnimation;

// Paints OrdersListModel rows as order cards (divider rows as day dividers): the given form, else desktop from a 920 wide
// window and compact below. Attached to a list view, it listens to the flag ticker while the
// view is shown with desktop cards in it, and a tick repaints only the flags of visible rows.
class OrderCardDelegate : public QStyledItemDelegate {
public:
    static constexpr int kGap = 12;  // between cards

    OrderCardDelegate(OrderFlagTicker& ticker, std::optional<OrderCardPainter::Form> form = std::nullopt,
                      QObject* parent = nullptr);
    ~OrderCardDelegate() override;

    // Sets itself as the view's delegate and lays the view out for cards of varying height.
    void attach(QListView* view);
    OrderCardPainter::Form formFor(const QWidget* view) const;
    // How many flags the last tick repainted.
    int lastTickRepaints() const { return lastTickRepaints_; }
    // The fade of the flags the last tick changed (stopped when none changes).
    const QVariantAnimation* flagFade() const { return flagFade_; }
    bool isListening() const { return subscription_.isActive(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateListening();
    void tick();
    QRectF cardRect(const QRect& itemRect) const;

    // Heights by order, for the width, form and language they were measured for: the view asks
    // for them on every item rectangle it needs.
    struct Height {
        int width = 0;
        OrderCardPainter::Form form = OrderCardPainter::Form::desktop;
        bool arabic = false;
        int height = 0;
    };
    mutable QHash<const OrderEntity*, Height> heights_;

    // The flags as last painted, by order id; on a tick, those that change fade from their old
    // look over 180 ms.
    static constexpr int kFlagFadeMs = 180;
    mutable QHash<int, OrderFlag> shownFlags_;
    QHash<int, OrderFlag> fadingFrom_;
    QVariantAnimation* flagFade_ = nullptr;
    int repaintFlags();  // the visible flags, repainted; how many

    OrderFlagTicker& ticker_;
    std::optional<OrderCardPainter::Form> form_;
    QPointer<QListView> view_;
    OrderFlagTicker::Subscription subscription_;
    int lastTickRepaints_ = 0;
};
