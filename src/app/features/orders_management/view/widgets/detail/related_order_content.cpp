/*
 * Keeps a modal's content in step with the detail slice of a shared state holder, and supplies the
 * cards, chip and loading line such content is made of. A state change runs follow, which filters
 * it by order and by value before build swaps the child for a new one from the builder; a theme
 * callback goes straight to build with the slice last kept in shown_. The related_order functions
 * that make widgets leave them without a parent, so whatever layout or card receives them takes
 * them over.
 */
#include "features/orders_management/view/widgets/detail/related_order_content.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/utils/order_chip_styles.h"
#include "features/orders_management/view/utils/order_format.h"
#include "features/orders_management/view/widgets/detail/detail_section.h"
#include "features/orders_management/view/widgets/detail/order_detail_item_card.h"
#include "features/orders_management/view/widgets/shared/order_chip.h"
#include "ui_kit/layout/device_class.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/modals/modal_title.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/table/linear_progress_line.h"
#include "ui_kit/widgets/theme_follower.h"

DetailSliceFollower::DetailSliceFollower(QPointer<OrdersBloc> bloc, int orderId, OrderType type, OrderDetailSection initial,
                                         Builder builder, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), orderId_(orderId), type_(type), shown_(std::move(initial)), builder_(std::move(builder)) {
    setObjectName(QStringLiteral("detailSliceFollower"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (bloc_) {
        connect(bloc_.data(), &BlocBase::stateChanged, this, [this] { follow(); });
        // The content cannot be refreshed without its state holder, so the holder's destruction
        // ends the route. Passing this as the context drops both connections if the content goes
        // first.
        connect(bloc_.data(), &QObject::destroyed, this, [this] { closeRoute(); });
    }
    ThemeFollower::install(this, [this] { build(); });
}

void DetailSliceFollower::follow() {
    if (!bloc_) return;
    const OrderDetailSection& detail = bloc_->state().detail;
    // For order 12, a slice still holding order 7 is passed over; one that holds order 12 of the
    // same kind, or holds none while loading, counts as ours. The id alone would not tell a main
    // order from a sub-order with the same number.
    if (!matched_) {
        // Until the slice turns to this order, it still shows what an earlier opening loaded.
        const bool ours = detail.order ? detail.order->id == orderId_ && detail.order->type == type_ : detail.loading;
        if (!ours) return;
        matched_ = true;
    }
    // State changes outside the slice end here, which spares the child a rebuild and the loss of
    // whatever view state it holds.
    if (detail == shown_) return;
    shown_ = detail;
    build();
}

void DetailSliceFollower::build() {
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (child_) {
        column->removeWidget(child_);
        // deleteLater leaves the old child alive until the event loop runs, so it is taken out of
        // the layout and hidden first; otherwise both could show at once.
        child_->hide();
        child_->deleteLater();
    }
    child_ = builder_ ? builder_(shown_, this) : nullptr;
    if (child_) column->addWidget(child_, 1);
    ++buildCount_;
}

void DetailSliceFollower::closeRoute() {
    if (ModalRoute* route = ModalRoute::enclosing(this)) route->pop();
}

namespace related_order {

bool isCompact(const QWidget* context) { return isCompactSize(deviceClassWith(context)); }

QWidget* statusChip(bool ar, const OrderEntity& order, const std::optional<OrderConfigEntity>& config) {
    std::optional<OrderStatusDef> definition;
    // Without a config the definition stays empty and the label rests on the order's own texts;
    // the colours come from the raw status either way.
    if (config) definition = config->statusFor(order.type == OrderType::subOrder, order.status);
    OrderChipLook look;
    look.label = order_format::localizedStatusLabel(ar, definition, order.localizedStatus, order.status);
    if (look.label.isEmpty()) look.label = missingValue();
    look.colors = order_chip_styles::chipColorsForTone(chipToneForStatus(order.status));
    look.padding = QMarginsF(8, 4, 8, 4);
    auto* chip = new OrderChip(std::move(look));
    chip->setObjectName(QStringLiteral("relatedStatusChip"));
    return chip;
}

AppSectionCard* infoCard(bool ar, const QList<QWidget*>& fields, QWidget* trailing, bool modal) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Four fields give two rows; with three, the last row pairs its field with a stretch of equal
    // weight, so the field keeps to its half.
    for (int i = 0; i < fields.size(); i += 2) {
        auto* row = new QHBoxLayout;
        row->setSpacing(24);
        row->addWidget(fields[i], 1, Qt::AlignTop);
        if (i + 1 < fields.size()) row->addWidget(fields[i + 1], 1, Qt::AlignTop);
        else row->addStretch(1);
        column->addLayout(row);
    }
    AppSectionCard::TitledOptions options;
    options.tinted = true;
    options.isModal = modal;
    options.trailing = trailing;
    options.bodyPadding = QMarginsF(16, 4, 16, 16);
    auto* card = AppSectionCard::titled(body, tr2(ar, u"Order Information", u"معلومات الطلب"), options);
    card->setObjectName(QStringLiteral("relatedOrderInfoCard"));
    return card;
}

AppSectionCard* itemsCard(const QWidget* context, const QString& title, bool ar, const QList<OrderItemEntity>& items, bool collapsible, bool modal) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const OrderItemEntity& item : items) column->addWidget(new OrderDetailItemCard(item, ar));
    AppSectionCard::TitledOptions options;
    options.tinted = true;
    options.isModal = modal;
    options.showHeaderDivider = false;
    options.collapsible = collapsible;
    // Counts the entries, not their quantities: two items of five pieces each give 2.
    options.count = int(items.size());
    options.bodyPadding = QMarginsF(16, 0, 16, 16);
    // Read from context because the card has no parent yet. The colours are fixed here, so a theme
    // change needs a new card, as DetailSliceFollower's rebuild gives.
    const QColor primary = ctx::colorScheme(context).primary;
    QColor badge = primary;
    badge.setAlphaF(0.09f);
    options.badgeActiveColor = primary;
    options.badgeActiveBgColor = badge;
    auto* card = AppSectionCard::titled(body, title, options);
    card->setObjectName(QStringLiteral("relatedItemsCard"));
    return card;
}

void open(QWidget* context, QWidget* content, const char16_t* titleEn, const char16_t* titleAr) {
    followModalTitle(content, titleEn, titleAr);
    AppModal::AdaptiveOptions options;
    options.title = QString::fromUtf16(ctx::isAr(context) ? titleAr : titleEn);
    options.side = SideSheetSide::start;
    options.maxWidth = 480;
    options.widthFraction = 1.0;
    [[maybe_unused]] auto shown = AppModal::adaptive(context, content, options);
}

QWidget* loadingBar() {
    auto* bar = new LinearProgressLine;
    bar->setObjectName(QStringLiteral("relatedLoadingBar"));
    bar->setFixedHeight(2);
    return bar;
}

}  // namespace related_order
