/*
 * Shows one page of inventory items in a grid with a paginator below it. items_ holds the items
 * and byId_ their positions; rows() turns them into cell values, while the delegate and the
 * thumbnails go from a row's id back to the full item through itemOf(). New data refills the
 * existing grid through setInput(), but a new text language builds another grid. Thumbnails are
 * widgets laid over cells, so they are installed again after the models reset, gain rows or change
 * their layout.
 */
#include "features/inventory/view/widgets/inventory_data_table.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "features/inventory/view/widgets/inventory_active_check.h"
#include "features/inventory/view/widgets/inventory_stock_pill.h"
#include "features/inventory/view/widgets/inventory_table_paginator.h"
#include "features/inventory/view/widgets/inventory_texts.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/image_thumb.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/custom_data_column.h"
#include "ui_kit/widgets/table/grid_row_model.h"
#include "ui_kit/widgets/table/pos_data_grid.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace {

const QString kId = QStringLiteral("_id");
const QString kImage = QStringLiteral("image");
const QString kActive = QStringLiteral("active");
const QString kStock = QStringLiteral("stock");
const QString kPrice = QStringLiteral("price");
const QString kDash = missing_value::text();

// The item id of a shown row: the grid keeps it under "_key" in its source rows.
qint64 idAt(const GridRowModel& model, const QModelIndex& shown) {
    // The view may show a proxy whose order differs from the source, so the index is mapped back
    // before it is used on rows(). Shown row 0 can be source row 5 after a sort.
    QModelIndex source = shown;
    if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(shown.model())) source = proxy->mapToSource(shown);
    if (!source.isValid() || source.row() >= model.rows().size()) return 0;
    const GridRow& row = model.rows()[source.row()];
    // The fallback is the "_id" cell, which rows() fills with the same item id.
    return row.value(QStringLiteral("_key"), row.value(kId)).toLongLong();
}

// Paints the cells that show more than text: the active mark, the stock pill and the price.
class StockCellDelegate final : public QStyledItemDelegate {
public:
    StockCellDelegate(const InventoryDataTable* table, QObject* parent) : QStyledItemDelegate(parent), table_(table) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const GridRowModel* model = table_->grid() ? table_->grid()->grid()->model() : nullptr;
        const GridColumn* column = model ? model->column(index.column()) : nullptr;
        const InventoryItemEntity* item = column ? itemAt(*model, index) : nullptr;
        // Plain text columns, and cells whose item cannot be found, get the standard painting.
        if (!item || (column->field != kActive && column->field != kStock && column->field != kPrice && column->field != kImage)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The cell's background and selection, without its text.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // The text must go, or the status word and the price number from rows() would show under
        // what is drawn here.
        background.text.clear();
        const QWidget* view = option.widget;
        (view ? view->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &background, painter, view);
        const QWidget* context = table_;
        const bool rtl = ctx::isRtl(context);
        const QRectF cell = QRectF(option.rect).adjusted(8, 0, -8, 0);
        // An image cell matches none of these branches and gets its background only, since its
        // picture is the widget that installThumbs() puts over it.
        if (column->field == kActive) {
            InventoryActiveCheck::paint(*painter, cell, item->isActive, context);
        } else if (column->field == kStock) {
            const InventoryStockPill pill = InventoryStockPill::fromItem(*item, true);
            const QSizeF size = pill.sizeHint(context);
            // The pill sits at the leading side at its own width. In a cell from 8 to 122, a pill
            // 60 wide starts at 8 left to right and at 62 right to left.
            pill.paint(*painter, QRectF(rtl ? cell.right() - size.width() : cell.left(), cell.top(), size.width(), cell.height()),
                       context);
        } else if (column->field == kPrice) {
            sar_amount::paint(*painter, cell, item->priceWithTax.text(2), ctx::font(context, TextRole::bodyMedium, 600),
                              ctx::colorScheme(context).onSurface, rtl ? Qt::AlignRight : Qt::AlignLeft, rtl ? Qt::RightToLeft : Qt::LeftToRight);
        }
    }

private:
    const InventoryItemEntity* itemAt(const GridRowModel& model, const QModelIndex& index) const {
        return table_->itemOf(idAt(model, index));
    }
    const InventoryDataTable* table_;
};

