/*
 * Feeds a scrolling list of stock cards and asks for the next page near its end.
 * InvetoryView::setItems() hands the rows to the model, which turns them into the smallest fitting
 * change, so a grown list keeps its scroll position. The delegate then measures and paints each
 * row by asking the model whether it is the loader or a card. After the layout the view reports
 * its scroll range to the paging controller, which reads hasMore() back from the model.
 */
#include "features/inventory/view/widgets/inventory_view.h"

#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <cmath>

#include "features/inventory/view/widgets/inventory_item_card.h"
#include "ui_kit/widgets/app_pagination_scroll_controller.h"
#include "ui_kit/widgets/context_extension.h"

namespace {
constexpr int kGap = 8;
// 16 above the 24 high arc and 16 below, 56 in all; paint() places the arc by the same 16 and 24.
constexpr int kLoaderHeight = 16 + 24 + 16;
}  // namespace

int InventoryCardsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(items_.size()) + (hasMore_ ? 1 : 0);
}

const InventoryItemEntity* InventoryCardsModel::itemAt(int row) const {
    return row >= 0 && row < items_.size() ? &items_[row].item() : nullptr;
}

QVariant InventoryCardsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const bool loader = index.row() >= items_.size();
    if (role == kLoaderRole) return loader;
    if (role == Qt::DisplayRole && !loader) return items_[index.row()]->name.en.value_or(QString());
    return {};
}

void InventoryCardsModel::setItems(const QList<InventoryRow>& items, bool hasMore) {
    // The size test comes first because std::equal reads as many new rows as are held. Two handles
    // to one entity count as equal without comparing the contents.
    const bool grows = items.size() >= items_.size() &&
                       std::equal(items_.begin(), items_.end(), items.begin(), [](const InventoryRow& a, const InventoryRow& b) {
                           return &a.item() == &b.item() || a == b;
                       });
    if (!grows) {
        beginResetModel();
        items_ = items;
        hasMore_ = hasMore;
        endResetModel();
        return;
    }
    // The loader sits at row items_.size(), so it goes before that size changes. The flag flips
    // between begin and end, since rowCount() counts it.
    if (hasMore_ && !hasMore) {
        beginRemoveRows({}, int(items_.size()), int(items_.size()));
        hasMore_ = false;
        endRemoveRows();
    }
    if (items.size() > items_.size()) {
        const int first = int(items_.size());
        // With 20 rows held and 50 given, rows 20 to 49 are inserted. A loader that stays is
        // pushed from row 20 to row 50.
        beginInsertRows({}, first, int(items.size()) - 1);
        items_ = items;
        endInsertRows();
    } else {
        items_ = items;
    }
    if (!hasMore_ && hasMore) {
        beginInsertRows({}, int(items_.size()), int(items_.size()));
        hasMore_ = true;
        endInsertRows();
    }
}

void InventoryCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = static_cast<const InventoryCardsModel*>(index.model());
    const QWidget* context = option.widget;
    if (index.data(InventoryCardsModel::kLoaderRole).toBool()) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(ctx::colorScheme(context).primary, 2.5, Qt::SolidLine, Qt::RoundCap));
        const QRectF arc(option.rect.center().x() - 12, option.rect.top() + 16, 24, 24);
        // Angles are in sixteenths of a degree: from 12 o'clock, 270 degrees clockwise. The inset
        // of 2 keeps the 2.5 wide stroke inside the 24 square.
        painter->drawArc(arc.adjusted(2, 2, -2, -2), 90 * 16, -270 * 16);
        painter->restore();
        return;
    }
    if (const InventoryItemEntity* item = model->itemAt(index.row()))
        InventoryItemCard::paint(*painter, QRectF(option.rect).adjusted(0, 0, 0, -kGap), *item, context);
}

// The height includes kGap, which paint() takes off again at the bottom; the two must change
// together.
QSize InventoryCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    if (index.data(InventoryCardsModel::kLoaderRole).toBool()) return QSize(width, kLoaderHeight);
    const auto* model = static_cast<const InventoryCardsModel*>(index.model());
    const InventoryItemEntity* item = model->itemAt(index.row());
    return QSize(width, (item ? InventoryItemCard::heightFor(*item, option.widget) : 0) + kGap);
}

InvetoryView::InvetoryView(std::function<void()> onLoadMore, Clock& clock, QWidget* parent) : QListView(parent) {
    setObjectName(QStringLiteral("invetoryView"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setUniformItemSizes(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    model_ = new InventoryCardsModel(this);
    setModel(model_);
    setItemDelegate(new InventoryCardDelegate(this));
    AppPaginationScrollController::Options options;
    options.hasMore = [this] { return model_->hasMore(); };
    scroll_ = new AppPaginationScrollController(clock, std::move(onLoadMore), options, this);
    scroll_->attach(this);
}

// Disposed here, while the model and the scroll bar still exist; the child objects go later, in
// the base destructors.
InvetoryView::~InvetoryView() { scroll_->dispose(); }

void InvetoryView::setItems(const QList<InventoryRow>& items, bool hasMore) {
    model_->setItems(items, hasMore);
    // A list whose rows never make it scroll reports no range change: it is checked once laid out.
    QPointer<InvetoryView> self(this);
    // Queued, so it runs from the event loop after this call. The layout is forced first, because
    // the bar's maximum would otherwise still describe the old rows.
    QMetaObject::invokeMethod(this, [self] {
        if (!self) return;
        self->doItemsLayout();
        const QScrollBar* bar = self->verticalScrollBar();
        self->scroll_->onRangeChanged(bar->value(), bar->maximum());
    }, Qt::QueuedConnection);
}

void InvetoryView::resetPaging() { scroll_->reset(); }
