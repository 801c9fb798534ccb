/*
 * Shows the order items as a table with a read-only and an editing mode. The model supplies texts
 * and the current selection, the delegate and the header paint from it, and real editor widgets
 * are laid over the quantity cells while editing. Clicks and quantity changes leave through the
 * callbacks; after the selection has changed, selectionChanged_ brings editors and check boxes up
 * to date. Mode and language changes reset the model, so they must be followed by placing the
 * editors and then sizing the columns. The table reports its full height as its size hint, as its
 * own scroll bars are off.
 */
#include "features/orders_management/view/widgets/detail/order_items_table.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "features/orders_management/view/utils/order_method_labels.h"
#include "features/orders_management/view/utils/order_chip_styles.h"
#include "features/orders_management/view/widgets/detail/detail_section.h"
#include "features/orders_management/view/widgets/detail/item_parts.h"
#include "features/orders_management/view/widgets/detail/quantity_editor.h"
#include "features/orders_management/view/widgets/shared/order_chip.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace {

constexpr int kCheckWidth = 48;
constexpr int kRowHeight = 48;
constexpr int kEditingRowHeight = 52;
constexpr int kHeaderHeight = 40;
// Used for painting, for the header's width hint and for hit-testing the copy glyph, so a change
// moves all of them together.
constexpr int kCellPadding = 10;

QColor tint(const QWidget* c, double alpha) {
    QColor color = ctx::colorScheme(c).outline;
    color.setAlphaF(float(alpha));
    return color;
}

// AlignAbsolute stops Qt from swapping left and right for right-to-left text. Callers therefore
// pass a physical side, resolved through startOf or endOf. ltrRun keeps SKUs and numbers in
// left-to-right order even in an Arabic table.
QTextOption cellOption(Qt::Alignment align, bool rtl, bool ltrRun = false) {
    QTextOption option(align | Qt::AlignVCenter | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(ltrRun ? Qt::LeftToRight : (rtl ? Qt::RightToLeft : Qt::LeftToRight));
    return option;
}

Qt::Alignment startOf(bool rtl) { return rtl ? Qt::AlignRight : Qt::AlignLeft; }
Qt::Alignment endOf(bool rtl) { return rtl ? Qt::AlignLeft : Qt::AlignRight; }

class ItemsHeader : public QHeaderView {
public:
    ItemsHeader(const OrderItemsTableModel* model, std::function<void()> toggleAll, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent), model_(model), toggleAll_(std::move(toggleAll)) {
        setObjectName(QStringLiteral("orderItemsHeader"));
        setSectionsClickable(true);
        setHighlightSections(false);
        setFixedHeight(kHeaderHeight);
        setSectionResizeMode(QHeaderView::Fixed);
        // All sections are clickable, but just the check column has an action; clicks on the other
        // titles do nothing.
        connect(this, &QHeaderView::sectionClicked, this, [this](int section) {
            if (section == OrderItemsTableModel::check && toggleAll_) toggleAll_();
        });
    }

protected:
    // What a title needs as painted: its longest word (a narrow column wraps it onto two lines),
    // with the cell's padding on both sides.
    QSize sectionSizeFromContents(int section) const override {
        if (section == OrderItemsTableModel::check) return {kCheckWidth, height()};
        const QFontMetrics fm(ctx::font(this, TextRole::labelMedium));
        int widest = 0;
        for (const QString& word : model_->headerData(section, Qt::Horizontal).toString().split(u' ', Qt::SkipEmptyParts))
            widest = std::max(widest, fm.horizontalAdvance(word));
        // For "Unit price" the wider of the two words counts: if it measures 31, the hint is 31 +
        // 20 + 1 = 52, one pixel more than text and padding need.
        return {widest + 2 * kCellPadding + 1, height()};
    }

    void paintEvent(QPaintEvent*) override {
        // A header view is a scroll area, so painting has to target its viewport rather than the
        // widget itself.
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), tint(this, 0.05));
        const bool rtl = ctx::isRtl(this);
        for (int section = 0; section < count(); ++section) {
            if (isSectionHidden(section)) continue;
            // sectionViewportPosition already accounts for a right-to-left header, so the cell
            // needs no mirroring here.
            const QRect cell(sectionViewportPosition(section), 0, sectionSize(section), height());
            if (section == OrderItemsTableModel::check) {
                // The state of this box is computed from the selection at each paint and not
                // stored, which is why a selection change must also repaint the header.
                item_parts::paintCheckbox(p, QRectF(cell), model_->selection().allChecked(model_->items()), this);
                continue;
            }
            QFont font = ctx::font(this, TextRole::labelMedium);
            p.setFont(font);
            p.setPen(tint(this, 0.7));
            const Qt::Alignment align = section == OrderItemsTableModel::quantity || section == OrderItemsTableModel::unitPrice
                                            ? Qt::AlignHCenter
                                            : (section == OrderItemsTableModel::total ? endOf(rtl) : startOf(rtl));
            QTextOption option = cellOption(align, rtl);
            // Replaces the NoWrap of cellOption. The column width is guaranteed for the longest
            // word, not for the whole title, so a title of two words may need a second line.
            option.setWrapMode(QTextOption::WordWrap);
            p.drawText(QRectF(cell.adjusted(kCellPadding, 0, -kCellPadding, 0)),
                       model_->headerData(section, Qt::Horizontal).toString(), option);
        }
    }

