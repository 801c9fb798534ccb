/*
 * Builds the scrolling detail view of one order or sub-order, and the action bar that acts on it.
 * The view replaces its whole body on each update() and each time ThemeFollower runs its callback,
 * while one looping animation drives the banners of the current body. The bar creates its widgets
 * once and later changes only their texts. A press on it opens the scan, opens a completion modal
 * or asks the courier to notify the customer first. If an order and a sub-order are both set, the
 * status, the items and the action come from the sub-order.
 */
#include "features/orders_delivery/view/widgets/detail/order_with_action_details.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "core/helpers/clock.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/detail/customer_contact_card.h"
#include "features/orders_delivery/view/widgets/detail/detail_fields.h"
#include "features/orders_delivery/view/widgets/detail/detail_layout.h"
#include "features/orders_delivery/view/widgets/detail/order_action_banner.h"
#include "features/orders_delivery/view/widgets/overlays/order_complete_modal.h"
#include "features/orders_delivery/view/widgets/overlays/order_issue_modal.h"
#include "features/orders_delivery/view/widgets/shared/delivery_animation.h"
#include "features/orders_delivery/view/widgets/shared/delivery_buttons.h"
#include "features/orders_delivery/view/widgets/shared/delivery_text.h"
#include "features/orders_delivery/view/widgets/shared/delivery_ticker.h"
#include "features/orders_delivery/view/widgets/shared/order_status_chip.h"
#include "features/orders_delivery/view/widgets/shared/order_status_style.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/lottie_view.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace delivery {

