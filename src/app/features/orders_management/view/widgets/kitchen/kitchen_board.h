#pragma once

#include <QHash>
#include <QList>
#include <QWidget>
#include <optional>

#include "features/orders_management/view/state/order_list.h"
#include "features/orders_management/view/widgets/kitchen/kitchen_card.h"

// The kitchen's staggered board: as many columns as fit at most 350 wide, each card placed in
// the shortest column, 12 apart, 16 around and 64 below. A card is kept per (type, id): a new
// copy of an order updates its card in place, and only the cards whose place changed move.
class KitchenBoard : public QWidget {
public:
    static constexpr int kMaxColumn = 350;
    static constexpr int kGap = 12;
    static constexpr int kMargin = 16;
    static constexpr int kBottom = 64;

    explicit KitchenBoard(KitchenCard::Deps deps, QWidget* parent = nullptr);

    void setOrders(const QList<OrderPtr>& orders);
    // The card of `marking` spins; with `blocked` every card's button is held.
    void setMarking(std::optional<OrderKey> marking, bool blocked);
    // Lays the cards out for the width; returns the height the board needs.
    int relayout(int width);
    // The 30-second beat: every card takes its time waiting and tone again.
    void repaintCards();

    static int columnCount(int width);
    int contentHeight() const { return contentHeight_; }
    KitchenCard* cardOf(const OrderKey& key) const { return cards_.value(key); }
    // The cards in the orders' order.
    QList<KitchenCard*> cards() const;
    int cardCount() const { return int(keys_.size()); }

protected:
    void changeEvent(QEvent* event) override;

private:
    KitchenCard::Deps deps_;
    QHash<OrderKey, KitchenCard*> cards_;
    QList<OrderKey> keys_;
    std::optional<OrderKey> marking_;
    bool blocked_ = false;
    int width_ = 0;
    int contentHeight_ = 0;
};
