/*
 * Lays out a tab's money figures as a row of captioned boxes and replaces the whole row whenever
 * they change. New figures come in through setFigures(), while language, direction and palette
 * changes come in through changeEvent(); both end in rebuild(), which reads only figures_ and the
 * current theme. Since the boxes are thrown away each time, no pointer to one may be kept across a
 * rebuild.
 */
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_totals.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/sar_price.h"

namespace {

// One box: a label above its amount.
QWidget* totalRow(QWidget* themed, const QString& name, const QString& label, const QString& value, bool emphasised,
                  std::optional<QColor> valueColor) {
    // Starts without a parent; adding it to the section's row layout gives it one and with that an
    // owner. The name becomes a suffix, so "tax" yields total_tax, totalLabel_tax and
    // totalValue_tax.
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("total_") + name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);
    auto* caption = new QLabel(label, box);
    caption->setObjectName(QStringLiteral("totalLabel_") + name);
    caption->setTextFormat(Qt::PlainText);
    caption->setFont(ctx::font(themed, TextRole::labelMedium, emphasised ? 700 : 500));
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(ctx::colorScheme(themed).onSurfaceVariant.name()));
    column->addWidget(caption);
    SarPrice::Style style;
    style.role = emphasised ? TextRole::titleMedium : TextRole::bodyLarge;
    style.weight = emphasised ? 800 : 600;
    style.color = valueColor;
    auto* amount = new SarPrice(value, style, {}, box);
    amount->setObjectName(QStringLiteral("totalValue_") + name);
    column->addWidget(amount);
    return box;
}

}  // namespace

ScannerTotalsSection::ScannerTotalsSection(Figures figures, QWidget* parent) : QWidget(parent), figures_(figures) {
    setObjectName(QStringLiteral("scannerTotals"));
    setAttribute(Qt::WA_StyledBackground);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(8, 4, 8, 4);
    row_->setSpacing(8);
    // Needs row_ in place, as rebuild() begins by emptying it.
    rebuild();
}

QString ScannerTotalsSection::amountText(Money amount) { return amount.groupedText(2); }

void ScannerTotalsSection::setFigures(Figures figures) {
    // Equal figures leave the existing boxes alone, so repeated cart states cost no widget churn.
    if (figures == figures_) return;
    figures_ = figures;
    rebuild();
}

void ScannerTotalsSection::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange ||
        event->type() == QEvent::PaletteChange) {
        // Restyling sends palette changes of its own.
        if (rebuilding_) return;
        rebuilding_ = true;
        rebuild();
        rebuilding_ = false;
    }
}

void ScannerTotalsSection::rebuild() {
    // takeAt() only detaches an item, so the widget and its layout item are deleted separately.
    // The stretch has no widget, and deleting null does nothing. The loop ends when the row is
    // empty.
    while (QLayoutItem* item = row_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const ColorScheme& scheme = ctx::colorScheme(this);
    setStyleSheet(QStringLiteral("#scannerTotals { background: %1; border-top: 1px solid %2; }")
                      .arg(scheme.surfaceContainerLow.name(), scheme.outlineVariant.name()));
    row_->addWidget(totalRow(this, QStringLiteral("subtotal"), ctx::tr2(this, "Subtotal", "المجموع الفرعي"),
                             amountText(figures_.subtotal), false, std::nullopt));
    // The discount is held as a positive sum and gets its minus sign here: 5 is shown as -5.00.
    // Zero or less adds no box.
    if (figures_.discountTotal > Money())
        row_->addWidget(totalRow(this, QStringLiteral("discount"), ctx::tr2(this, "Discount Amount", "قيمة الخصم"),
                                 QStringLiteral("-") + amountText(figures_.discountTotal), false, scheme.error));
    row_->addWidget(totalRow(this, QStringLiteral("tax"), ctx::tr2(this, "Tax", "الضريبة"),
                             amountText(figures_.taxTotal), false, std::nullopt));
    // Takes up the spare width, which pushes the total to the far end of the row.
    row_->addStretch();
    row_->addWidget(totalRow(this, QStringLiteral("total"), ctx::tr2(this, "Total", "الإجمالي"),
                             amountText(figures_.total), true, scheme.primary));
}