private:
    const OrderItemsTableModel* model_;
    std::function<void()> toggleAll_;
};

class ItemsDelegate : public QStyledItemDelegate {
public:
    explicit ItemsDelegate(OrderItemsTable* table) : QStyledItemDelegate(table), table_(table) {}

    // Paints the cell contents entirely here without calling the base delegate. The painter is
    // shared between cells, so its state is saved first and restored at the end; cases leave
    // through break, not return, to reach that restore.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const OrderItemsTableModel* model = table_->itemsModel();
        const int row = index.row();
        const bool rtl = ctx::isRtl(table_);
        const ColorScheme& scheme = ctx::colorScheme(table_);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (row % 2 == 1) p->fillRect(option.rect, tint(table_, 0.05));
        const QRectF cell = QRectF(option.rect).adjusted(kCellPadding, 0, -kCellPadding, 0);
        const OrderItemEntity& item = model->itemAt(row);
        const QFont body = ctx::font(table_, TextRole::bodySmall);
        p->setFont(body);
        p->setPen(scheme.onSurface);
        switch (index.column()) {
        case OrderItemsTableModel::check:
            // Items with a quantity below 1 cannot be selected and get no box, matching the click
            // handling and allChecked().
            if (item.quantity >= 1)
                item_parts::paintCheckbox(*p, QRectF(option.rect), model->selection().checked.at(row), table_);
            break;
        case OrderItemsTableModel::name: {
            const QRectF avatar(rtl ? cell.right() - 24 : cell.left(), cell.center().y() - 12, 24, 24);
            item_parts::paintAvatar(*p, avatar, item.type, rtl);
            // The 32 is the 24 wide avatar plus a gap of 8, taken from the leading side in either
            // direction.
            const QRectF text = rtl ? cell.adjusted(0, 0, -32, 0) : cell.adjusted(32, 0, 0, 0);
            const QString name = index.data().toString();
            p->drawText(text, bidi::elided(name, body, text.width()), cellOption(startOf(rtl), rtl));
            break;
        }
        case OrderItemsTableModel::sku: {
            const QString sku = index.data().toString();
            // Asks the item, not the model text, because data() returns a placeholder for a
            // missing SKU and that must not get a copy glyph.
            const bool copyable = item.sku && !item.sku->trimmed().isEmpty();
            const QFont mono = body;
            const double glyph = copyable ? 13 + 6 : 0;
            const QRectF text = rtl ? cell.adjusted(glyph, 0, 0, 0) : cell.adjusted(0, 0, -glyph, 0);
            // Limits the box to the text's real width so that the glyph follows the SKU instead of
            // sitting at the cell's end. With 120 available and a SKU 60 wide, the text area is
            // 101, the box 61, and the glyph starts 67 from the left. skuCopyRect repeats this
            // calculation, so both must change together.
            const double width = std::min(text.width(), QFontMetricsF(mono).horizontalAdvance(sku) + 1);
            const QRectF shown(rtl ? text.right() - width : text.left(), text.top(), width, text.height());
            p->drawText(shown, QFontMetricsF(mono).elidedText(sku, Qt::ElideRight, shown.width() + 0.5),
                        cellOption(Qt::AlignLeft, rtl, true));
            if (copyable) {
                const double x = rtl ? shown.left() - 6 - 13 : shown.right() + 6;
                KitIcons::paint(*p, QRectF(x, cell.center().y() - 6.5, 13, 13), QStringLiteral("copy"), scheme.outline);
            }
            break;
        }
        case OrderItemsTableModel::type: {
            if (item.type.isEmpty()) break;
            const OrderChipLook look{order_method_labels::itemTypeLabel(ctx::isAr(table_), item.type), order_chip_styles::itemTypeColors(item.type), {}, std::nullopt,
                                     QMarginsF(8, 3, 8, 3), 13};
            const QFont font = order_chip_paint::font(table_);
            QSizeF size = order_chip_paint::size(look, font);
            // A label wider than its column is held to the cell, so the chip does not run into the
            // next one.
            size.setWidth(std::min(size.width(), cell.width()));
            const QRectF chip(rtl ? cell.right() - size.width() : cell.left(), cell.center().y() - size.height() / 2,
                              size.width(), size.height());
            order_chip_paint::paint(*p, chip, look, font, ctx::isDark(table_), rtl);
            break;
        }
        case OrderItemsTableModel::quantity:
            // When the row is editable a QuantityEditor covers this cell. Drawing the number as
            // well would leave it visible behind the editor.
            if (!model->isEditable() || item.quantity < 1)
                p->drawText(cell, index.data().toString(), cellOption(Qt::AlignHCenter, rtl, true));
            break;
        case OrderItemsTableModel::unitPrice:
            p->drawText(cell, index.data().toString(), cellOption(Qt::AlignHCenter, rtl, true));
            break;
        case OrderItemsTableModel::total:
            p->drawText(cell, index.data().toString(), cellOption(endOf(rtl), rtl, true));
            break;
        default: break;
        }
        p->restore();
    }

