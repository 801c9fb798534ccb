/*
 * Wraps the shared card painter in a widget that measures, paints and handles taps for one order.
 * Height and painting both go through form(), so the measured and the drawn layout agree. Showing,
 * hiding and resizing all lead to updateListening, which holds a ticker subscription just while a
 * visible desktop card needs its flag refreshed.
 */
#include "features/orders_management/view/widgets/list/order_card.h"

#include <QMouseEvent>
#include <QPainter>

#include "features/orders_management/view/utils/order_format.h"
#include "ui_kit/layout/responsive_info.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/theme_follower.h"

OrderCard::OrderCard(OrderPtr order, OrderFlagTicker& ticker, std::function<void()> onTap, bool selected,
                     std::optional<bool> compact, QWidget* parent)
    : QWidget(parent), order_(std::move(order)), ticker_(ticker), onTap_(std::move(onTap)), selected_(selected),
      compact_(compact) {
    setObjectName(QStringLiteral("orderCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag on the policy, layouts would not ask heightForWidth for the card's height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ThemeFollower::install(this, [this] {
        // Both the order reference and the measured height can change with the language, so the
        // name, geometry and drawing are renewed together.
        setAccessibleName(order_ ? order_format::orderRef(ctx::isAr(this), *order_) : QString());
        updateGeometry();
        update();
    });
}

void OrderCard::setOrder(OrderPtr order) {
    order_ = std::move(order);
    setAccessibleName(order_ ? order_format::orderRef(ctx::isAr(this), *order_) : QString());
    updateGeometry();
    update();
}

void OrderCard::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

OrderCardPainter::Form OrderCard::form() const {
    // An explicit choice wins; otherwise the window's width is read on each call, so the form can
    // change as the window is resized.
    const bool compact = compact_.value_or(!responsive(this).isWide());
    return compact ? OrderCardPainter::Form::compact : OrderCardPainter::Form::desktop;
}

QSize OrderCard::sizeHint() const { return QSize(420, heightForWidth(420)); }
QSize OrderCard::minimumSizeHint() const { return QSize(280, heightForWidth(280)); }

int OrderCard::heightForWidth(int width) const {
    return order_ ? OrderCardPainter::heightFor(*order_, form(), width, this) : 0;
}

void OrderCard::paintEvent(QPaintEvent*) {
    if (!order_) return;
    QPainter p(this);
    OrderCardPainter::paint(p, QRectF(rect()), *order_, form(), selected_, this, ticker_.now());
}

void OrderCard::mouseReleaseEvent(QMouseEvent* event) {
    // The release must fall inside the card, so pressing and then dragging off it cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    QWidget::mouseReleaseEvent(event);
}

void OrderCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateListening();
}

void OrderCard::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateListening();
}

void OrderCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateListening();  // the window may have crossed the wide width
}

// Safe to call repeatedly: it subscribes or unsubscribes only when the wanted state differs from
// the current one.
void OrderCard::updateListening() {
    const bool wanted = isVisible() && order_ && form() == OrderCardPainter::Form::desktop;
    if (wanted && !subscription_.isActive()) {
        subscription_ = ticker_.subscribe([this] {
            ++ticks_;
            // Only the flag's area is repainted, rounded outwards to whole pixels; an order
            // without a flag repaints nothing.
            const QRectF flag = OrderCardPainter::flagRect(*order_, QRectF(rect()), this, ticker_.now());
            if (!flag.isEmpty()) update(flag.toAlignedRect());
        });
    } else if (!wanted && subscription_.isActive()) {
        subscription_.reset();
    }
}
