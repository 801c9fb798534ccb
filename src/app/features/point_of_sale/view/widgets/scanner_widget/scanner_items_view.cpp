/*
 * Shows the input's lines either as a data grid above a totals section or as a scrolled column of
 * cards, the form being fixed at construction. setInput stores a new input and rebuilds, and a
 * change of language or layout direction runs the same rebuild. Taps leave through two callbacks,
 * one with the line's index and one with its item id. The view never changes its lines itself, so
 * a removed line stays visible until the next setInput brings the shorter list.
 */
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_items_view.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QScrollArea>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "features/point_of_sale/view/pos_catalog_bloc.h"
#include "features/point_of_sale/view/widgets/pos_paint.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/custom_data_column.h"
#include "ui_kit/widgets/table/grid_row_model.h"
#include "ui_kit/widgets/table/pos_data_grid.h"

namespace {

// These two row fields have no column. They carry the line's position and item id along with the
// row, so that cellTapped can get back to the line from whatever row is shown.
const QString kIndexField = QStringLiteral("_index");
const QString kIdField = QStringLiteral("_id");
// Both the name of the cross's column and the field that makes tapRow remove instead of select;
// the two uses must keep the same text.
const QString kActions = QStringLiteral("actions");

// A money cell: a number as is, text read as a decimal, anything else 0.
Money moneyOf(const QVariant& value) {
    // rows() stores amounts as text, so they take this branch and are parsed as decimals without a
    // detour through a double.
    if (value.typeId() == QMetaType::QString) return Money::parse(value.toString()).value_or(Money());
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? Money::fromDouble(number).value_or(Money()) : Money();
}

// A cell the grid paints without its text, the delegate drawing the rest: the amount of a money
// cell followed by the riyal sign, or the remove control's red cross.
class PaintedCellDelegate : public QStyledItemDelegate {
public:
    enum class Kind { money, remove };
    // The themed widget is also the QObject parent. Views do not take ownership of a column's
    // delegate, so this parent is what deletes it.
    PaintedCellDelegate(Kind kind, QWidget* themed) : QStyledItemDelegate(themed), kind_(kind), themed_(themed) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem base = option;
        // initStyleOption fills in the text from the index, so the text has to be cleared after
        // it. The style then draws the background, selection and focus of an empty cell, and the
        // content goes on top.
        initStyleOption(&base, index);
        base.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &base, painter, option.widget);
        if (kind_ == Kind::remove) {
            // An 18 pixel square around the cell's centre: with the centre at x = 35 the icon runs
            // from 26 to 44.
            const QRectF icon(option.rect.center().x() - 9, option.rect.center().y() - 9, 18, 18);
            KitIcons::paint(*painter, icon, QStringLiteral("x"), ctx::colorScheme(themed_).error, 2);
            return;
        }
        const QRectF box = QRectF(option.rect).adjusted(10, 0, -10, 0);
        // Hand-painted content is not mirrored by the layout, so the starting side is worked out
        // from the cell's direction: right for Arabic, left for English.
        const Qt::Alignment start = option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        const QColor color = (option.state & QStyle::State_Selected) ? option.palette.highlightedText().color()
                                                                     : ctx::colorScheme(themed_).onSurface;
        // The amount is read from the index again because the option's copy of the text was
        // emptied above.
        sar_amount::paint(*painter, box, index.data(Qt::DisplayRole).toString(), option.font, color, start, option.direction);
    }

private:
    Kind kind_;
    QWidget* themed_;
};

QString nameOf(const PosCartLineEntity& line, const QString& language) {
    return PosCatalogBloc::displayName(line.name, language);
}

SarPrice::Style priceStyle(TextRole role, int weight, std::optional<QColor> color = std::nullopt) {
    SarPrice::Style style;
    style.role = role;
    style.weight = weight;
    style.color = color;
    return style;
}

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // By default QLabel guesses whether a text is rich text. Item names come from data, so a name
    // holding something like <b> must be shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    return label;
}

