/*
 * Shows an order or sub-order as a scrolling column of sections. The constructor stores the data
 * and sets up the scroll area; the widgets themselves are made in retranslate(), which
 * ThemeFollower calls back. That method reads the language, builds a complete new body from order_
 * and swaps it in, so no label is updated in place. The two lookup methods read the current body,
 * so their titles and labels are in the language of the last build, and before the first build
 * they find nothing.
 */
#include "features/orders_delivery/view/widgets/detail/order_without_action_details.h"

#include <QPainter>
#include <QVBoxLayout>

#include "features/orders_delivery/view/widgets/detail/detail_fields.h"
#include "features/orders_delivery/view/widgets/detail/detail_layout.h"
#include "features/orders_delivery/view/widgets/shared/delivery_text.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace delivery {

// Takes the method name in the asked language; a missing, non-string or empty name gives the
// missing-value text instead. The customer's own method is added in brackets whether or not a name
// was found: name "Online" with method "cash" gives "Online (Cash)".
QString paymentLabelOf(const Order& order, bool arabic) {
    const QJsonValue name = order.localizedPaymentMethod.value(arabic ? QLatin1String("ar") : QLatin1String("en"));
    QString label = name.isString() && !name.toString().isEmpty() ? name.toString() : missing_value::text();
    if (order.customerPaymentMethod) {
        // Anything but the exact text "cash" counts as card, so a new method value would be shown
        // as card until it gets its own case.
        const bool cash = *order.customerPaymentMethod == QLatin1String("cash");
        label += QStringLiteral(" (") +
                 (cash ? (arabic ? QStringLiteral("نقدا") : QStringLiteral("Cash"))
                       : (arabic ? QStringLiteral("بطاقة ") : QStringLiteral("Card"))) +
                 u')';
    }
    return label;
}

namespace {

// These two are passed to setColor as functions, so the colour is looked up from a widget's scheme
// and not fixed when the text is made.
QColor primaryOf(const QWidget* w) { return ctx::colorScheme(w).primary; }
QColor mutedOf(const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; }

// One stop of the delivery-point card: its icon and label, then the name (primary) and the
// lines under it, each left out when empty.
QWidget* pointStop(const QString& icon, const QString& label, const QStringList& lines) {
    auto* stop = new QWidget;
    auto* row = new QHBoxLayout(stop);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    struct Icon : QWidget {
        explicit Icon(QString n) : name(std::move(n)) { setFixedSize(22, 22); }
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            KitIcons::paint(p, QRectF(rect()), name, ctx::colorScheme(this).primary);
        }
        QString name;
    };
    row->addWidget(new Icon(icon), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* caption = new KitText(label, TextRole::labelMedium);
    caption->setColor(mutedOf);
    column->addWidget(caption);
    // The style goes by position, not by what is left: with lines {"", "Main St"} the address
    // stays bodySmall and is not raised to the name's style.
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        auto* text = new KitText(lines[i], i == 0 ? TextRole::titleSmall : TextRole::bodySmall);
        text->setMaxLines(2);
        if (i == 0) text->setColor(primaryOf);
        column->addWidget(text);
    }
    column->addStretch(1);
    row->addLayout(column, 1);
    return stop;
}

class PointsCard : public QWidget {
public:
    PointsCard(QWidget* source, QWidget* destination) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(12);
        column->addWidget(source, 1);
        column->addWidget(destination, 2);
    }

protected:
    void paintEvent(QPaintEvent*) override { paintOutline(this, 10); }
};

}  // namespace

