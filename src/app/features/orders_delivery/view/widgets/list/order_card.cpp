/*
 * Shows one order, or one group of sub-orders, as a widget that leaves measuring, drawing and hit
 * testing to OrderCardPainter. Each widget holds its own copy of the data and hands the painter an
 * input that points into it, with a look taken afresh on each call. OrderCard takes its clock and
 * paint cache from the ticker and attaches to it only while shown; PartialOrderCard has a cache of
 * its own and turns a hit into a header tap or a selection sent to the bloc.
 */
#include "features/orders_delivery/view/widgets/list/order_card.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/shared/delivery_ticker.h"

namespace delivery {

OrderCard::OrderCard(Order order, Options options, DeliveryTicker& ticker, QWidget* parent)
    : QWidget(parent), order_(std::move(order)), options_(std::move(options)), ticker_(&ticker) {
    setObjectName(QStringLiteral("orderCard"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Asks for the pill's area alone, which lets paintEvent() take its short way. An empty pill
    // asks for nothing.
    connect(&ticker, &DeliveryTicker::ticked, this, [this] {
        const QRect pill = pillRect();
        if (!pill.isEmpty()) update(pill);
    });
}

// ticker_ turns null when the ticker is destroyed, hence the fallback to the card's own cache.
card_paint::CardPaintCache& OrderCard::cache() const { return ticker_ ? ticker_->paintCache() : kept_; }

// Points into order_ and options_, so the input is good only while the card lives and these stay
// unchanged.
OrderCardPainter::OrderInput OrderCard::input() const {
    return {&order_, options_.sections ? &*options_.sections : nullptr, options_.isSelected};
}

QStringList OrderCard::texts() const {
    return ticker_ ? OrderCardPainter::texts(input(), CardLook::of(this), ticker_->clock()) : QStringList();
}

QRect OrderCard::pillRect() const {
    return ticker_ ? OrderCardPainter::pillRect(cache(), rect(), input(), CardLook::of(this), ticker_->clock()) : QRect();
}

// The height depends on the width, so the hint is the height at a width of 360.
QSize OrderCard::sizeHint() const { return {360, heightForWidth(360)}; }

int OrderCard::heightForWidth(int width) const { return OrderCardPainter::height(cache(), input(), width, CardLook::of(this)); }

void OrderCard::tap() {
    if (options_.onTap) options_.onTap();
    if (options_.openDetailsOnTap && options_.openDetails) options_.openDetails(order_);
}

void OrderCard::paintEvent(QPaintEvent* event) {
    // The clock comes from the ticker, so without one nothing is drawn.
    if (!ticker_) return;
    QPainter p(this);
    const CardLook look = CardLook::of(this);
    // A beat repaints the pill alone.
    const QRect pill = OrderCardPainter::pillRect(cache(), rect(), input(), look, ticker_->clock());
    // The short way needs the whole dirty rectangle inside the pill; one pixel beyond it, as when
    // the card is uncovered, paints the full card.
    if (!pill.isEmpty() && pill.contains(event->rect())) {
        OrderCardPainter::paintPill(cache(), p, rect(), input(), look, ticker_->clock());
        return;
    }
    OrderCardPainter::paint(cache(), p, rect(), input(), look, ticker_->clock());
}

void OrderCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OrderCardPainter::hit(rect(), input(), event->position().toPoint()).kind !=
                                                 CardHit::Kind::none)
        tap();
}

void OrderCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A card without a pill has nothing to count down, so it stays off the ticker.
    if (ticker_ && OrderCardPainter::showsPill(order_)) ticker_->attach(this);
}

void OrderCard::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Runs whether or not showEvent() attached the card, so detach() must accept a card it doesn't
    // hold.
    if (ticker_) ticker_->detach(this);
}

PartialOrderCard::PartialOrderCard(SubGroup group, Options options, OrdersDeliveryBloc& bloc, QWidget* parent)
    : QWidget(parent), group_(std::move(group)), options_(std::move(options)), bloc_(&bloc) {
    setObjectName(QStringLiteral("partialOrderCard"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

OrderCardPainter::GroupInput PartialOrderCard::input() const {
    return {&group_, options_.selectedSubOrderId, bool(options_.onHeaderTap)};
}

QStringList PartialOrderCard::texts() const { return OrderCardPainter::texts(input(), CardLook::of(this)); }

QSize PartialOrderCard::sizeHint() const { return {360, heightForWidth(360)}; }

int PartialOrderCard::heightForWidth(int width) const {
    return OrderCardPainter::height(kept_, input(), width, CardLook::of(this));
}

// Probes down the middle every 4 pixels at the widget's present size and returns a point 8 below
// the first hit: a sub-card from y 50 is missed at 48, hit at 52 and gives 60. A null point means
// no hit.
QPoint PartialOrderCard::pointOf(qint64 subOrderId) const {
    const CardLook look = CardLook::of(this);
    for (int y = 0; y < height(); y += 4) {
        const CardHit hit = OrderCardPainter::hit(kept_, rect(), input(), QPoint(width() / 2, y), look);
        if (hit.kind == CardHit::Kind::subOrder && hit.subOrderId == subOrderId) return {width() / 2, y + 8};
    }
    return {};
}

void PartialOrderCard::tapAt(const CardHit& hit) {
    if (hit.kind == CardHit::Kind::header) {
        if (options_.onHeaderTap) options_.onHeaderTap();
        return;
    }
    if (hit.kind != CardHit::Kind::subOrder) return;
    // With a header callback, a sub-card acts as part of the header: nothing is selected and no
    // details open.
    if (options_.onHeaderTap) {
        options_.onHeaderTap();
        return;
    }
    for (const SubOrder& s : group_.subOrders) {
        if (s.id != hit.subOrderId) continue;
        // The selection goes out before the details open. If the bloc has gone, only the selection
        // is skipped.
        if (bloc_) bloc_->add(DeliverySelectOrder{s});
        if (options_.openDetailsOnTap && options_.openDetails) options_.openDetails(s);
        return;
    }
}

void PartialOrderCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    OrderCardPainter::paint(kept_, p, rect(), input(), CardLook::of(this));
}

void PartialOrderCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A release outside the header and sub-cards reaches tapAt() too, which ignores it.
    tapAt(OrderCardPainter::hit(kept_, rect(), input(), event->position().toPoint(), CardLook::of(this)));
}

}  // namespace delivery
