/*
 * Turns order lines into grid rows keyed by column field and shows them in a grid, or a label in
 * its place when there are none. The constructor, setLines() and language or direction changes all
 * go through rebuild(), which makes columns, captions and rows anew from lines_. The grid itself
 * is kept and given new input unless the language has changed, when it is replaced. Cell renderers
 * and footers read the values back out of the rows by field name, so the keys used for columns and
 * rows must agree.
 */
#include "features/point_of_sale/view/widgets/table/pos_order_items_table.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "features/point_of_sale/view/widgets/table/pos_order_texts.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/table/custom_data_column.h"
#include "ui_kit/widgets/table/pos_data_grid.h"

PosOrderItemsTable::PosOrderItemsTable(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("posOrderItemsTable"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    empty_ = new QLabel(this);
    empty_->setObjectName(QStringLiteral("noOrderItems"));
    empty_->setAlignment(Qt::AlignCenter);
    layout->addWidget(empty_);
    // Runs with no lines yet, so the label shows and a hidden grid already exists once
    // construction ends.
    rebuild();
}

// Doubles and the two integer types pass straight through; anything else is read as text, so
// "12.50" gives 12.5 and an empty or unreadable value gives 0.
double PosOrderItemsTable::moneyValue(const QVariant& value) {
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toDouble();
    const auto parsed = Money::parse(value.toString());
    return parsed ? parsed->toDouble() : 0;
}

void PosOrderItemsTable::setLines(std::vector<PosOrderDetailsEntity> lines) {
    if (lines == lines_ && grid_) return;
    lines_ = std::move(lines);
    rebuild();
}

// Asks for the label's own hidden flag, not isVisible(), which would be false as long as the
// window around it isn't shown.
bool PosOrderItemsTable::showsEmpty() const { return !empty_->isHidden(); }

void PosOrderItemsTable::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) rebuild();
}

void PosOrderItemsTable::rebuild() {
    const bool english = !ctx::isAr(this);
    const QString language = english ? QStringLiteral("en") : QStringLiteral("ar");
    empty_->setText(ctx::tr2(this, "No order items found", "لا توجد عناصر في الطلب"));
    empty_->setFont(ctx::font(this, TextRole::titleMedium));
    QPalette palette = empty_->palette();
    palette.setColor(QPalette::WindowText, ctx::colorScheme(this).outline);
    empty_->setPalette(palette);

    auto money = [](const QString& field) {
        // The field is captured by value because the grid keeps the function long after this call
        // has returned.
        return [field](const GridRow& row) { return pos_order_texts::amount(moneyValue(row.value(field))); };
    };
    auto moneySum = [](const QString& field) {
        return [field](const GridRows& rows) {
            Money sum;
            // Each cell becomes Money before it is added, and one that can't be converted counts
            // as zero instead of spoiling the whole sum.
            for (const GridRow& row : rows) sum += Money::fromDouble(moneyValue(row.value(field))).value_or(Money());
            return sum.groupedText(2);
        };
    };
    GridColumns columns;
    columns << CustomDataColumn::createTextColumn(QStringLiteral("id"), ctx::tr2(this, "Item ID", "رقم المنتج"),
                                                  {.enableContextMenu = true, .enableFilterMenuItem = true, .enableSorting = true,
                                                   .minWidth = 120, .width = 120});
    columns << CustomDataColumn::createTextColumn(QStringLiteral("name"), ctx::tr2(this, "Item Name", "اسم المنتج"),
                                                  {.enableContextMenu = true, .enableDropToResize = true, .minWidth = 350, .width = 350});
    columns << CustomDataColumn::createNumberColumn(
        QStringLiteral("quantity"), ctx::tr2(this, "Quantity", "الكمية"),
        {.enableContextMenu = true,
         .footerRenderer = [](const GridRows& rows) {
             qint64 sum = 0;
             for (const GridRow& row : rows) sum += row.value(QStringLiteral("quantity")).toLongLong();
             return formatGridNumber(double(sum), QStringLiteral("#,##0"));
         },
         .numberFormat = QStringLiteral("#,##0")});
    // The last member says whether the column gets a sum. Unit prices don't: lines of 2 x 5.00 and
    // 1 x 10.00 have unit prices adding up to 15.00, though the goods come to 20.00.
    const std::vector<std::tuple<QString, QString, QString, bool>> moneyColumns{
        {QStringLiteral("unitPrice"), QStringLiteral("Unit price"), QStringLiteral("سعر الوحدة"), false},
        {QStringLiteral("discountAmount"), QStringLiteral("Discount Amount"), QStringLiteral("قيمة الخصم"), true},
        {QStringLiteral("taxAmount"), QStringLiteral("Tax"), QStringLiteral("الضريبة"), true},
        {QStringLiteral("lineTotal"), QStringLiteral("Total"), QStringLiteral("المجموع"), true}};
    for (const auto& [field, en, ar, summed] : moneyColumns) {
        CustomDataColumn::NumberOptions options{.enableContextMenu = true, .numberFormat = QStringLiteral("#,##0.00")};
        if (summed) options.footerRenderer = moneySum(field);
        GridColumn column = CustomDataColumn::createNumberColumn(field, ctx::tr2(this, en, ar), options);
        // Cells are written by this renderer, without grouping, while the footers above use
        // grouped text.
        column.renderer = money(field);
        columns << column;
    }
    GridRows rows;
    for (const PosOrderDetailsEntity& line : lines_) {
        GridRow row;
        row.insert(QStringLiteral("id"), line.itemId ? QString::number(*line.itemId) : QStringLiteral("--"));
        // The name falls back from the current language to English and then to "--", so a line
        // lacking a translation still has a readable cell.
        QString name = line.name.value(language);
        if (name.isEmpty()) name = line.name.value(QStringLiteral("en"));
        if (name.isEmpty()) name = QStringLiteral("--");
        row.insert(QStringLiteral("name"), name);
        row.insert(QStringLiteral("quantity"), line.quantity);
        // Money goes in as a double, which moneyValue() returns unchanged for both the renderer
        // and the footer.
        row.insert(QStringLiteral("unitPrice"), line.price.toDouble());
        row.insert(QStringLiteral("discountAmount"), line.discountAmount.toDouble());
        row.insert(QStringLiteral("taxAmount"), line.taxAmount.toDouble());
        row.insert(QStringLiteral("lineTotal"), line.rowTotalInclTax.toDouble());
        rows.push_back(std::move(row));
    }
    empty_->setVisible(lines_.empty());
    // A language change discards the grid, and any pointer taken from grid() dies with it.
    // Deleting the widget also takes it out of the layout, and the null makes the next branch
    // build a new one. A direction change in the same language keeps the grid.
    if (grid_ && gridLanguage_ != language) {
        delete grid_;
        grid_ = nullptr;
    }
    if (!grid_) {
        PosDataGrid::Options options;
        options.mode = PosGridMode::selectRow;
        options.borderRadius = PosDataTableConfig::kTableRadius;
        grid_ = new PosDataGrid(columns, rows, options, this);
        grid_->setObjectName(QStringLiteral("orderItemsGrid_") + language);
        gridLanguage_ = language;
        layout()->addWidget(grid_);
    } else {
        grid_->setInput(columns, rows);
    }
    // The exact opposite of the label's visibility, so one of the two is shown at a time.
    grid_->setVisible(!lines_.empty());
}
