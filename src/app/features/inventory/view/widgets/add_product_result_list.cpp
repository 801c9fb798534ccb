/*
 * Shows catalog results in a list view whose closed rows are painted, while the open row is
 * covered by a live AddProductTile. The model holds the rows, the ids being added and the loader
 * flag; the delegate draws from it and asks the list which item is open, to leave that row blank
 * and give it the tile's height. A click reaches toggleRow, which builds or drops the tile;
 * placeTile then lays out the rows before positionTile moves the tile onto its own. The open item
 * is remembered by id, so it survives a change of rows.
 */
#include "features/inventory/view/widgets/add_product_result_list.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/widgets/add_product_tile.h"
#include "ui_kit/widgets/app_pagination_scroll_controller.h"
#include "ui_kit/widgets/context_extension.h"

namespace {

constexpr int kGap = 12;
constexpr int kLoaderHeight = 56;

class ResultDelegate final : public QStyledItemDelegate {
public:
    ResultDelegate(AddProductResultList* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.data(AddProductResultModel::kLoaderRole).toBool()) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(ctx::colorScheme(option.widget).primary, 2.5, Qt::SolidLine, Qt::RoundCap));
            // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock: 90
            // * 16 starts at the top and -270 * 16 sweeps three quarters clockwise. The inset of 2
            // leaves room for the thick pen inside the 24-wide square.
            const QRectF arc(option.rect.center().x() - 12, option.rect.center().y() - 12, 24, 24);
            painter->drawArc(arc.adjusted(2, 2, -2, -2), 90 * 16, -270 * 16);
            painter->restore();
            return;
        }
        const InventoryItemEntity* item = list_->results()->itemAt(index.row());
        // The live tile covers the open row, so nothing is painted beneath it.
        if (!item || list_->expandedItem() == item->itemId) return;
        // The gap is part of the row's height and is cut off here: a tile 100 high has a row of
        // 112 and is painted in the upper 100.
        AddProductTile::paintCollapsed(*painter, QRectF(option.rect).adjusted(0, 0, 0, -kGap), *item,
                                       list_->results()->isAdding(item->itemId), option.widget);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int rowWidth = list_->viewport()->width();
        if (index.data(AddProductResultModel::kLoaderRole).toBool()) return QSize(rowWidth, kLoaderHeight);
        const InventoryItemEntity* item = list_->results()->itemAt(index.row());
        if (!item) return {};
        // If the id is set but no tile exists, the row falls through to its collapsed height.
        if (list_->expandedItem() == item->itemId && list_->expandedTile()) {
            AddProductTile* tile = list_->expandedTile();
            // Text that wraps in a narrow view can raise the height, and the larger of the two
            // values keeps the tile from falling below its size hint. The width is at least 1 even
            // before the view has a size.
            const int height = tile->hasHeightForWidth() ? tile->heightForWidth(std::max(1, rowWidth)) : tile->sizeHint().height();
            return QSize(rowWidth, std::max(height, tile->sizeHint().height()) + kGap);
        }
        return QSize(rowWidth, AddProductTile::collapsedHeight(*item, option.widget) + kGap);
    }

private:
    AddProductResultList* list_;
};

}  // namespace

int AddProductResultModel::rowCount(const QModelIndex& parent) const {
    // Three items give four rows while a page loads. A valid parent gives 0, since a flat list has
    // no children.
    return parent.isValid() ? 0 : int(items_.size()) + (loadingMore_ ? 1 : 0);
}

QVariant AddProductResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // The row just past the items is the loader. It has no entity behind it, so it must not be
    // used as an index into items_.
    const bool loader = index.row() >= items_.size();
    if (role == kLoaderRole) return loader;
    if (role == Qt::DisplayRole && !loader) return items_[index.row()]->name.en.value_or(QString());
    return {};
}

const InventoryItemEntity* AddProductResultModel::itemAt(int row) const {
    // Null for the loader row, and for -1, which rowOf returns for an unknown id. Do not keep the
    // pointer past the next setRows.
    return row >= 0 && row < items_.size() ? &items_[row].item() : nullptr;
}

int AddProductResultModel::rowOf(qint64 itemId) const {
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i]->itemId == itemId) return i;
    return -1;
}

void AddProductResultModel::setRows(const QList<InventoryRow>& items, QSet<qint64> adding, bool loadingMore) {
    // When only the adding ids differ, a data change repaints the rows without a reset. New rows
    // or a changed loader alter the row count or content and need the full reset.
    if (items == items_ && loadingMore == loadingMore_) {
        if (adding != adding_) {
            adding_ = std::move(adding);
            if (!items_.isEmpty()) Q_EMIT dataChanged(index(0), index(int(items_.size()) - 1));
        }
        return;
    }
    beginResetModel();
    items_ = items;
    adding_ = std::move(adding);
    loadingMore_ = loadingMore;
    endResetModel();
}