// One label: value chip of a card, the value as text or as an amount.
QWidget* infoChip(QWidget* themed, const QString& icon, const QString& label, const QString& value, bool money) {
    const ColorScheme& scheme = ctx::colorScheme(themed);
    auto* chip = new QWidget;
    chip->setObjectName(QStringLiteral("infoChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    // The object name in the selector keeps the background and the rounded corners on the chip
    // itself; a bare rule would be inherited by the labels inside it.
    chip->setStyleSheet(QStringLiteral("#infoChip { background: %1; border-radius: 8px; }").arg(scheme.surfaceContainerHigh.name()));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    auto* glyph = new QLabel(chip);
    glyph->setPixmap(KitIcons::pixmap(chip, icon, 14, scheme.onSurfaceVariant, chip->devicePixelRatioF()));
    glyph->setFixedSize(14, 14);
    row->addWidget(glyph);
    const QFont font = ctx::font(themed, TextRole::labelMedium);
    row->addWidget(plainLabel(label + QStringLiteral(": "), font, scheme.onSurfaceVariant, chip));
    if (money)
        row->addWidget(new SarPrice(value, priceStyle(TextRole::labelMedium, 700), {}, chip));
    else
        row->addWidget(plainLabel(value, ctx::font(themed, TextRole::labelMedium, 700), scheme.onSurface, chip));
    return chip;
}

// A scanned line in the narrow layout; a tap selects it.
class ScannedLineCard : public QWidget {
public:
    // The card is a snapshot: it reads the line once, into labels and style sheets, and has no way
    // to update itself. rebuildCards puts a new card in its place when the line, the selection or
    // the look differs.
    ScannedLineCard(QWidget* themed, const PosCartLineEntity& line, const QString& language, bool selected,
                    std::function<void()> onTap, std::function<void()> onRemove)
        : onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("scannedCard_%1").arg(line.itemId));
        // A QWidget subclass without its own paintEvent draws a style sheet background only with
        // this attribute set; without it the card's fill and border would be missing.
        setAttribute(Qt::WA_StyledBackground);
        const ColorScheme& scheme = ctx::colorScheme(themed);
        // The selector uses the object name with the item id in it, such as #scannedCard_42, so
        // the border does not spread to the child widgets. Selection shows as a 2 pixel border in
        // the primary colour in place of a 1 pixel outline.
        setStyleSheet(QStringLiteral("#%1 { background: %2; border: %3px solid %4; border-radius: 14px; }")
                          .arg(objectName(), scheme.surfaceContainerLowest.name(), selected ? "2" : "1",
                               (selected ? scheme.primary : scheme.outlineVariant).name()));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 10);
        column->setSpacing(8);
        auto* head = new QHBoxLayout;
        auto* name = plainLabel(nameOf(line, language), ctx::font(themed, TextRole::titleSmall, 700), scheme.onSurface, this);
        name->setObjectName(QStringLiteral("cardName"));
        head->addWidget(name, 1);
        auto* remove = new KitIconButton(QStringLiteral("x"), 18, 28, [](const QWidget* w) { return ctx::colorScheme(w).error; }, this);
        remove->setObjectName(QStringLiteral("cardRemove"));
        QObject::connect(remove, &QAbstractButton::clicked, this, [onRemove] { onRemove(); });
        head->addWidget(remove);
        column->addLayout(head);
        // Lays two chips side by side, with a stretch that keeps them at the starting edge. The
        // chips are made without a parent and get the card as theirs when the row joins the card's
        // column layout.
        auto chips = [&](QWidget* a, QWidget* b) {
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            row->addWidget(a);
            row->addWidget(b);
            row->addStretch();
            column->addLayout(row);
        };
        chips(infoChip(themed, QStringLiteral("package"), ctx::tr2(themed, "Quantity", "الكمية"), QString::number(line.quantity), false),
              infoChip(themed, QStringLiteral("hash"), ctx::tr2(themed, "Item ID", "رقم المنتج"), QString::number(line.itemId), false));
        chips(infoChip(themed, QStringLiteral("tag"), ctx::tr2(themed, "Unit price", "سعر الوحدة"), line.unitPrice.groupedText(2), true),
              infoChip(themed, QStringLiteral("discount"), ctx::tr2(themed, "Discount %", "نسبة الخصم"), line.discountPercent.text(1), false));
        auto* band = new QWidget(this);
        band->setObjectName(QStringLiteral("cardTotal"));
        band->setAttribute(Qt::WA_StyledBackground);
        band->setStyleSheet(QStringLiteral("#cardTotal { background: %1; border-radius: 8px; }").arg(scheme.primaryContainer.name()));
        auto* bandRow = new QHBoxLayout(band);
        bandRow->setContentsMargins(10, 6, 10, 6);
        bandRow->addWidget(plainLabel(ctx::tr2(themed, "Total", "المجموع"), ctx::font(themed, TextRole::labelLarge, 600),
                                      scheme.onPrimaryContainer, band));
        bandRow->addStretch();
        // Before the line's discount, unlike the grid's total.
        auto* total = new SarPrice(line.gross().groupedText(2), priceStyle(TextRole::titleSmall, 800, scheme.onPrimaryContainer),
                                   {}, band);
        total->setObjectName(QStringLiteral("cardTotalValue"));
        bandRow->addWidget(total);
        column->addWidget(band);
    }

    void tap() { onTap_(); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release has to fall inside the card, so pressing and then dragging off it cancels
        // the tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
    }