GridColumn textColumn(const QString& field, const QString& title, double minWidth, double width, bool sortable) {
    CustomDataColumn::TextOptions o;
    o.minWidth = minWidth;
    o.width = width;
    o.enableSorting = sortable;
    return CustomDataColumn::createTextColumn(field, title, o);
}

GridColumn numberColumn(const QString& field, const QString& title, const QString& format, double minWidth, double width,
                        bool sortable) {
    CustomDataColumn::NumberOptions o;
    o.minWidth = minWidth;
    o.width = width;
    o.enableSorting = sortable;
    o.numberFormat = format;
    return CustomDataColumn::createNumberColumn(field, title, o);
}

}  // namespace

InventoryDataTable::InventoryDataTable(QList<InventoryItemEntity> items, PaginationEntity pagination, QList<ItemTypeEntity> types,
                                       Options options, QWidget* parent)
    : QWidget(parent), pagination_(std::move(pagination)), types_(std::move(types)), options_(std::move(options)) {
    setObjectName(QStringLiteral("inventoryDataTable"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    items_ = std::move(items);
    // The index has to be filled before buildGrid(), because painting and thumbnails find their
    // items through it.
    for (int i = 0; i < items_.size(); ++i) byId_.insert(items_[i].itemId, i);
    // The first build appends the grid to column_, so it runs before the divider and the paginator
    // are added below.
    buildGrid();
    column_->addWidget(AppDivider::hairline());
    paginator_ = new InventoryTablePaginator({}, options_.pageSizes, options_.onPageChanged, options_.onPageSizeChanged, this);
    column_->addWidget(paginator_);
    syncPaginator();
    ThemeFollower::install(this, [this] {
        // Column titles and row texts are fixed when the grid is built, so a new language needs a
        // new grid. Otherwise a repaint is enough, as the delegate reads colours and fonts while
        // painting.
        if (grid_ && inventory_texts::textLanguage(this) != gridLanguage_) buildGrid();
        else if (grid_) grid_->grid()->view()->viewport()->update();
    });
}

// Falls back in steps: a dash for a missing or empty type, the entry's name in the current locale,
// and the raw type value when no entry matches or the entry has no such name.
QString InventoryDataTable::typeLabel(const std::optional<QString>& type, const QList<ItemTypeEntity>& types, const QWidget* c) {
    if (!type || type->isEmpty()) return kDash;
    for (const ItemTypeEntity& entry : types) {
        if (entry.value != type) continue;
        return entry.name.valueFor(ctx::locale(c)).value_or(*type);
    }
    return *type;
}

// Returns null for an unknown id. The pointer leads into items_, so it must not be kept across
// setInput(), which replaces the list.
const InventoryItemEntity* InventoryDataTable::itemOf(qint64 itemId) const {
    const auto it = byId_.constFind(itemId);
    return it == byId_.constEnd() ? nullptr : &items_[*it];
}

int InventoryDataTable::totalPages() const {
    if (pagination_.total < 1 || pagination_.perPage < 1) return 1;
    // Rounds up in whole numbers: 45 items at 20 a page give (45 + 19) / 20 = 3, and 40 items give
    // 59 / 20 = 2. An empty list still counts as one page, by the check above.
    return int((pagination_.total + pagination_.perPage - 1) / pagination_.perPage);
}

// The field names must match the keys that rows() inserts, and the delegate picks its cells by the
// same names.
GridColumns InventoryDataTable::columns() const {
    auto t = [this](const char* en, const char* ar) { return ctx::tr2(this, QString::fromUtf8(en), QString::fromUtf8(ar)); };
    GridColumn id = numberColumn(kId, kId, QStringLiteral("#,###"), 100, 150, false);
    // The id column stays in the grid for look-ups but is not shown.
    id.hidden = true;
    return {id,
            textColumn(kImage, t("Image", "صورة"), 70, 90, false),
            textColumn(kActive, t("Item Status", "حالة المنتج"), 80, 100, true),
            textColumn(QStringLiteral("category"), t("Category", "الفئة"), 140, 180, true),
            textColumn(QStringLiteral("type"), t("Type", "النوع"), 100, 130, true),
            textColumn(QStringLiteral("name"), t("Item Name", "اسم المنتج"), 200, 260, false),
            numberColumn(QStringLiteral("quantity"), t("Quantity", "الكمية"), QStringLiteral("#,##0"), 90, 110, true),
            textColumn(kStock, t("Stock", "المخزون"), 110, 130, false),
            textColumn(QStringLiteral("sku"), t("SKU", "رمز المنتج"), 90, 120, true),
            textColumn(QStringLiteral("barcode"), t("Barcode", "الباركود"), 120, 140, true),
            numberColumn(kPrice, t("Price", "السعر"), QStringLiteral("#,##0.00"), 110, 130, true),
            textColumn(QStringLiteral("tax"), t("Tax%", "الضريبة %"), 80, 100, false)};
}

GridRows InventoryDataTable::rows() const {
    const QString language = ctx::locale(this);
    const bool ar = ctx::isAr(this);
    GridRows out;
    out.reserve(items_.size());
    for (const InventoryItemEntity& item : items_) {
        QString category = kDash;
        // The dash stays both when the item has no category and when the category has no name in
        // this language.
        if (item.category)
            if (std::optional<QString> name = item.category->name.valueFor(language)) category = *name;
        GridRow row;
        row.insert(kId, item.itemId);
        row.insert(kImage, QString());
        row.insert(kActive, item.isActive ? (ar ? QStringLiteral("مفعل") : QStringLiteral("Active"))
                                          : (ar ? QStringLiteral("غير مفعل") : QStringLiteral("Inactive")));
        row.insert(QStringLiteral("category"), category);
        row.insert(QStringLiteral("type"), typeLabel(item.type, types_, this));
        row.insert(QStringLiteral("name"), item.name.valueFor(language).value_or(QString()));
        // A missing quantity is shown as 0, unlike a missing SKU or barcode, which gets the dash.
        row.insert(QStringLiteral("quantity"), item.quantity.value_or(0));
        // Left empty because the delegate draws the stock pill from the item itself.
        row.insert(kStock, QString());
        row.insert(QStringLiteral("sku"), item.sku.value_or(kDash));
        row.insert(QStringLiteral("barcode"), item.barcode.value_or(kDash));
        row.insert(kPrice, item.priceWithTax.toDouble());
        row.insert(QStringLiteral("tax"), inventory_texts::taxText(item.taxPercent));
        out.append(row);
    }
    return out;
}

// Makes a grid from the current items and language. The first call adds it to the layout; later
// calls put it in the old grid's place, so the divider and paginator stay below it.
void InventoryDataTable::buildGrid() {
    PosDataGrid* old = grid_;
    gridLanguage_ = inventory_texts::textLanguage(this);
    PosDataGrid::Options o;
    o.mode = PosGridMode::selectRow;
    o.borderRadius = 0;
    o.rowHeight = 56;
    // The grid's callback holds a guarded pointer, so a call after this widget is gone does
    // nothing.
    QPointer<InventoryDataTable> self(this);
    o.onStateManager = [self](GridController* controller) {
        if (self) self->gridLoaded(controller);
    };
    grid_ = new PosDataGrid(columns(), rows(), std::move(o), this);
    grid_->setObjectName(QStringLiteral("inventoryGrid"));
    // A view does not own its delegate; with the grid as parent, the delegate is deleted together
    // with the grid it serves.
    delegate_ = new StockCellDelegate(this, grid_);
    grid_->grid()->view()->setItemDelegate(delegate_);
    if (old) {
        column_->replaceWidget(old, grid_);
        old->deleteLater();
    } else {
        column_->addWidget(grid_, 1);
    }
    GridRowModel* model = grid_->grid()->model();
    QAbstractItemModel* shown = grid_->grid()->view()->model();
    // Queued so that the view finishes handling the model's signal first; a reset makes it drop
    // its cell widgets. Several runs in a row do little, as installThumbs() skips cells that
    // already hold the right item.
    auto later = [this] { QMetaObject::invokeMethod(this, [this] { installThumbs(); }, Qt::QueuedConnection); };
    connect(model, &QAbstractItemModel::modelReset, this, later);
    connect(model, &QAbstractItemModel::rowsInserted, this, later);
    // Layout changes are watched on the model the view shows, as that one may be a proxy with its
    // own row order.
    connect(shown, &QAbstractItemModel::layoutChanged, this, later);
}

void InventoryDataTable::gridLoaded(GridController* controller) {
    // Thumbnails go in before the caller's callback receives the controller.
    installThumbs();
    if (options_.onStateManager) options_.onStateManager(controller);
}

// Goes through the shown rows and gives each image cell a thumbnail of the item now in that row.
// It can be run again at any time.
void InventoryDataTable::installThumbs() {
    if (!grid_) return;
    QTableView* view = grid_->grid()->view();
    GridRowModel* model = grid_->grid()->model();
    const int imageColumn = model->sectionOf(kImage);
    QAbstractItemModel* shown = view->model();
    if (imageColumn < 0 || !shown) return;
    for (int row = 0; row < shown->rowCount(); ++row) {
        const QModelIndex index = shown->index(row, imageColumn);
        const qint64 id = idAt(*model, index);
        // The id stored on the holder tells whose picture it is: a holder for item 7 stays while
        // the row shows item 7 and is replaced once the row shows item 9.
        if (QWidget* existing = view->indexWidget(index); existing && existing->property("itemId").toLongLong() == id) continue;
        const InventoryItemEntity* item = itemOf(id);
        if (!item) continue;
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(8, 4, 8, 4);
        auto* thumb = new ImageThumb(item->image.value_or(QString()), id, 32, 32, 6.0, holder);
        layout->addWidget(thumb, 0, Qt::AlignLeading | Qt::AlignVCenter);
        holder->setProperty("itemId", id);
        // The view takes ownership of the holder and deletes the one it replaces.
        view->setIndexWidget(index, holder);
    }
}

// Takes a new page of data into the existing grid. The members are replaced first, because
// columns(), rows() and the delegate all read from them.
void InventoryDataTable::setInput(QList<InventoryItemEntity> items, PaginationEntity pagination, QList<ItemTypeEntity> types) {
    items_ = std::move(items);
    byId_.clear();
    for (int i = 0; i < items_.size(); ++i) byId_.insert(items_[i].itemId, i);
    pagination_ = std::move(pagination);
    types_ = std::move(types);
    grid_->setInput(columns(), rows());
    // Stock cells hold the same empty value before and after, so a changed stock level would not
    // show up as a changed cell; the repaint draws it from the new item.
    grid_->grid()->view()->viewport()->update();
    syncPaginator();
}

void InventoryDataTable::syncPaginator() {
    InventoryTablePaginator::Input in;
    in.currentPage = int(pagination_.currentPage);
    in.totalPages = totalPages();
    in.total = int(pagination_.total);
    // Without a usable page size, the number of items at hand stands in: 12 items with perPage 0
    // are given as one page of 12.
    in.perPage = pagination_.perPage < 1 ? int(items_.size()) : int(pagination_.perPage);
    paginator_->setInput(in);
}