AddProductResultList::AddProductResultList(InventoryBloc& bloc, Clock& clock, QWidget* parent) : QListView(parent), bloc_(&bloc) {
    setObjectName(QStringLiteral("addProductResults"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    model_ = new AddProductResultModel(this);
    setModel(model_);
    setItemDelegate(new ResultDelegate(this));
    // Guarded, because the paging controller may call after the bloc is gone.
    QPointer<InventoryBloc> b(&bloc);
    AppPaginationScrollController::Options options;
    scroll_ = new AppPaginationScrollController(clock, [b] {
        if (b) b->loadMoreSourceCatalog();
    }, options, this);
    scroll_->attach(this);
}

AddProductResultList::~AddProductResultList() { scroll_->dispose(); }

void AddProductResultList::setRows(const QList<InventoryRow>& items, QSet<qint64> adding, bool loadingMore) {
    // Read before the model changes: an update to an empty list restarts the paging controller,
    // while a page added to shown rows leaves it alone.
    const bool fresh = model_->rowCount() == 0;
    model_->setRows(items, adding, loadingMore);
    if (fresh) scroll_->reset();
    // The open item has left the results. The tile is deleted later, and with expanded_ empty,
    // placeTile does not touch it in the meantime.
    if (expanded_ && model_->rowOf(*expanded_) < 0) {
        expanded_.reset();
        if (tile_) tile_->deleteLater();
    }
    if (tile_) tile_->setAdding(model_->isAdding(tile_->item().itemId));
    placeTile();
}

void AddProductResultList::toggleRow(int row) {
    const InventoryItemEntity* item = model_->itemAt(row);
    // An item being added keeps its tile, whose panel is still waiting for the outcome.
    if (!item || !bloc_ || model_->isAdding(item->itemId)) return;
    // The pointer is cleared at once because deleteLater waits for the event loop, and the layout
    // below must not see the old tile.
    if (tile_) {
        tile_->deleteLater();
        tile_ = nullptr;
    }
    // A tap on the open row only closes it; the new layout gives the row its collapsed height
    // again.
    if (expanded_ == item->itemId) {
        expanded_.reset();
        doItemsLayout();
        return;
    }
    expanded_ = item->itemId;
    AddProductTile::Options options;
    options.isAdding = false;
    QPointer<AddProductResultList> self(this);
    const qint64 id = item->itemId;
    // The tile calls this from inside its own methods, so the work is queued and the tile returns
    // before toggleRow deletes it. The id is tested again on arrival, since another row may have
    // been opened by then.
    options.onToggled = [self, id](bool open) {
        if (!self || open) return;
        QMetaObject::invokeMethod(self, [self, id] {
            if (self && self->expanded_ == id) self->toggleRow(self->model_->rowOf(id));
        }, Qt::QueuedConnection);
    };
    tile_ = new AddProductTile(*bloc_, *item, std::move(options), viewport());
    // Opened before it is placed, so the row height already includes the panel.
    tile_->setExpanded(true);
    tile_->show();
    placeTile();
    // Again once the tile has its fonts and layout.
    QMetaObject::invokeMethod(this, [self] {
        if (self) self->placeTile();
    }, Qt::QueuedConnection);
}

void AddProductResultList::placeTile() {
    if (!tile_ || !expanded_) return;
    const int row = model_->rowOf(*expanded_);
    if (row < 0) return;
    // The order counts: the tile's layout is brought up to date, the rows then take their heights
    // from its size, and only after that is the row's rectangle right for the tile.
    if (tile_->layout()) tile_->layout()->activate();
    doItemsLayout();
    positionTile();
}

void AddProductResultList::positionTile() {
    if (!tile_ || !expanded_) return;
    const int row = model_->rowOf(*expanded_);
    if (row < 0) return;
    tile_->setGeometry(visualRect(model_->index(row)).adjusted(0, 0, 0, -kGap));
}

// The base class goes first; rows may have moved by then, so the tile is set onto its row again.
void AddProductResultList::updateGeometries() {
    QListView::updateGeometries();
    positionTile();
}

void AddProductResultList::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    positionTile();
}

void AddProductResultList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // A new width can rewrap the open tile and change the height of its row, so the rows are laid
    // out before the tile is moved.
    if (tile_) {
        doItemsLayout();
        positionTile();
    }
}

void AddProductResultList::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && !index.data(AddProductResultModel::kLoaderRole).toBool()) toggleRow(index.row());
}
