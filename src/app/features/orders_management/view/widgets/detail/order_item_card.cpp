/*
 * Shows one order item as a card that is either read-only or editable, a mode fixed at
 * construction. The card does not own the selection: a tap or a quantity change goes out through
 * the callbacks, and the caller brings the new state back with setState, which updates the
 * quantity widget and repaints. The checked flag held here serves painting and isChecked().
 */
#include "features/orders_management/view/widgets/detail/order_item_card.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "features/orders_management/view/utils/order_method_labels.h"
#include "features/orders_management/view/utils/order_chip_styles.h"
#include "features/orders_management/view/widgets/detail/item_parts.h"
#include "features/orders_management/view/widgets/shared/order_chip.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_copyable_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/inputs/quantity_stepper.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace {

// Shared by the constructor and setState, so an updated quantity chip looks the same as the first
// one.
OrderChipLook quantitySpec(bool arabic, int quantity) {
    return {(arabic ? QStringLiteral("الكمية") : QStringLiteral("Qty")) + QStringLiteral(": ") + bidi::ltr(QString::number(quantity)),
            ChipColors::blue(), QStringLiteral("packages"), std::nullopt, QMarginsF(8, 4, 8, 4), 13};
}

}  // namespace

OrderItemCard::OrderItemCard(const OrderItemEntity& item, bool editable, bool checked, int quantity, bool arabic,
                             std::function<void()> onToggle, std::function<void(int)> onQuantity, QWidget* parent)
    : QWidget(parent), editable_(editable), checked_(checked), onToggle_(std::move(onToggle)), arabic_(arabic) {
    setObjectName(QStringLiteral("orderItemCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(new ItemImage(item), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new KitText(item_parts::itemName(item, arabic ? QStringLiteral("ar") : QStringLiteral("en")), TextRole::titleSmall);
    name->setObjectName(QStringLiteral("orderItemName"));
    name->setMaxLines(2);
    texts->addWidget(name);
    const QString sku = item.sku ? item.sku->trimmed() : QString();
    // The copy value stays empty for a missing SKU, while the visible text shows the missing-value
    // placeholder instead, so the placeholder is never passed as the value to copy.
    auto* skuText = new AppCopyableText(sku, (arabic ? QStringLiteral("رمز المنتج") : QStringLiteral("SKU")) + QStringLiteral(": ") +
                                                 bidi::ltr(sku.isEmpty() ? missing_value::text() : sku));
    skuText->setObjectName(QStringLiteral("orderItemSku"));
    texts->addWidget(skuText, 0, Qt::AlignLeading);
    top->addLayout(texts, 1);
    if (!item.type.isEmpty())
        top->addWidget(new OrderChip({order_method_labels::itemTypeLabel(arabic, item.type), order_chip_styles::itemTypeColors(item.type), {}, std::nullopt,
                                      QMarginsF(8, 4, 8, 4), 13}),
                       0, Qt::AlignTop);
    column->addLayout(top);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    // Exactly one of stepper_ and quantityChip_ is created and the other stays null, which
    // setState relies on. An item with an ordered quantity below 1 gets the chip even while
    // editing, as there is no amount to choose.
    if (editable && item.quantity >= 1) {
        QuantityStepper::Options options;
        // The upper limit is the ordered quantity, the starting value the currently chosen one: an
        // item ordered 5 times with 2 chosen starts at 2 and has a maximum of 5.
        options.max = item.quantity;
        options.value = quantity;
        options.size = QtyStepperSize::xs;
        options.onChanged = std::move(onQuantity);
        stepper_ = new QuantityStepper(options);
        stepper_->setObjectName(QStringLiteral("orderItemStepper"));
        bottom->addWidget(stepper_);
    } else {
        quantityChip_ = new OrderChip(quantitySpec(arabic, quantity));
        bottom->addWidget(quantityChip_);
    }
    bottom->addWidget(new OrderChip({QStringLiteral(" ") + bidi::ltr(item.price.value_or(missing_value::text())), ChipColors::violet(),
                                     QStringLiteral("coins"), std::nullopt, QMarginsF(8, 4, 8, 4), 13}));
    bottom->addStretch(1);
    auto* total = new QWidget;
    // Stops the row from mirroring in Arabic, so the amount stays left of the currency icon.
    total->setLayoutDirection(Qt::LeftToRight);
    auto* totalRow = new QHBoxLayout(total);
    totalRow->setContentsMargins(0, 0, 0, 0);
    totalRow->setSpacing(4);
    auto* amount = new KitText(bidi::ltr(item.totalFormatted().value_or(QStringLiteral("--"))), TextRole::titleSmall);
    amount->setObjectName(QStringLiteral("orderItemTotal"));
    amount->setWeight(700);
    totalRow->addWidget(amount);
    totalRow->addWidget(new SarIcon(13), 0, Qt::AlignVCenter);
    bottom->addWidget(total);
    column->addLayout(bottom);
    setCursor(editable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Takes the state decided by the caller and does not call onToggle_. The update() is needed
// because the frame and fill depend on checked_, which no child widget repaints.
void OrderItemCard::setState(bool checked, int quantity) {
    checked_ = checked;
    if (stepper_) stepper_->setValue(quantity);
    if (quantityChip_) quantityChip_->setLook(quantitySpec(arabic_, quantity));
    update();
}

void OrderItemCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = ctx::colorScheme(this);
    const bool dark = ctx::isDark(this);
    QPainterPath frame;
    // The inset is half the 0.7 pen width, so the stroke's outer edge falls on the widget's edge
    // and is not cut off.
    frame.addRoundedRect(QRectF(rect()).adjusted(0.35, 0.35, -0.35, -0.35), 12, 12);
    // A checked card that is not editable is painted like an unchecked one.
    if (editable_ && checked_) {
        QColor fill = scheme.primary;
        fill.setAlphaF(0.03f);
        // The opaque base goes first because the primary fill has just 3 % alpha; without it the
        // tint would lie directly on whatever is behind this translucent widget.
        p.fillPath(frame, dark ? scheme.surfaceContainerLow : QColor(Qt::white));
        p.fillPath(frame, fill);
        p.setPen(QPen(scheme.primary, 0.7));
    } else {
        p.fillPath(frame, dark ? scheme.surfaceContainerLow : QColor(Qt::white));
        p.setPen(QPen(scheme.surfaceContainerHighest, 0.7));
    }
    p.drawPath(frame);
}

void OrderItemCard::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the card cancels the tap. checked_ is left alone here: the card changes
    // its look when the caller answers with setState.
    if (editable_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onToggle_) onToggle_();
    QWidget::mouseReleaseEvent(event);
}
