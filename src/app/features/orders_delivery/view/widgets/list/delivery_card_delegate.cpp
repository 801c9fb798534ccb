/*
 * Paints and measures the rows of the delivery list through OrderCardPainter, keeping each row's
 * height and content key until the model says the row changed. sizeHint() works out a card's
 * height once per width, and paint() draws the card moved to its row's place. When paint() meets a
 * row outside the window last painted ahead, it first starts a new window there, so later cards
 * find their pictures in kept_. Heights, keys and the window go by row number, so a model reset
 * has to clear them.
 */
#include "features/orders_delivery/view/widgets/list/delivery_card_delegate.h"

#include <QListView>
#include <QPainter>

#include "features/orders_delivery/view/widgets/list/delivery_list_model.h"
#include "ui_kit/widgets/context_extension.h"

namespace delivery {

DeliveryCardDelegate::DeliveryCardDelegate(DeliveryListModel& model, bool desktop, Clock& clock, QListView* view)
    : QStyledItemDelegate(view), model_(model), desktop_(desktop), clock_(clock), view_(view) {
    // After a reset a row number may stand for another entry, so everything kept by row goes. A
    // data change keeps the rows in place, so only the changed ones are dropped; a new selection
    // arrives this way too.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { forget(); });
    connect(&model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        for (int row = from.row(); row <= to.row(); ++row) forgetRow(row);
    });
}

DeliveryCardDelegate::~DeliveryCardDelegate() = default;

// kept_ is left as it is. The cleared ahead_ has width -1, which no painted row has, so the next
// paint starts a new window.
void DeliveryCardDelegate::forget() {
    heights_.clear();
    contents_.clear();
    look_.reset();
    ahead_ = {};
}

// Worked out on first use; the reference holds only until forget().
const CardLook& DeliveryCardDelegate::look() const {
    if (!look_) look_ = CardLook::of(view_);
    return *look_;
}

// The input points into the entry, which must outlive it. The selection counts only on desktop,
// and sections are null unless the order is on site and has some.
OrderCardPainter::OrderInput DeliveryCardDelegate::orderInput(const DeliveryListEntry& e) const {
    const auto& sel = model_.selection();
    const bool selected = desktop_ && sel && sel->kind == OrderKind::order && e.order && sel->id == e.order->id;
    return {e.order ? &*e.order : nullptr, e.onSite && !e.sections.isEmpty() ? &e.sections : nullptr, selected};
}

// The key pointer leads into contents_, so use the input before another row is added or this one
// is forgotten.
OrderCardPainter::OrderInput DeliveryCardDelegate::orderInput(int row, const DeliveryListEntry& e) const {
    OrderCardPainter::OrderInput input = orderInput(e);
    if (!input.order) return input;
    auto it = contents_.find(row);
    if (it == contents_.end()) it = contents_.insert(row, OrderCardPainter::contentKey(input, look()));
    input.content = &*it;
    return input;
}

OrderCardPainter::GroupInput DeliveryCardDelegate::groupInput(const DeliveryListEntry& e) const {
    const auto& sel = model_.selection();
    std::optional<qint64> selected;
    if (desktop_ && sel && sel->kind == OrderKind::sub) selected = sel->id;
    return {e.group ? &*e.group : nullptr, selected, e.parent.has_value()};
}

void DeliveryCardDelegate::paintAheadFrom(int from, int width) const {
    if (!sharesKitCaches_) {  // the view stands in its window by its first paint
        kept_.shareKitCachesOf(view_);
        sharesKitCaches_ = true;
    }
    // The end is exclusive and stops at the last row: from row 100 of 301 the window is 100 to
    // 301, from row 10 of 500 it is 10 to 250.
    const int to = std::min<int>(int(model_.entries().size()), from + kMaxCardsAhead);
    // Set before the early return below, so that without a context the other cards of the window
    // don't try again.
    ahead_ = {width, from, to};
    // The workers read the rows of this list (its copy shares them until the model changes).
    const auto rows = std::make_shared<const QList<DeliveryListEntry>>(model_.entries());
    const auto context =
        OrderCardPainter::AheadContext::of(kept_, look(), card_paint::PictureTarget::of(*view_->viewport()), rows);
    if (!context) return;
    // Each card's pictures are handed to the workers as soon as its height is known, so they
    // begin with the first cards while the others are measured.
    const QStyleOptionViewItem option;
    // The lambda refers to locals and fills heights_ and contents_, so it must run on this thread,
    // before this function returns.
    kept_.paintAhead(to - from, OrderCardPainter::kMostPicturesAhead, [&](int i) -> QList<card_paint::AheadPicture> {
        const int row = from + i;
        const DeliveryListEntry& e = (*rows)[row];
        if (e.kind == DeliveryListEntry::Kind::space) return {};
        const QRect card = cardRect(QRect(QPoint(0, 0), sizeHint(option, model_.index(row))));
        if (e.kind == DeliveryListEntry::Kind::order)
            return OrderCardPainter::picturesAhead(kept_, card, orderInput(row, e), context, clock_);
        return OrderCardPainter::picturesAhead(card, groupInput(e), context);
    });
}

void DeliveryCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const DeliveryListEntry* e = model_.entryAt(index.row());
    if (!e || e->kind == DeliveryListEntry::Kind::space) return;
    const QRect card = cardRect(option.rect);
    // Scrolling up past the window's first row starts a new window as well, from that row down.
    if (option.rect.width() != ahead_.width || index.row() < ahead_.from || index.row() >= ahead_.to)
        paintAheadFrom(index.row(), option.rect.width());
    painter->save();
    painter->translate(card.topLeft());
    const QRect local(0, 0, card.width(), card.height());
    if (e->kind == DeliveryListEntry::Kind::order)
        OrderCardPainter::paint(kept_, *painter, local, orderInput(index.row(), *e), look(), clock_);
    else OrderCardPainter::paint(kept_, *painter, local, groupInput(*e), look());
    painter->restore();
}

// Measures without the content key, so asking for heights doesn't fill contents_.
int DeliveryCardDelegate::cardHeight(const DeliveryListEntry& e, int width) const {
    return e.kind == DeliveryListEntry::Kind::order ? OrderCardPainter::height(kept_, orderInput(e), width, look())
                                                    : OrderCardPainter::height(kept_, groupInput(e), width, look());
}

QSize DeliveryCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const int width = view_->viewport()->width();
    const DeliveryListEntry* e = model_.entryAt(index.row());
    if (!e || width <= 0) return {std::max(width, 0), 0};
    if (e->kind == DeliveryListEntry::Kind::space) return {width, int(ctx::deviceSizeHeight(view_) * 0.05)};
    const auto cached = heights_.constFind(index.row());
    // A height kept for another width doesn't count and is overwritten below.
    if (cached != heights_.constEnd() && cached->first == width) return {width, cached->second};
    const int h = cardHeight(*e, width) + kGap;
    heights_.insert(index.row(), {width, h});
    return {width, h};
}

}  // namespace delivery