private:
    OrderItemsTable* table_;
};

}  // namespace

// True when each item that can be selected is checked. Items with a quantity below 1 are skipped:
// quantities 2, 0, 1 with checks true, false, true give true. With no selectable item, as in an
// empty list, the result is false, so the header box does not appear checked. The loop stops at
// the shorter of the two lists.
bool ItemSelectionState::allChecked(const QList<OrderItemEntity>& items) const {
    bool any = false;
    for (qsizetype i = 0; i < items.size() && std::size_t(i) < checked.size(); ++i) {
        if (items[i].quantity < 1) continue;
        any = true;
        if (!checked[std::size_t(i)]) return false;
    }
    return any;
}

OrderItemsTableModel::OrderItemsTableModel(const QList<OrderItemEntity>& items, const ItemSelectionState& selection,
                                           QObject* parent)
    : QAbstractTableModel(parent), items_(items), selection_(selection) {}

// The language affects both titles and item names, so the header is notified separately and the
// cells follow through the reset.
void OrderItemsTableModel::setLanguage(bool arabic, QString languageCode) {
    arabic_ = arabic;
    languageCode_ = std::move(languageCode);
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount_ - 1);
    refresh();
}

void OrderItemsTableModel::setEditable(bool editable) {
    editable_ = editable;
    refresh();
}

// A reset tells the view that everything may have changed. The view drops its index widgets in
// response, so quantity editors have to be placed again afterwards.
void OrderItemsTableModel::refresh() {
    beginResetModel();
    endResetModel();
}

// Returns 0 for a valid parent because the table is flat and cells have no children; columnCount
// does the same.
int OrderItemsTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(items_.size()); }
int OrderItemsTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnCount_; }

// Answers the display role alone, since the delegate handles fonts, colours and alignment.
QVariant OrderItemsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= items_.size()) return {};
    const OrderItemEntity& item = items_.at(index.row());
    switch (index.column()) {
    case name: return item_parts::itemName(item, languageCode_);
    case sku: return item.sku && !item.sku->trimmed().isEmpty() ? item.sku->trimmed() : missing_value::text();
    // The raw type code, not a label: the delegate translates it when it draws the chip.
    case type: return item.type;
    // The chosen quantity from the selection, which can differ from the ordered item.quantity. The
    // at() call requires the selection to hold an entry for this row.
    case quantity: return QString::number(selection_.quantities.at(std::size_t(index.row())));
    case unitPrice: return item.price.value_or(QString());
    case total: return item.totalFormatted().value_or(QString());
    default: return {};
    }
}