OrderWithoutActionDetails::OrderWithoutActionDetails(std::variant<Order, SubOrder> order, QWidget* parent)
    : QScrollArea(parent), order_(std::move(order)) {
    setObjectName(QStringLiteral("orderWithoutActionDetails"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    ThemeFollower::install(this, [this] { retranslate(); });
}

void OrderWithoutActionDetails::retranslate() {
    const bool ar = arabicTexts(this);
    auto t = [ar](const char16_t* en, const char16_t* arText) { return QString::fromUtf16(ar ? arText : en); };
    // One of the two pointers is set and the other is null, so the `order ? ... : sub->...`
    // choices below may read sub without a test of its own.
    const Order* order = std::get_if<Order>(&order_);
    const SubOrder* sub = std::get_if<SubOrder>(&order_);
    const LocalizedStatus& status = order ? order->localizedStatus : sub->localizedStatus;
    const std::shared_ptr<const Shipping>& shipping = order ? order->shipping : sub->shipping;

    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 110, 16, 16);
    column->setSpacing(14);
    auto* header = new KitText(t(u"Review the information and actions taken on this order.",
                                 u"عرض تفاصيل الطلب والإجراءات التي تم اتخاذها."),
                               TextRole::bodyMedium);
    header->setMaxLines(0);
    header->setColor(mutedOf);
    column->addWidget(header);

    QList<QWidget*> details;
    details << new DetailInfoRow(t(u"Status", u"الحالة"), statusTextIn(status, ar).value_or(QString()));
    details << new DetailInfoRow(t(u"Reference No.", u"الرقم المرجعي"),
                                 bidi::ltr(order ? order->referenceNumber : sub->orderReferenceNumber));
    if (order) {
        details << new DetailInfoRow(t(u"Payment Method", u"طريقة الدفع"), paymentLabelOf(*order, ar));
        auto* riyal = new SarIcon(13, std::nullopt);
        details << new DetailInfoRow(t(u"Total Amount", u"الإجمالي"), bidi::ltr(order->totalPrice.text()), riyal);
    } else {
        details << new DetailInfoRow(t(u"Delivery Date", u"تاريخ التوصيل"),
                                     deliveryDateText(sub->shippingDetailsUpdatedAt, ar));
    }
    column->addWidget(new DetailSection(QStringLiteral("package"), t(u"Order Details", u"تفاصيل الطلب"), details));

    QList<QWidget*> shippingRows;
    // For a sub-order this list holds at most the route card; with no shipping it stays empty, and
    // the section is still added below.
    if (order) {
        shippingRows << new DetailInfoRow(t(u"Shipment method", u"طريقة الشحن"),
                                          DeliveryShippingMethodLabel::localized(ShippingMethod::fromWire(order->shippingMethod), ar));
        if (order->deliveryPeriod)
            shippingRows << new DetailInfoRow(t(u"Delivery Period", u"فترة التوصيل"),
                                              order->deliveryPeriod->display.isEmpty() ? missing_value::text()
                                                                                       : bidi::isolated(order->deliveryPeriod->display));
        auto* caption = new KitText(t(u"Delivery Points", u"محطات التوصيل"), TextRole::labelLarge);
        shippingRows << caption;
    }
    if (shipping) {
        // The name must come first because pointStop styles the first line as the name. The phone
        // is there for main orders with a customer; bidi::ltr keeps its digits in order within
        // Arabic text.
        QStringList destination{shipping->dropoffName(ar), shipping->dropoffAddress(ar)};
        if (order && order->customer) destination << bidi::ltr(order->customer->phoneNumber);
        shippingRows << new PointsCard(
            pointStop(QStringLiteral("shopping-cart"), t(u"Source Location", u"الموقع المصدر"),
                      {shipping->pickupName(ar), shipping->pickupAddress(ar)}),
            pointStop(QStringLiteral("map-pin"), t(u"Destination Location", u"الموقع المستلم"), destination));
    }
    column->addWidget(new DetailSection(QStringLiteral("truck-delivery"), t(u"  Shipping Details", u"بيانات الشحن"),
                                        shippingRows));

    const ItemList& items = order ? order->items : sub->items;
    // A held order shows its issue; every other status gets the delivery wording, so this view has
    // to be given orders whose delivery is over.
    if (order) {
        const bool held = order->wireStatus() == OrderStatus::holded;
        // Without a latest status both rows stay, with an empty reason and whatever
        // deliveryDateText gives for no date.
        const std::shared_ptr<const Details>& latest = order->latestStatus;
        const QString reason = latest ? latest->reason : QString();
        const QString when = deliveryDateText(latest ? latest->updatedAt : std::nullopt, ar);
        QList<QWidget*> outcome;
        outcome << new DetailInfoRow(held ? t(u"Reported Issue", u"الشكوى المُقدمة") : t(u"Delivery Proof", u"توثيق التوصيل"),
                                     reason);
        outcome << new DetailInfoRow(held ? t(u"Issued On", u"تاريخ البلاغ") : t(u"Delivered on", u"التسليم في"), when);
        column->addWidget(new DetailSection(held ? QStringLiteral("alert-triangle") : QStringLiteral("rosette-discount-check"),
                                            held ? t(u"Order Issue", u"تفاصيل المشكلة") : t(u"Delivery Info", u"معلومات التوصيل"),
                                            outcome));
    }
    // A sub-order always has this section, so an empty one reads "Order Items (0)"; a main order
    // without items leaves it out.
    if (sub || !items.isEmpty()) {
        const QString title = t(u"Order Items", u"عناصر الطلب") + QStringLiteral(" (") +
                              bidi::ltr(QString::number(items.size())) + u')';
        column->addWidget(new DetailSection(QStringLiteral("archive"), title, {new ItemsList(items)}));
    }
    column->addStretch(1);
    setWidget(body);  // the earlier body is deleted
    // body_ must change together with setWidget(): from there on the old pointer refers to a
    // deleted widget.
    body_ = body;
}

// Relies on the sections being direct children of the body, added in the order shown. The cast
// drops the intro text, which is a direct child too.
QStringList OrderWithoutActionDetails::sectionTitles() const {
    QStringList titles;
    if (!body_) return titles;
    for (QWidget* child : body_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* section = dynamic_cast<DetailSection*>(child)) titles << section->title();
    return titles;
}

// Searches the whole tree, as the rows sit inside sections, and returns the first match. The label
// must be in the language shown: "Status" finds nothing in an Arabic body. A row with an empty
// value gives an empty string, not nullopt.
std::optional<QString> OrderWithoutActionDetails::rowValue(const QString& label) const {
    if (!body_) return std::nullopt;
    for (QWidget* child : body_->findChildren<QWidget*>()) {
        auto* row = dynamic_cast<DetailInfoRow*>(child);
        if (row && row->label() == label) return row->value();
    }
    return std::nullopt;
}

}  // namespace delivery
