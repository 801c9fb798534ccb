/*
 * Builds and paints a read-only card for a single order item. The constructor does the work: it
 * reads the item once and fills two rows, the first with a gradient square, the texts and the type
 * chip, the second with wrapping value chips and the total. Labels are picked by the language flag
 * at that moment, so a language switch needs a new card. Painting adds just the rounded outline,
 * and the child widgets draw the rest.
 */
#include "features/orders_management/view/widgets/detail/order_detail_item_card.h"

#include <QHBoxLayout>
#include <QLinearGradient>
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
#include "ui_kit/layout/flow_layout.h"

namespace {

// The 24 x 24 square: the type's colour at 30 % fading to a pale grey (the low surface in dark).
class TypeSquare : public QWidget {
public:
    explicit TypeSquare(QString type) : type_(std::move(type)) { setFixedSize(24, 24); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF r(rect());
        // The gradient follows the layout direction: colour starts at the leading top corner and
        // fades towards the opposite bottom one, so in Arabic it runs from top right to bottom
        // left.
        QLinearGradient gradient(rtl ? r.topRight() : r.topLeft(), rtl ? r.bottomLeft() : r.bottomRight());
        QColor start = order_chip_styles::itemTypeColors(type_).foreground;
        // Must come before setColorAt, which stores a copy of the colour.
        start.setAlphaF(0.3f);
        gradient.setColorAt(0, start);
        gradient.setColorAt(1, ctx::isDark(this) ? ctx::colorScheme(this).surfaceContainerHigh : QColor::fromRgba(0xFFEEF1F6));
        QPainterPath box;
        box.addRoundedRect(r, 6, 6);
        p.fillPath(box, gradient);
    }

private:
    QString type_;
};

// Gives this card's chips the same padding; the fields of the look not set here keep their
// defaults.
OrderChipLook chip(QString label, ChipColors colors) {
    OrderChipLook look;
    look.label = std::move(label);
    look.colors = colors;
    look.padding = QMarginsF(8, 4, 8, 4);
    return look;
}

}  // namespace

OrderDetailItemCard::OrderDetailItemCard(const OrderItemEntity& item, bool ar, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("orderDetailItemCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(new TypeSquare(item.type), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new KitText(item_parts::itemName(item, ar ? QStringLiteral("ar") : QStringLiteral("en")), TextRole::bodySmall);
    name->setObjectName(QStringLiteral("detailItemName"));
    name->setWeight(600);
    name->setMaxLines(2);
    texts->addWidget(name);
    // An absent SKU becomes an empty string, so the line still appears with its label and nothing
    // after it. The bare trimmed value is the first argument below, while the second is the
    // display text with label and left-to-right run, which keeps both out of what is copied.
    const QString sku = item.sku ? item.sku->trimmed() : QString();
    auto* skuText = new AppCopyableText(sku, (ar ? QStringLiteral("رمز المنتج") : QStringLiteral("SKU")) + QStringLiteral(": ") + bidi::ltr(sku));
    skuText->text()->setRole(TextRole::labelSmall);
    skuText->text()->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    skuText->setObjectName(QStringLiteral("detailItemSku"));
    texts->addWidget(skuText, 0, Qt::AlignLeading);
    top->addLayout(texts, 1);
    // An item without a type gets no chip, though its square is still built. The chip has no
    // stretch, so the text column with stretch 1 takes the remaining width.
    if (!item.type.isEmpty()) top->addWidget(new OrderChip(chip(order_method_labels::itemTypeLabel(ar, item.type), order_chip_styles::itemTypeColors(item.type))), 0, Qt::AlignTop);
    column->addLayout(top);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    auto* chips = new QWidget;
    auto* wrap = new FlowLayout(chips, 8, 4);
    wrap->addWidget(new OrderChip(chip((ar ? QStringLiteral("الكمية") : QStringLiteral("Qty")) + QStringLiteral(" :") +
                                           bidi::ltr(QString::number(item.quantity)),
                                       ChipColors::blue())));
    // A missing price leaves the label and the currency in place with an empty value between them.
    wrap->addWidget(new OrderChip(chip((ar ? QStringLiteral("سعر الوحدة") : QStringLiteral("Unit price")) + QStringLiteral(" : ") +
                                           bidi::ltr(item.price.value_or(QString())) + QLatin1Char(' ') +
                                           (ar ? QStringLiteral("ر.س") : QStringLiteral("SAR")),
                                       ChipColors::violet())));
    bottom->addWidget(chips, 1);
    auto* total = new QWidget;
    // A horizontal layout mirrors itself under a right-to-left parent. Fixing the direction here
    // keeps the amount to the left of the currency icon in Arabic too.
    total->setLayoutDirection(Qt::LeftToRight);
    auto* totalRow = new QHBoxLayout(total);
    totalRow->setContentsMargins(0, 0, 0, 0);
    totalRow->setSpacing(2);
    auto* amount = new KitText(bidi::ltr(item.totalFormatted().value_or(QString())), TextRole::titleSmall);
    amount->setObjectName(QStringLiteral("detailItemTotal"));
    amount->setWeight(800);
    totalRow->addWidget(amount);
    totalRow->addWidget(new SarIcon(14), 0, Qt::AlignVCenter);
    // Keeps the total on the bottom edge when the chips wrap onto a second line and make the row
    // taller.
    bottom->addWidget(total, 0, Qt::AlignBottom);
    column->addLayout(bottom);
}

void OrderDetailItemCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The 1 wide pen is centred on the path, so the path sits half a pixel inside. On a card 200
    // wide it runs from 0.5 to 199.5 and the stroke covers 0 to 1 and 199 to 200, with nothing
    // clipped at the edge.
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.setPen(QPen(ctx::colorScheme(this).outlineVariant, 1));
    p.drawPath(frame);
}