QVariant OrderItemsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const auto pick = [this](const char16_t* en, const char16_t* ar) { return QString::fromUtf16(arabic_ ? ar : en); };
    switch (section) {
    case name: return pick(u"Item Name", u"اسم المنتج");
    case sku: return pick(u"SKU", u"رمز المنتج");
    case type: return pick(u"Type", u"النوع");
    case quantity: return pick(u"Qty", u"الكمية");
    case unitPrice: return pick(u"Unit price", u"سعر الوحدة");
    case total: return pick(u"Total Price", u"السعر الإجمالي");
    default: return {};
    }
}

OrderItemsTable::OrderItemsTable(const QList<OrderItemEntity>& items, const ItemSelectionState& selection, Callbacks callbacks,
                                 QWidget* parent)
    : QTableView(parent), model_(new OrderItemsTableModel(items, selection, this)), callbacks_(std::move(callbacks)) {
    setObjectName(QStringLiteral("orderItemsTable"));
    setModel(model_);
    // Reads the member, not the parameter, which was moved from in the initialiser list.
    setHorizontalHeader(new ItemsHeader(model_, callbacks_.toggleAll, this));
    setItemDelegate(new ItemsDelegate(this));
    verticalHeader()->hide();
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewportMargins(0, 3, 0, 0);  // 3 below the header
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The order matters: setLanguage resets the model and so removes the editors, placeEditors
    // creates them anew, and layoutColumns then measures the titles in the new language and font.
    ThemeFollower::install(this, [this] {
        model_->setLanguage(ctx::isAr(this), ctx::locale(this));
        placeEditors();
        layoutColumns();
    });
    // Comes last to bring hidden columns, row height and widths into a consistent read-only state.
    setEditable(false);
}

// The model goes first because placeEditors and layoutColumns ask it for the mode. Columns are
// hidden or shown before the widths are shared out, and updateGeometry tells the parent layout
// about the height change caused by the different row height.
void OrderItemsTable::setEditable(bool editable) {
    model_->setEditable(editable);
    setColumnHidden(OrderItemsTableModel::check, !editable);
    setColumnHidden(OrderItemsTableModel::unitPrice, editable);
    verticalHeader()->setDefaultSectionSize(editable ? kEditingRowHeight : kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    placeEditors();
    layoutColumns();
    updateGeometry();
}

// Call this after the selection's checks or quantities change. It sets the values on the existing
// editors instead of resetting the model, so those widgets survive, even when the change began in
// one of them. Both viewports are repainted, the header's for its select-all box.
void OrderItemsTable::selectionChanged_() {
    for (int row = 0; row < model_->rowCount(); ++row) {
        QWidget* cell = indexWidget(model_->index(row, OrderItemsTableModel::quantity));
        if (auto* editor = childWidgetOf<QuantityEditor>(cell))
            editor->setValue(model_->selection().quantities.at(std::size_t(row)));
    }
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

// Brings the quantity cells in line with the current mode. The view owns each holder and deletes
// the previous one when a cell receives a new widget, so repeated calls do not pile up editors.
void OrderItemsTable::placeEditors() {
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QModelIndex index = model_->index(row, OrderItemsTableModel::quantity);
        const OrderItemEntity& item = model_->itemAt(row);
        if (!model_->isEditable() || item.quantity < 1) {
            // A null widget removes an editor left in the cell, after which the delegate's drawn
            // number shows.
            setIndexWidget(index, nullptr);
            continue;
        }
        auto* holder = new QWidget;
        auto* layout = new QHBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        // Starts at the chosen quantity and is bounded by the ordered one. The callback captures
        // the row number by value and reports it along with the new quantity.
        auto* editor = new QuantityEditor(model_->selection().quantities.at(std::size_t(row)), item.quantity,
                                          [this, row](int value) {
                                              if (callbacks_.setQuantity) callbacks_.setQuantity(row, value);
                                          });
        layout->addWidget(editor, 0, Qt::AlignCenter);
        holder->setObjectName(QStringLiteral("quantityEditorCell"));
        setIndexWidget(index, holder);
    }
}

void OrderItemsTable::layoutColumns() {
    const bool editing = model_->isEditable();
    const int available = std::max(0, viewport()->width() - (editing ? kCheckWidth : 0));
    // Indexed by column number, so the order must match the model's column enum. The check column
    // has a fixed width and share 0; the unit price has share 0 while editing, when it is hidden.
    const double shares[] = {0, 4, 3, 2, editing ? 2.0 : 1.0, editing ? 0.0 : 2.0, 2};
    double sum = 0;
    for (double share : shares) sum += share;
    setColumnWidth(OrderItemsTableModel::check, editing ? kCheckWidth : 0);
    // Each shown column takes its share but never less than its title; the name column gives way.
    int widths[OrderItemsTableModel::columnCount_] = {};
    int used = 0;
    for (int column = OrderItemsTableModel::sku; column < OrderItemsTableModel::columnCount_; ++column) {
        if (shares[column] <= 0) continue;
        // Read-only at a width of 720 the shares add up to 14, so the SKU gets 720 * 3 / 14 = 154,
        // rounded down, unless its title needs more.
        widths[column] = std::max(int(available * shares[column] / sum), horizontalHeader()->sectionSizeHint(column));
        used += widths[column];
    }
    // The name takes what is left instead of its own share, which absorbs rounding and wider
    // titles. In the 720 example the others use 154 + 102 + 51 + 102 + 102 = 511 and the name gets
    // 209, as long as no title needs more.
    widths[OrderItemsTableModel::name] = std::max(available - used, horizontalHeader()->sectionSizeHint(OrderItemsTableModel::name));
    for (int column = OrderItemsTableModel::name; column < OrderItemsTableModel::columnCount_; ++column)
        setColumnWidth(column, widths[column]);
}

// Header, the gap of 3 set as viewport margin, the rows and 2 spare. Three read-only rows give 40
// + 3 + 144 + 2 = 189, and 201 while editing with rows of 52.
int OrderItemsTable::fullHeight() const {
    const int rows = model_->rowCount() * verticalHeader()->defaultSectionSize();
    return kHeaderHeight + 3 + rows + 2;
}

QSize OrderItemsTable::sizeHint() const { return QSize(640, fullHeight()); }
QSize OrderItemsTable::minimumSizeHint() const { return QSize(360, fullHeight()); }

// The widths are computed from the viewport, so the base class has to handle the resize first.
void OrderItemsTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    layoutColumns();
}