namespace {

QColor mutedOf(const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; }

// An outlined box around the delivery points.
class PointsBox : public QWidget {
public:
    // Adding the points to the layout makes them a child of the box, which then owns them.
    explicit PointsBox(QWidget* points) {
        setObjectName(QStringLiteral("deliveryPointsCard"));
        auto* column = new QVBoxLayout(this);
        column->addWidget(points);
    }
    // The height is fixed, so the box does not grow with its content: at 150 high, the margins of
    // 8 above and below leave 134 for the points.
    void setBox(int height, int side) {
        setFixedHeight(height);
        layout()->setContentsMargins(side, 8, side, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override { paintOutline(this, 12); }
};

// "Report", underlined in primary; only it takes the tap.
class ReportLink : public QWidget {
public:
    explicit ReportLink(std::function<void()> onTap) : onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("reportLink"));
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        text_ = new KitText(QString(), TextRole::labelLarge);
        text_->setUnderline(true);
        text_->setWeight(600);
        text_->setColor([](const QWidget* w) { return ctx::colorScheme(w).primary; });
        row->addWidget(text_);
    }
    void setText(const QString& text) { text_->setText(text); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release counts only while the pointer is still inside, so dragging off the link
        // before letting go cancels the tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
    KitText* text_;
};

}  // namespace

OrderWithActionDetails::OrderWithActionDetails(bool notifyAllowed, std::optional<Order> order,
                                               std::optional<SubOrder> subOrder, DeliveryDetailServices services,
                                               DeliveryTicker& ticker, std::function<void()> onNotify, QWidget* parent)
    : QScrollArea(parent),
      notifyAllowed_(notifyAllowed),
      order_(std::move(order)),
      subOrder_(std::move(subOrder)),
      services_(std::move(services)),
      ticker_(&ticker),
      onNotify_(std::move(onNotify)) {
    setObjectName(QStringLiteral("orderWithActionDetails"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // One 2 s loop for every banner, started with the view and ended with it.
    loop_ = new QVariantAnimation(this);
    // Progress rises evenly from 0 to 1 in 2000 ms, so after 500 ms it stands at 0.25. The loop
    // count of -1 repeats it until it is stopped.
    loop_->setStartValue(0.0);
    loop_->setEndValue(1.0);
    loop_->setDuration(2000);
    loop_->setLoopCount(-1);
    // The list is read again on each step, so a rebuild only has to replace the entries of
    // banners_ and never needs to reconnect.
    connect(loop_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        for (OrderActionBanner* banner : banners_)
            if (LottieView* view = banner->animation()) view->setProgress(value.toDouble());
    });
    // With reduced motion the loop is not started, and nothing here then moves the banners'
    // progress. The setting is read once, at construction.
    if (!AppMotion::reduceMotion()) loop_->start();
    // The constructor builds no body itself; rebuild() is reached through this callback and
    // through update().
    ThemeFollower::install(this, [this] { rebuild(); });
}

// The loop is a child object, deleted only in the base destructor, after banners_ is gone.
// Stopping it first keeps a late step from reading that list.
OrderWithActionDetails::~OrderWithActionDetails() { loop_->stop(); }

// The key changes when another order is chosen or the same one gets a new update time. Here the
// order comes before the sub-order. With neither, the id is 0 and the invalid date prints as
// nothing, which gives "details-0-".
QString OrderWithActionDetails::keyOf(const std::optional<Order>& order, const std::optional<SubOrder>& subOrder) {
    const qint64 id = order ? order->id : (subOrder ? subOrder->id : 0);
    const QDateTime updated = order ? order->updatedAt : (subOrder ? subOrder->updatedAt : QDateTime());
    return QStringLiteral("details-") + QString::number(id) + u'-' + updated.toString(Qt::ISODateWithMs);
}

// The body is rebuilt even when the new values equal the old ones.
void OrderWithActionDetails::update(bool notifyAllowed, std::optional<Order> order, std::optional<SubOrder> subOrder) {
    notifyAllowed_ = notifyAllowed;
    order_ = std::move(order);
    subOrder_ = std::move(subOrder);
    rebuild();
}

void OrderWithActionDetails::rebuild() {
    const bool ar = arabicTexts(this);
    // The language is read once for each rebuild, so all texts of one body agree; a language
    // change shows only after another rebuild.
    auto t = [ar](const char16_t* en, const char16_t* arText) { return QString::fromUtf16(ar ? arText : en); };
    const int screenHeight = ctx::deviceSizeHeight(this);
    const int screenWidth = ctx::deviceSizeWidth(this);
    const Order* order = order_ ? &*order_ : nullptr;
    const SubOrder* sub = subOrder_ ? &*subOrder_ : nullptr;
    // The old banners live until setWidget() below deletes their body. They leave the list here,
    // because the loop would otherwise step through pointers to deleted widgets.
    banners_.clear();

    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // One percent of the screen height in whole pixels, but at least 4: a height of 800 gives 8,
    // and 350 gives 3, which is raised to 4.
    column->setSpacing(std::max(4, screenHeight / 100));

    // Each banner goes both into the column, which shows it, and into banners_, through which the
    // loop reaches it. Without the second step its animation would not advance.
    auto banner = [&](DeliveryAnimation animation, const QString& message, const QString& label,
                      std::function<void()> action, const char* name) {
        auto* b = new OrderActionBanner(QString::fromLatin1(deliveryAnimationPath(animation)), message, label,
                                        std::move(action));
        b->setObjectName(QString::fromLatin1(name));
        banners_.append(b);
        column->addWidget(b);
    };
    // The action bar's press() tests the same status and flag before it lets a main order be
    // completed, so the two conditions must stay in step.
    if (order && !sub && order->wireStatus() != OrderStatus::onTheWay && notifyAllowed_)
        banner(DeliveryAnimation::driver, t(u"Heading out? Notify the customer.", u"في طريقك؟ قم بإشعار العميل."),
               t(u"Notify", u"إشعار"), [this] { if (onNotify_) onNotify_(); }, "notifyBanner");
    // The lambda around the callback is never empty, so the link appears even without
    // openSubOrderScan; a tap then does nothing.
    if (sub && sub->wireStatus() == OrderStatus::readyForPickup)
        banner(DeliveryAnimation::qrScan, t(u"Arrived to the pick-up point?", u"هل وصلت إلى نقطة الاستلام؟"),
               t(u"Pickup order", u"استلام الطلب"), [this] { if (services_.openSubOrderScan) services_.openSubOrderScan(); },
               "pickupBanner");
    // The empty label and action leave this banner without a link, since the courier can only wait
    // in this state.
    if (sub && sub->wireStatus() == OrderStatus::processing)
        banner(DeliveryAnimation::hourglass,
               t(u"Waiting for the pickup location to prepare the order", u"جارٍ تجهيز الطلب في موقع الاستلام"), QString(),
               {}, "preparationBanner");

    // Shipping is taken from the order first and from the sub-order only when there is no order,
    // the reverse of the status and items below. Without shipping data the names and addresses are
    // empty, but the box is still shown.
    const Shipping* shipping = order ? order->shipping.get() : (sub ? sub->shipping.get() : nullptr);
    auto* points = new PointsBox(new DeliveryPoints(shipping ? shipping->pickupName(ar) : QString(),
                                                    shipping ? shipping->dropoffName(ar) : QString(),
                                                    shipping ? shipping->pickupAddress(ar) : QString(),
                                                    shipping ? shipping->dropoffAddress(ar) : QString()));
    // A fifth of the screen height, at least 150, and 3 percent of the width, at least 8. A screen
    // of 400 by 900 gives a height of 180 and side margins of 12.
    points->setBox(std::max(150, screenHeight / 5), std::max(8, screenWidth * 3 / 100));
    column->addWidget(points);

    auto* heading = titledDivider(t(u"Order Details", u"تفاصيل الطلب"), QStringLiteral("orderDetailsHeading"));
    column->addWidget(heading);

    // Only a main order gets a contact card. One without customer data still gets it, with an
    // empty name and number.
    if (order && !sub) {
        const Customer* customer = order->customer.get();
        column->addWidget(new CustomerContactCard(customer ? customer->name : QString(),
                                                  customer ? customer->phoneNumber : QString(), true,
                                                  order->isOnSiteDelivery(), services_.links));
    }

    auto* facts = new QWidget;
    facts->setObjectName(QStringLiteral("detailFacts"));
    auto* factColumn = new QVBoxLayout(facts);
    // This is 2.5 percent of the width, multiplied before dividing because the arithmetic is in
    // integers: 400 gives 10, and widths below 280 give the minimum of 6.
    const int indent = std::max(6, screenWidth * 25 / 1000);
    factColumn->setContentsMargins(indent, 0, indent, 0);
    factColumn->setSpacing(std::max(6, screenHeight * 12 / 1000));
    // One branch makes a temporary, so the expression yields a copy, and the reference keeps that
    // copy alive to the end of the function.
    const LocalizedStatus& status = sub ? sub->localizedStatus : (order ? order->localizedStatus : LocalizedStatus());
    auto* statusField = new DeliveryDetailField(t(u"Status", u"الحالة"),
                                                startAligned(new OrderStatusChip(status.key(), statusTextIn(status, ar), false)));
    const ItemList items = sub ? sub->items : (order ? order->items : ItemList());
    // A sub-order gets just two rows: status beside the item count, and a fixed order type.
    // Amount, payment and delivery time are shown for a main order only.
    if (sub) {
        factColumn->addWidget(fieldPair(statusField, DeliveryDetailField::text(t(u"Items", u"العناصر"),
                                                                             bidi::ltr(QString::number(items.size())))));
        factColumn->addWidget(new DeliveryDetailField(
            t(u"Order Type", u"نوع الطلب"),
            startAligned(new AppStatusChip(DeliveryShippingMethodLabel::localized(ShippingMethod::subOrder, ar), QColor(0xFF9800)))));
    } else if (order) {
        factColumn->addWidget(statusField);
        const QString method = DeliveryShippingMethodLabel::localized(ShippingMethod::fromWire(order->shippingMethod), ar).trimmed();
        factColumn->addWidget(fieldPair(
            new DeliveryDetailField(t(u"Order Type", u"نوع الطلب"), startAligned(new AppStatusChip(method, ctx::colorScheme(this).primary))),
            DeliveryDetailField::amount(t(u"Total Amount", u"الإجمالي"), bidi::ltr(order->totalPrice.text()))));
        // A missing key, a value that is not a string and an empty string all end as the
        // missing-value text below.
        const QJsonValue payment = order->localizedPaymentMethod.value(ar ? QLatin1String("ar") : QLatin1String("en"));
        // Stays null without a delivery period; fieldPair then adds an empty half, and the payment
        // field keeps its width.
        QWidget* timeLeft = nullptr;
        if (order->deliveryPeriod && ticker_) {
            const DeliveryPeriod& period = *order->deliveryPeriod;
            const ColorScheme& scheme = ctx::colorScheme(this);
            // An unreadable end counts as urgent and is tested first, so no difference is computed
            // from it. With 29 minutes left the error colour is used, with exactly 30 the
            // secondary one. The choice is made once per rebuild, not on each beat.
            const bool urgent = !hasReadableEnd(period) || period.getDeliveryDifference(ticker_->clock()) < std::chrono::minutes(30);
            // The timer shares ownership of the period, so the period stays valid for it even
            // after order_ has been replaced.
            auto* timer = new DeliveryTimer(order->deliveryPeriod, *ticker_, urgent ? withAlpha(scheme.error, 0.6) : scheme.secondary);
            timer->setObjectName(QStringLiteral("detailTimeLeft"));
            timeLeft = new DeliveryDetailField(t(u"Time Left", u"الوقت المتبقي"), startAligned(timer));
        }
        factColumn->addWidget(fieldPair(
            DeliveryDetailField::text(t(u"Payment Method", u"طريقة الدفع"),
                                      payment.isString() && !payment.toString().isEmpty() ? payment.toString() : missing_value::text()),
            timeLeft));
        if (order->deliveryPeriod)
            factColumn->addWidget(DeliveryDetailField::text(
                t(u"Delivery Period", u"فترة التوصيل"),
                order->deliveryPeriod->display.isEmpty() ? missing_value::text() : bidi::isolated(order->deliveryPeriod->display)));
    }
    column->addWidget(facts);

    // A sub-order keeps the caption and the list even with no items, while a main order without
    // items shows neither.
    if (sub || (order && !items.isEmpty())) {
        auto* caption = new KitText(t(u"Order Items", u"عناصر الطلب"), TextRole::titleSmall);
        caption->setObjectName(QStringLiteral("orderItemsCaption"));
        caption->setWeight(600);
        column->addWidget(caption);
        column->addWidget(new ItemsList(items));
    }
    // Takes the spare height, so the parts of a short body stay together at the top.
    column->addStretch(1);
    setWidget(body);  // the earlier body is deleted
    // A rebuild can fall in the middle of a loop. The new views take over the current progress, so
    // they do not show a different frame until the next step.
    if (loop_->state() == QAbstractAnimation::Running)
        for (OrderActionBanner* b : banners_)
            if (LottieView* view = b->animation()) view->setProgress(loop_->currentValue().toDouble());
}

OrderDeliveryActionBar::OrderDeliveryActionBar(std::optional<Order> order, std::optional<SubOrder> subOrder,
                                               bool notifyAllowed, DeliveryDetailServices services, QWidget* parent)
    : QWidget(parent),
      order_(std::move(order)),
      subOrder_(std::move(subOrder)),
      notifyAllowed_(notifyAllowed),
      services_(std::move(services)) {
    setObjectName(QStringLiteral("orderDeliveryActionBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(10);
    bool enabled = true;
    // While the order is being prepared the button stays visible but disabled. This is decided
    // once here, and retranslate() does not touch it.
    if (subOrder_) enabled = subOrder_->wireStatus() != OrderStatus::processing;
    AppActionButton::Options options = styledButton();
    options.enabled = enabled;
    // The label starts empty, like the texts below, and is filled in by retranslate(). The lambda
    // reads the members at the time of the press.
    button_ = new AppActionButton(QString(), [this] { press(); }, options);
    button_->setObjectName(QStringLiteral("actionBarButton"));
    column->addWidget(button_);
    // Only a main order can be reported. For a sub-order the question and the link are not
    // created, so retranslate() tests both before using them.
    if (order_ && !subOrder_) {
        report_ = new QWidget;
        auto* row = new QHBoxLayout(report_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // This stretch and the one after the link share the spare width and keep the two texts
        // together in the middle.
        row->addStretch(1);
        question_ = new KitText(QString(), TextRole::labelLarge);
        question_->setColor(mutedOf);
        row->addWidget(question_);
        reportText_ = new ReportLink([this] { report(); });
        row->addWidget(reportText_);
        row->addStretch(1);
        column->addWidget(report_);
    }
    ThemeFollower::install(this, [this] { retranslate(); });
}

void OrderDeliveryActionBar::retranslate() {
    const bool ar = arabicTexts(this);
    auto t = [ar](const char16_t* en, const char16_t* arText) { return QString::fromUtf16(ar ? arText : en); };
    // An order still in preparation already has the pickup label, so the wording stays the same
    // when it becomes ready.
    const bool pickup = subOrder_ && (subOrder_->wireStatus() == OrderStatus::readyForPickup ||
                                      subOrder_->wireStatus() == OrderStatus::processing);
    button_->setLabel(pickup ? t(u"Pickup order", u"استلام الطلب") : t(u"Complete Order", u"إكمال الطلب"));
    if (question_) question_->setText(t(u"Having an issue? ", u"هل واجهت مشكلة؟ "));
    // ReportLink is local to this source, so the member has a wider type. The cast holds because
    // the constructor stores nothing else in it.
    if (reportText_) static_cast<ReportLink*>(reportText_)->setText(t(u"Report", u"إبلاغ"));
}

void OrderDeliveryActionBar::press() {
    OrdersDeliveryBloc* bloc = services_.bloc;
    // Without a bloc every press is ignored, including the scan, which does not use the bloc
    // itself.
    if (!bloc) return;
    if (subOrder_) {
        const OrderStatus status = subOrder_->wireStatus();
        if (status == OrderStatus::processing) return;
        // Only a sub-order waiting for pickup goes to the scan; one in any later or other status,
        // apart from processing, falls through to the completion modal.
        if (status == OrderStatus::readyForPickup) {
            if (services_.openSubOrderScan) services_.openSubOrderScan();
            return;
        }
        PartialOrderCompleteModal::show(this, *bloc, *subOrder_, services_.photos, services_.photoCacheDir);
        return;
    }
    if (!order_) return;
    // An order that is not yet on its way is held back until the customer has been notified. If
    // notifying is not allowed, the status is not held against it and the modal opens.
    if (order_->wireStatus() != OrderStatus::onTheWay && notifyAllowed_) {
        ctx::showSnackBarMessage(this, QStringLiteral("send"),
                                 ctx::tr2(this, QStringLiteral("Please notify the customer before completing the order."),
                                          QStringLiteral("يرجى إشعار العميل قبل إكمال الطلب.")));
        return;
    }
    // The clock is dereferenced, so the services given to a main order's bar have to include one.
    OrderCompleteModal::show(this, *bloc, *order_, *services_.clock);
}

void OrderDeliveryActionBar::report() {
    // The modal needs both the bloc and the order; if either is absent, the tap is ignored.
    if (services_.bloc && order_) OrderIssueModal::show(this, *services_.bloc, *order_);
}

void OrderDeliveryActionBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    // A soft shadow above the bar.
    QLinearGradient shadow(0, 0, 0, 8);
    // The shadow goes from clear at the top edge to 8 percent at a depth of 8 pixels, in black
    // when the theme has no valid shadow colour.
    shadow.setColorAt(0, withAlpha(s.shadow.isValid() ? s.shadow : QColor(Qt::black), 0.0));
    shadow.setColorAt(1, withAlpha(s.shadow.isValid() ? s.shadow : QColor(Qt::black), 0.08));
    p.fillRect(QRect(0, 0, width(), 8), shadow);
    // Painted after the shadow and from 6 pixels down, so it covers the last two rows of the
    // gradient and leaves six visible above the bar.
    p.fillRect(rect().adjusted(0, 6, 0, 0), s.surface);
}

}  // namespace delivery
