/*
 * Draws one sub-order as a bordered card: a title with a status chip, the route, a foldable item
 * list and the step its status allows. The constructor makes the lasting part, the header with the
 * title; retranslate() deletes and rebuilds everything below it, so the member pointers to those
 * widgets change on each run. The open state lives in the card's expanded_, which the toggle row
 * reads through a callback while painting. Presses go out through the two callbacks given by the
 * owner; the card itself never changes the status.
 */
#include "features/orders_delivery/view/widgets/detail/sub_order_action_card.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "features/orders_delivery/view/widgets/detail/detail_fields.h"
#include "features/orders_delivery/view/widgets/shared/delivery_text.h"
#include "features/orders_delivery/view/widgets/shared/order_status_chip.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

namespace {

// The "n Order Items" row; with items it toggles the list and shows a turning chevron.
class ItemsToggle : public QWidget {
public:
    // expanded is called without a test when the row has items, so it must be callable; onTap may
    // be empty.
    ItemsToggle(bool hasItems, std::function<void()> onTap, std::function<bool()> expanded)
        : hasItems_(hasItems), onTap_(std::move(onTap)), expanded_(std::move(expanded)) {
        setObjectName(QStringLiteral("subOrderItemsToggle"));
        if (hasItems_) setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (hasItems_ && event->button() == Qt::LeftButton && onTap_) onTap_();
    }
    // The icons swap sides in right-to-left layouts. At a width of 200 the box is at x = 2 and the
    // chevron at 182, and the reverse in Arabic. Both end within 18 px of their side, inside the
    // 24 px margins the card sets around the count text.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        KitIcons::paint(p, QRectF(rtl ? width() - 18 : 2, height() / 2.0 - 8, 16, 16), QStringLiteral("box"),
                        s.onSurfaceVariant);
        if (!hasItems_) return;
        KitIcons::paint(p, QRectF(rtl ? 2 : width() - 18, height() / 2.0 - 8, 16, 16),
                        expanded_() ? QStringLiteral("chevron-up") : QStringLiteral("chevron-down"), s.onSurfaceVariant);
    }

private:
    bool hasItems_;
    std::function<void()> onTap_;
    std::function<bool()> expanded_;
};

}  // namespace

