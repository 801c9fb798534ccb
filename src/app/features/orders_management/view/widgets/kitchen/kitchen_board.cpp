/*
 * Keeps one child card per order and packs the cards into staggered columns. setOrders updates,
 * adds and drops cards, then relayout asks each card for its height at the column width and places
 * it. keys_ holds the display order and cards_ the widgets, so both must name the same orders when
 * relayout runs. The last width is kept for layouts started by new orders or a font or direction
 * change.
 */
#include "features/orders_management/view/widgets/kitchen/kitchen_board.h"

#include <QEvent>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <vector>

KitchenBoard::KitchenBoard(KitchenCard::Deps deps, QWidget* parent) : QWidget(parent), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("kitchenBoard"));
}

// Rounding up keeps columns within the maximum: width 800 leaves 768 inside, 780 / 362 is 2.15, so
// 3 columns of 248.
int KitchenBoard::columnCount(int width) {
    const int inner = std::max(0, width - 2 * kMargin);
    return std::max(1, int(std::ceil(double(inner + kGap) / double(kMaxColumn + kGap))));
}

void KitchenBoard::setOrders(const QList<OrderPtr>& orders) {
    QList<OrderKey> keys;
    keys.reserve(orders.size());
    QSet<OrderKey> seen;
    for (const OrderPtr& order : orders) {
        if (!order) continue;
        const OrderKey key = keyOf(*order);
        // The first order of a key wins; a repeat would place the same card twice.
        if (seen.contains(key)) continue;
        seen.insert(key);
        keys.append(key);
        if (KitchenCard* card = cards_.value(key)) {
            card->setOrder(order);
        } else {
            card = new KitchenCard(order, deps_, this);
            // setMarking reaches only existing cards, so a new one takes the current state here.
            card->setMarking(marking_ == key, blocked_);
            cards_.insert(key, card);
            card->show();
        }
    }
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (seen.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->deleteLater();
        // Deletion waits for the event loop, so the card is hidden at once.
        it.value()->hide();
        it = cards_.erase(it);
    }
    keys_ = std::move(keys);
    relayout(width_ > 0 ? width_ : width());
}

void KitchenBoard::setMarking(std::optional<OrderKey> marking, bool blocked) {
    marking_ = marking;
    blocked_ = blocked;
    for (auto it = cards_.cbegin(); it != cards_.cend(); ++it) it.value()->setMarking(marking == it.key(), blocked);
}

int KitchenBoard::relayout(int width) {
    width_ = width;
    const int columns = columnCount(width);
    const int inner = std::max(0, width - 2 * kMargin);
    const int columnWidth = std::max(1, (inner - (columns - 1) * kGap) / columns);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    std::vector<int> heights(std::size_t(columns), kMargin);
    for (const OrderKey& key : std::as_const(keys_)) {
        KitchenCard* card = cards_.value(key);
        // On a tie the first column wins, which fills rows from the start side.
        const auto shortest = std::min_element(heights.begin(), heights.end());
        const int column = int(shortest - heights.begin());
        int x = kMargin + column * (columnWidth + kGap);
        if (rtl) x = width - x - columnWidth;
        const int h = card->heightAt(columnWidth);
        const QRect place(x, *shortest, columnWidth, h);
        if (card->geometry() != place) card->setGeometry(place);
        *shortest += h + kGap;
    }
    const int tallest = *std::max_element(heights.begin(), heights.end());
    // Each used column ends in a gap, removed here: one card of 200 gives 16 + 200 + 12 = 228,
    // then 228 - 12 + 64 = 280.
    contentHeight_ = keys_.isEmpty() ? 0 : tallest - kGap + kBottom;
    return contentHeight_;
}

void KitchenBoard::repaintCards() {
    for (KitchenCard* card : std::as_const(cards_)) {
        card->refreshTone();
        card->update();
    }
}

QList<KitchenCard*> KitchenBoard::cards() const {
    QList<KitchenCard*> out;
    out.reserve(keys_.size());
    for (const OrderKey& key : keys_) out.append(cards_.value(key));
    return out;
}

void KitchenBoard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::FontChange) relayout(width_);
}