private:
    std::function<void()> onTap_;
};

}  // namespace

ScannerItemsView::ScannerItemsView(bool narrow, std::function<void(int)> onSelect, std::function<void(qint64)> onRemove,
                                   QWidget* parent)
    : QWidget(parent), narrow_(narrow), onSelect_(std::move(onSelect)), onRemove_(std::move(onRemove)) {
    setObjectName(QStringLiteral("scannerItemsView"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(8);
    // Just one of the two sets of widgets exists for the view's whole life: scroll_ in the narrow
    // layout, totals_ in the wide one. rebuildCards and rebuildGrid use theirs without a null
    // check, so each may run in its own layout only.
    if (narrow_) {
        scroll_ = new QScrollArea(this);
        scroll_->setObjectName(QStringLiteral("scannerCardScroll"));
        scroll_->setWidgetResizable(true);
        scroll_->setFrameShape(QFrame::NoFrame);
        layout_->addWidget(scroll_);
    } else {
        totals_ = new ScannerTotalsSection({}, this);
        layout_->addWidget(totals_);
    }
    // The grid waits for the first lines, so it starts on the selected row.
    if (narrow_) rebuild();
}

GridColumns ScannerItemsView::columns(const QWidget* themed) {
    auto tr = [themed](const char* en, const char* ar) { return ctx::tr2(themed, QString::fromUtf8(en), QString::fromUtf8(ar)); };
    // Makes the renderer of a money column: it takes the stored amount of the row and formats it
    // with grouping for display. The field name is captured by value because the renderer lives on
    // in the column after this call.
    auto money = [](const QString& field) {
        return [field](const GridRow& row) { return moneyOf(row.value(field)).groupedText(2); };
    };
    GridColumns columns;
    columns << CustomDataColumn::createTextColumn(QStringLiteral("name"), tr("Item Name", "اسم المنتج"),
                                                  {.enableDropToResize = true, .minWidth = 280, .width = 320});
    columns << CustomDataColumn::createNumberColumn(QStringLiteral("quantity"), tr("Quantity", "الكمية"),
                                                    {.minWidth = 80, .numberFormat = QStringLiteral("#,##0"), .width = 80});
    // The plain 0 pattern has no grouping, so item 12345 reads 12345, where the quantity's pattern
    // would give 12,345.
    columns << CustomDataColumn::createNumberColumn(QStringLiteral("itemId"), tr("Item ID", "رقم المنتج"),
                                                    {.numberFormat = QStringLiteral("0")});
    GridColumn unitPrice = CustomDataColumn::createNumberColumn(QStringLiteral("unitPrice"), tr("Unit price", "سعر الوحدة"),
                                                                {.numberFormat = QStringLiteral("#,##0.00")});
    unitPrice.renderer = money(QStringLiteral("unitPrice"));
    columns << unitPrice;
    columns << CustomDataColumn::createTextColumn(QStringLiteral("discount"), tr("Discount %", "نسبة الخصم"));
    GridColumn total = CustomDataColumn::createNumberColumn(QStringLiteral("total"), tr("Total", "المجموع"),
                                                            {.minWidth = 120, .numberFormat = QStringLiteral("#,##0.00"), .width = 130});
    total.renderer = money(QStringLiteral("total"));
    columns << total;
    GridColumn actions = CustomDataColumn::createTextColumn(kActions, QString(), {.minWidth = 70, .width = 70});
    // rows() fills in no value for this column and the renderer gives no text; the delegate set in
    // rebuildGrid paints the cross.
    actions.renderer = [](const GridRow&) { return QString(); };
    columns << actions;
    return columns;
}

GridRows ScannerItemsView::rows(const std::vector<PosCartLineEntity>& lines, const QString& languageCode) {
    GridRows rows;
    rows.reserve(qsizetype(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PosCartLineEntity& line = lines[i];
        GridRow row;
        row.insert(kIdField, line.itemId);
        // The position in the input, which is what onSelect expects, and not the place the grid
        // may give the row.
        row.insert(kIndexField, int(i));
        row.insert(QStringLiteral("name"), nameOf(line, languageCode));
        row.insert(QStringLiteral("quantity"), line.quantity);
        row.insert(QStringLiteral("itemId"), line.itemId);
        // Amounts are kept with more decimals than the cell shows; the column's renderer parses
        // the text back with moneyOf and formats it with two.
        row.insert(QStringLiteral("unitPrice"), line.unitPrice.text(6));
        row.insert(QStringLiteral("discount"), line.discountPercent.text(1));
        row.insert(QStringLiteral("total"), line.lineTotal().text(6));
        rows.push_back(std::move(row));
    }
    return rows;
}

void ScannerItemsView::setInput(Input input) {
    // An equal input is skipped only when something has been built. The stored input starts out
    // empty, so a wide view whose first input is empty too would otherwise never get its grid.
    if (input == input_ && (narrow_ ? cards_ != nullptr : grid_ != nullptr)) return;
    input_ = std::move(input);
    rebuild();
}

void ScannerItemsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Before the first build there is nothing to refresh, and building the grid here would create
    // it ahead of its first lines.
    if ((event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) && (grid_ || cards_))
        rebuild();
}

void ScannerItemsView::rebuild() {
    if (narrow_) rebuildCards();
    else rebuildGrid();
}

void ScannerItemsView::rebuildGrid() {
    const QString language = ctx::locale(this);
    // The grid's identity holds the language: another language builds a new grid.
    if (grid_ && gridLanguage_ != language) {
        // Deleted at once and not later, so the old grid has left the layout before the new one is
        // inserted.
        delete grid_;
        grid_ = nullptr;
    }
    const GridRows shown = rows(input_.lines, language);
    // The focused row is kept within the lines: with three lines, an index of -1 gives 0 and an
    // index of 5 gives 2. No lines are handled apart, because std::clamp is undefined when its
    // upper bound, here -1, lies below the lower one.
    const int focus = input_.lines.empty() ? 0 : std::clamp(input_.selectedIndex, 0, int(input_.lines.size()) - 1);
    if (!grid_) {
        PosDataGrid::Options options;
        options.mode = PosGridMode::normal;
        options.borderRadius = PosDataTableConfig::kTableRadius;
        options.focusRowIndex = focus;
        grid_ = new PosDataGrid(columns(this), shown, std::move(options), this);
        grid_->setObjectName(QStringLiteral("scannerGrid_") + language);
        gridLanguage_ = language;
        // The totals section has been in the layout since construction, so the grid goes in at
        // position 0 to stand above it, with the stretch that gives it the spare height.
        layout_->insertWidget(0, grid_, 1);
        QTableView* view = grid_->grid()->view();
        const GridRowModel* model = grid_->grid()->model();
        // One delegate can serve both money columns, since it takes the amount from the index it
        // is asked to paint. The delegates are set when a grid is created and stay in place while
        // setInput refreshes it.
        auto* moneyDelegate = new PaintedCellDelegate(PaintedCellDelegate::Kind::money, this);
        view->setItemDelegateForColumn(model->sectionOf(QStringLiteral("unitPrice")), moneyDelegate);
        view->setItemDelegateForColumn(model->sectionOf(QStringLiteral("total")), moneyDelegate);
        view->setItemDelegateForColumn(model->sectionOf(kActions), new PaintedCellDelegate(PaintedCellDelegate::Kind::remove, this));
        connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
            if (index.isValid()) cellTapped(index.row(), index.column());
        });
    } else {
        grid_->setInput(columns(this), shown);
        // After the grid has taken the rows (at the end of the frame).
        QPointer<PosDataGrid> grid(grid_);
        // The grid may be deleted by a change of language before the queued call runs, hence the
        // QPointer. Without lines there is no row to focus.
        if (!input_.lines.empty())
            QMetaObject::invokeMethod(this, [grid, focus] { if (grid) grid->focusRow(focus); }, Qt::QueuedConnection);
    }
    totals_->setFigures(input_.figures);
}

