#pragma once

#include <QHash>
#include <QStyledItemDelegate>
#include <optional>

#include "features/orders_delivery/view/widgets/list/order_card_painter.h"

class Clock;
class QListView;

namespace delivery {

class DeliveryListModel;
struct DeliveryListEntry;

// Paints the rows of a DeliveryListModel as the delivery cards, 12 apart, through a paint cache
// of its own; new rows or a changed row forget what was worked out for them.
class DeliveryCardDelegate : public QStyledItemDelegate {
public:
    static constexpr int kGap = 12;
    // The most cards painted ahead at once, from the first one shown.
    static constexpr int kMaxCardsAhead = 240;

    DeliveryCardDelegate(DeliveryListModel& model, bool desktop, Clock& clock, QListView* view);
    // Stops the pictures painted ahead for it (no worker paints once the list has gone).
    ~DeliveryCardDelegate() override;

    // What the cards measured and painted; forgotten on a theme, language or font change.
    card_paint::CardPaintCache& paintCache() const { return kept_; }

    // Forgets the heights, the look and the cards painted ahead (after new rows or a theme,
    // language or font change).
    void forget();
    void forgetRow(int row) {
        heights_.remove(row);
        contents_.remove(row);
    }
    const CardLook& look() const;
    static QRect cardRect(const QRect& item) { return item.adjusted(0, 0, 0, -kGap); }

    OrderCardPainter::OrderInput orderInput(const DeliveryListEntry& e) const;
    // The row's input with the key of what its card shows, kept for the row.
    OrderCardPainter::OrderInput orderInput(int row, const DeliveryListEntry& e) const;
    OrderCardPainter::GroupInput groupInput(const DeliveryListEntry& e) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int cardHeight(const DeliveryListEntry& e, int width) const;
    // Has the pictures of the cards from this row on painted on the work pool (where an image
    // painter rasterises text as the list's viewport does), so the cards painted next copy them.
    void paintAheadFrom(int row, int width) const;

    DeliveryListModel& model_;
    bool desktop_;
    Clock& clock_;
    QListView* view_;
    mutable card_paint::CardPaintCache kept_;
    mutable QHash<int, std::pair<int, int>> heights_;  // row -> (width, height)
    mutable QHash<int, card_paint::Key> contents_;      // row -> what its order card shows
    mutable std::optional<CardLook> look_;
    struct Ahead {
        int width = -1;  // none yet
        int from = 0;
        int to = 0;
    };
    mutable Ahead ahead_;
    mutable bool sharesKitCaches_ = false;
};

}  // namespace delivery
