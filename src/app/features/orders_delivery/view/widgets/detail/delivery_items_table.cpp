/*
 * Lays out an order's items as a column: a rounded, tinted header row followed by one row widget
 * for each entry of the list. The rows are built once in the constructor from the stored list, so
 * a changed list needs a new table. The header texts follow the theme and language through a
 * callback.
 */
#include "features/orders_delivery/view/widgets/detail/delivery_items_table.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "features/orders_delivery/view/widgets/detail/detail_fields.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

namespace {

class HeaderRow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(ctx::colorScheme(this).primary, 0.08));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

KitText* headerCell(QWidget* parent) {
    auto* text = new KitText(QString(), TextRole::labelMedium, parent);
    text->setWeight(600);
    text->setMaxLines(1);
    // The colour is a function of the widget, so it can be looked up again under another theme.
    text->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    return text;
}

}  // namespace

DeliveryItemsTable::DeliveryItemsTable(ItemList items, QWidget* parent) : QWidget(parent), items_(std::move(items)) {
    setObjectName(QStringLiteral("deliveryItemsTable"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Created without a parent; adding it to the column makes the table its owner.
    header_ = new HeaderRow;
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    name_ = headerCell(header_);
    sku_ = headerCell(header_);
    qty_ = headerCell(header_);
    qty_->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    row->addWidget(name_, 4);
    row->addWidget(sku_, 2);
    row->addWidget(qty_, 2);
    column->addWidget(header_);
    // The index starts at 0, so odd indexes 1 and 3 are the second and fourth rows.
    for (qsizetype i = 0; i < items_.size(); ++i) column->addWidget(new ItemRow(items_[i], i % 2 == 1));
    // The header cells are created empty, and this callback is what gives them their texts.
    ThemeFollower::install(this, [this] { retranslate(); });
}

void DeliveryItemsTable::retranslate() {
    name_->setText(ctx::tr2(this, QStringLiteral("Item Name"), QStringLiteral("اسم المنتج")));
    sku_->setText(ctx::tr2(this, QStringLiteral("SKU"), QStringLiteral("رمز المنتج")));
    qty_->setText(ctx::tr2(this, QStringLiteral("Qty"), QStringLiteral("الكمية")));
}

}  // namespace delivery