void ScannerItemsView::cellTapped(int shownRow, int column) {
    const std::optional<GridRow> row = grid_ ? grid_->shownRow(shownRow) : std::nullopt;
    if (!row) return;
    // The section is looked up by field name, so reordering the list in columns() does not break
    // the comparison. A tap on the cross returns early and does not select the line as well.
    if (column == grid_->grid()->model()->sectionOf(kActions)) {
        if (onRemove_) onRemove_(row->value(kIdField).toLongLong());
        return;
    }
    if (onSelect_) onSelect_(row->value(kIndexField).toInt());
}

void ScannerItemsView::tapRow(int index, const QString& field) {
    if (grid_) {
        // Here the index counts shown rows, so it is checked against the view's model, while the
        // section comes from the grid's own model. An unknown field is expected to give a negative
        // section and is ignored.
        QAbstractItemModel* shown = grid_->grid()->view()->model();
        const int column = grid_->grid()->model()->sectionOf(field);
        if (index < 0 || index >= shown->rowCount() || column < 0) return;
        // Setting the current index moves the highlight but does not emit clicked, so cellTapped
        // has to be called as well.
        grid_->grid()->view()->setCurrentIndex(shown->index(index, column));
        cellTapped(index, column);
        return;
    }
    // Cards stand in input order, so the index is the line's position and needs no mapping.
    if (!cards_ || index < 0 || index >= int(input_.lines.size())) return;
    if (field == kActions) {
        if (onRemove_) onRemove_(input_.lines[std::size_t(index)].itemId);
        return;
    }
    if (onSelect_) onSelect_(index);
}