// Finds the clickable area around the copy glyph by repeating the delegate's layout; the 19 is the
// glyph of 13 plus its gap of 6. The area is 4 wider on either side, hence 21, and 20 high to make
// it easier to hit. Without a SKU the result is an empty rectangle, which contains no point.
QRect OrderItemsTable::skuCopyRect(int row) const {
    const QRect cell = visualRect(model_->index(row, OrderItemsTableModel::sku));
    const OrderItemEntity& item = model_->itemAt(row);
    if (!item.sku || item.sku->trimmed().isEmpty()) return {};
    const bool rtl = ctx::isRtl(this);
    QFont mono = ctx::font(this, TextRole::bodySmall);
    const QRect inner = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
    const int width = std::min(inner.width() - 19, int(QFontMetricsF(mono).horizontalAdvance(item.sku->trimmed())) + 1);
    const int x = rtl ? inner.right() - width - 6 - 13 : inner.left() + width + 6;
    return QRect(x - 4, cell.center().y() - 10, 21, 20);
}

void OrderItemsTable::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        const QRect copy = skuCopyRect(index.row());
        // Tested before the toggle so that copying a SKU while editing does not also change the
        // row's check.
        if (index.column() == OrderItemsTableModel::sku && copy.contains(event->position().toPoint())) {
            // The SKU can be dereferenced here because a hit means skuCopyRect found a non-empty
            // one.
            QGuiApplication::clipboard()->setText(model_->itemAt(index.row()).sku->trimmed());
            ctx::showSnackBarMessage(this, QStringLiteral("copy"), ctx::tr2(this, QStringLiteral("Copied"), QStringLiteral("تم النسخ")));
        } else if (model_->isEditable() && callbacks_.toggle && model_->itemAt(index.row()).quantity >= 1) {
            callbacks_.toggle(index.row());
        }
    }
    QTableView::mouseReleaseEvent(event);
}