SubOrderActionCard::SubOrderActionCard(SubOrder subOrder, std::function<void()> onPickup, std::function<void()> onComplete,
                                       bool busy, QWidget* parent)
    : QWidget(parent),
      subOrder_(std::move(subOrder)),
      onPickup_(std::move(onPickup)),
      onComplete_(std::move(onComplete)),
      busy_(busy) {
    setObjectName(QStringLiteral("subOrderActionCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    title_ = new KitText({}, TextRole::titleSmall);
    title_->setObjectName(QStringLiteral("subOrderTitle"));
    title_->setWeight(600);
    header->addWidget(title_, 1);
    header_ = header;
    column->addLayout(header);
    ThemeFollower::install(this, [this] { retranslate(); });
}

// Gives the words for the note as well as for the button. The fallback "Complete Order" applies to
// every status not named here, which matches the button branch in retranslate().
QString SubOrderActionCard::stepText() const {
    switch (subOrder_.wireStatus()) {
        case OrderStatus::complete: return ctx::tr2(this, QStringLiteral("Completed"), QStringLiteral("مكتمل"));
        case OrderStatus::processing:
            return ctx::tr2(this, QStringLiteral("Waiting for the pickup location to prepare the order"),
                            QStringLiteral("جارٍ تجهيز الطلب في موقع الاستلام"));
        case OrderStatus::readyForPickup: return ctx::tr2(this, QStringLiteral("Pickup order"), QStringLiteral("استلام الطلب"));
        default: return ctx::tr2(this, QStringLiteral("Complete Order"), QStringLiteral("إكمال الطلب"));
    }
}

// Opening and closing changes visibility alone; no widget is rebuilt. The toggle is repainted
// because its chevron depends on expanded_. The flag outlives a rebuild, so an open list stays
// open after a language change.
void SubOrderActionCard::toggleItems() {
    if (subOrder_.items.isEmpty()) return;
    expanded_ = !expanded_;
    if (items_) items_->setVisible(expanded_);
    if (toggle_) toggle_->update();
}

void SubOrderActionCard::retranslate() {
    const bool ar = arabicTexts(this);
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Everything under the header is rebuilt in the current language.
    while (column->count() > 1) {
        // Index 1 is the first entry after the header, which must stay at index 0. takeAt() hands
        // over the layout item but does not delete its widget, so both are deleted here. Until
        // they are set again below, toggle_, items_ and the other pointers refer to deleted
        // widgets.
        QLayoutItem* item = column->takeAt(1);
        if (QWidget* w = item->widget()) delete w;
        delete item;
    }
    title_->setText(DeliveryShippingMethodLabel::localized(ShippingMethod::subOrder, ar) +
                    u' ' + bidi::ltr(u'#' + QString::number(subOrder_.id)));
    // The chip shows the status in the current language.
    delete chip_;
    // Deleting the old chip also took it out of the header layout, so the new one lands after the
    // title again.
    chip_ = new OrderStatusChip(subOrder_.statusKey(), statusTextIn(subOrder_.localizedStatus, ar), true);
    header_->addWidget(chip_);
    const OrderStatusStyle style =
        OrderStatusStyle::fromStatus(ar, statusTextIn(subOrder_.localizedStatus, ar), subOrder_.statusKey());
    const QString source = subOrder_.shipping ? subOrder_.shipping->sourceText(ar) : QString();
    const QString dest = subOrder_.shipping ? subOrder_.shipping->destText(ar, false, true) : QString();
    column->addWidget(new OrderRouteLine(source, dest, style.color, 1));

    auto* toggle = new ItemsToggle(!subOrder_.items.isEmpty(), [this] { toggleItems(); }, [this] { return expanded_; });
    auto* toggleRow = new QHBoxLayout(toggle);
    toggleRow->setContentsMargins(24, 4, 24, 4);
    itemsText_ = new KitText(bidi::ltr(QString::number(subOrder_.items.size())) + u' ' +
                                 ctx::tr2(this, QStringLiteral("Order Items"), QStringLiteral("عناصر الطلب")),
                             TextRole::bodySmall);
    itemsText_->setObjectName(QStringLiteral("subOrderItemsCount"));
    toggleRow->addWidget(itemsText_);
    toggle_ = toggle;
    column->addWidget(toggle);
    items_ = new ItemsList(subOrder_.items);
    items_->setVisible(expanded_);
    column->addWidget(items_);

    // Just one of these is made below; the reset keeps the other from pointing at a widget deleted
    // above.
    note_ = nullptr;
    button_ = nullptr;
    const OrderStatus status = subOrder_.wireStatus();
    // Complete and processing leave the driver nothing to press, so they get a text, and
    // actionButton() is then null.
    if (status == OrderStatus::complete || status == OrderStatus::processing) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        const bool done = status == OrderStatus::complete;
        note_ = new KitText(stepText(), TextRole::bodyMedium);
        note_->setObjectName(QStringLiteral("subOrderStep"));
        note_->setMaxLines(0);
        note_->setColor([done](const QWidget* w) {
            return done ? ctx::colorScheme(w).primary : ctx::colorScheme(w).onSurfaceVariant;
        });
        line->addWidget(note_, 1);
        column->addWidget(row);
    } else {
        const bool pickup = status == OrderStatus::readyForPickup;
        AppActionButton::Options o;
        o.icon = pickup ? QStringLiteral("qrcode") : QStringLiteral("circle-check");
        o.style = pickup ? AppButtonStyles::secondaryStyle() : AppButtonStyles::primaryStyle();
        // Busy shows the spinner and a press still runs: the screen's action lets one request go.
        o.pressWhileLoading = true;
        button_ = new AppActionButton(stepText(), [this, pickup] {
            // pickup is fixed when the button is built, so the button and its action belong to the
            // same status. An empty callback makes the press do nothing.
            const auto& action = pickup ? onPickup_ : onComplete_;
            if (action) action();
        }, o);
        button_->setObjectName(pickup ? QStringLiteral("subOrderPickup") : QStringLiteral("subOrderComplete"));
        // busy_ is set in the constructor alone, so a change of the busy state needs a new card.
        button_->setLoading(busy_);
        column->addWidget(button_);
    }
}

void SubOrderActionCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    const bool complete = subOrder_.wireStatus() == OrderStatus::complete;
    // A complete card gets a stronger border, 1.4 wide in primary, against 1 in the outline
    // colour. The half-pixel inset below keeps the 1 px line inside the widget.
    p.setPen(QPen(complete ? withAlpha(s.primary, 0.6) : withAlpha(s.outline, 0.35), complete ? 1.4 : 1));
    p.setBrush(s.surface);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace delivery