// Compares the lines with the cards slot by slot and builds only the cards that differ. When A, B,
// C becomes B, C, slots 0 and 1 no longer match and get new cards, and the third card is retired.
// Moving the selection rebuilds the card that loses it and the card that gains it.
void ScannerItemsView::rebuildCards() {
    const QString language = ctx::locale(this);
    const ColorScheme& scheme = ctx::colorScheme(this);
    // Texts and colours are fixed into a card when it is built, so they are part of the
    // comparison: a card made under another language or theme colour counts as stale at the next
    // rebuild.
    const QString look = language + u'|' + scheme.primary.name() + u'|' + scheme.surfaceContainerLowest.name();
    if (!cards_) {
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("scannerCards"));
        cardColumn_ = new QVBoxLayout(list);
        cardColumn_->setContentsMargins(4, 4, 4, 4);
        cardColumn_->setSpacing(10);
        // The stretch stays last, since cards are inserted before it, and keeps a short list at
        // the top.
        cardColumn_->addStretch();
        scroll_->setWidget(list);
        cards_ = list;
        cardSlots_.clear();
    }
    // A callback may lead straight back here while the card or its cross is still handling the
    // click, so deleting the card on the spot would destroy an object in use.
    auto retire = [](QWidget* card) {
        card->hide();
        card->setParent(nullptr);  // out of the list at once; deleted after the current event
        card->deleteLater();
    };
    for (std::size_t i = 0; i < input_.lines.size(); ++i) {
        const PosCartLineEntity& line = input_.lines[i];
        const int index = int(i);
        const bool selected = index == input_.selectedIndex;
        if (i < cardSlots_.size() && cardSlots_[i].line == line && cardSlots_[i].selected == selected &&
            cardSlots_[i].look == look)
            continue;
        const qint64 itemId = line.itemId;
        // The captured index stays right for a card that is kept, because a kept card never
        // changes its slot. Removal goes by item id, which does not depend on the position.
        auto* card = new ScannedLineCard(
            this, line, language, selected, [this, index] { if (onSelect_) onSelect_(index); },
            [this, itemId] { if (onRemove_) onRemove_(itemId); });
        // The old card leaves the layout before the new one is inserted at the same index, so
        // layout positions and slots keep matching.
        if (i < cardSlots_.size()) {
            retire(cardSlots_[i].card);
            cardSlots_[i] = CardSlot{line, selected, look, card};
        } else {
            cardSlots_.push_back(CardSlot{line, selected, look, card});
        }
        cardColumn_->insertWidget(index, card);
    }
    // Slots past the end of the lines are dropped from the back, which leaves the earlier
    // positions untouched.
    while (cardSlots_.size() > input_.lines.size()) {
        retire(cardSlots_.back().card);
        cardSlots_.pop_back();
    }
}
