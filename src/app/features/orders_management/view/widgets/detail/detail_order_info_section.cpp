/*
 * Builds the information card of one order and keeps its flag chip up to date while the section is
 * on screen. The constructor and setOrder() store the data and call rebuild(), which calls back
 * into build() with the layout and language to use. build() defines one small builder per field
 * and runs just the ones its layout needs, then hands the fields to a grid inside a titled card. A
 * ticker subscription lives from show to hide; its callback, updateFlag(), restyles the chip in
 * place or rebuilds when the order no longer has a flag.
 */
#include "features/orders_management/view/widgets/detail/detail_order_info_section.h"

#include <QHBoxLayout>

#include "core/constant/count_text.h"
#include "features/orders_management/view/utils/order_chip_styles.h"
#include "features/orders_management/view/utils/order_format.h"
#include "features/orders_management/view/utils/order_method_labels.h"
#include "features/orders_management/view/widgets/detail/order_field.h"
#include "features/orders_management/view/widgets/shared/order_chip.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_copyable_text.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_glyph.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace {

// Shared by build() and updateFlag(), so a tick changes the label and colours of the chip but not
// its padding or text size.
OrderChipLook flagSpec(const OrderFlag& flag) { return {flag.label, flag.colors, {}, std::nullopt, QMarginsF(8, 4, 8, 4), 13}; }

}  // namespace

// The ticker is kept by reference and read in build(), so it must outlive the section.
DetailOrderInfoSection::DetailOrderInfoSection(OrderPtr order, std::optional<OrderStatusDef> statusDefinition,
                                               OrderFlagTicker& ticker, QWidget* parent)
    : DetailSection(parent), order_(std::move(order)), statusDefinition_(std::move(statusDefinition)), ticker_(ticker) {
    setObjectName(QStringLiteral("detailOrderInfoSection"));
    // Stays last: the first rebuild() runs build() before the constructor returns, and build()
    // reads the members set above. It has to be called here and not in the base constructor, where
    // build() is still pure virtual.
    rebuild();
}

// A null order is accepted: build() then returns no widget and the section is left empty.
void DetailOrderInfoSection::setOrder(OrderPtr order, std::optional<OrderStatusDef> statusDefinition) {
    order_ = std::move(order);
    statusDefinition_ = std::move(statusDefinition);
    rebuild();
}

// Reads the labels back from the built widgets, so the list follows the current layout and
// language; it is empty when there is no content.
QStringList DetailOrderInfoSection::fieldLabels() const {
    QStringList labels;
    if (!content()) return labels;
    for (const OrderField* field : childWidgetsOf<OrderField>(content())) labels.append(field->label()->text());
    return labels;
}

QWidget* DetailOrderInfoSection::build(bool wide, bool ar) {
    // The old content is deleted only later, so the pointer could still reach the previous chip.
    // Clearing it first leaves it null in layouts that build no flag field, and updateFlag() then
    // does nothing.
    flagChip_ = nullptr;
    if (!order_) return nullptr;
    const OrderEntity& order = *order_;
    // Either pointer can be null, so the builders below test them before use. The time is read
    // once, so the flag and the creation date are worked out against the same moment.
    const MainOrderDetails* main = order.mainDetails();
    const SubOrderDetails* sub = order.subDetails();
    const QDateTime now = ticker_.now();

    const auto text = [](const QString& label, const QString& value) -> QWidget* { return new TextOrderField(label, value); };
    // The trailing stretch takes the spare width, so the chip keeps its own size at the leading
    // side of the field.
    const auto chip = [](const QString& label, OrderChipLook look) -> QWidget* {
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new OrderChip(std::move(look)));
        row->addStretch(1);
        return new OrderField(label, holder);
    };
    const auto orderId = [&]() -> QWidget* {
        const QString ref = order_format::orderRef(ar, order);
        auto* copy = new AppCopyableText(ref, order_format::shownRef(ar, order));
        copy->text()->setRole(TextRole::labelMedium);
        copy->setObjectName(QStringLiteral("orderIdCopyable"));
        return new OrderField(tr2(ar, u"Order ID", u"رقم الطلب"), copy);
    };
    // Sets flagChip_ only when the order has a flag; otherwise the field shows the dash and no
    // chip is tracked.
    const auto flagField = [&]() -> QWidget* {
        const QString label = tr2(ar, u"Status updated at", u"تاريخ تحديث الحالة");
        const std::optional<OrderFlag> flag = order_chip_styles::flagForOrder(ar, order, now);
        if (!flag) return text(label, missingValue());
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        flagChip_ = new OrderChip(flagSpec(*flag));
        flagChip_->setObjectName(QStringLiteral("orderFlagChip"));
        row->addWidget(flagChip_);
        row->addStretch(1);
        return new OrderField(label, holder);
    };
    const auto items = [&]() -> QWidget* {
        return text(tr2(ar, u"Order Items", u"عناصر الطلب"),
                    countText(order.items.size(), count_nouns::items, ar));
    };
    // Only main details carry a customer, so a sub order shows the dash here, as does a name of
    // nothing but spaces.
    const auto createdBy = [&]() -> QWidget* {
        const QString name = main ? main->customer.fullName.trimmed() : QString();
        return text(tr2(ar, u"Created By", u"أنشئ بواسطة"), name.isEmpty() ? missingValue() : name);
    };
    // The colours come from the raw status, not from the translated label, so they are the same in
    // both languages.
    const auto status = [&]() -> QWidget* {
        return chip(tr2(ar, u"Status", u"الحالة"),
                    {order_format::localizedStatusLabel(ar, statusDefinition_, order.localizedStatus, order.status),
                     order_chip_styles::chipColorsForTone(chipToneForStatus(order.status)), {}, std::nullopt,
                     QMarginsF(8, 4, 8, 4), 13});
    };
    // The slot text is isolated so that its digits and separators are ordered on their own inside
    // an Arabic layout.
    const auto slot = [&]() -> QWidget* {
        const QString display = main ? main->deliveryTimeSlot.display.value_or(QString()).trimmed() : QString();
        return text(tr2(ar, u"Delivery Slot", u"موعد التسليم"), display.isEmpty() ? missingValue() : bidi::isolated(display));
    };
    const auto parent = [&]() -> QWidget* {
        const QString label = tr2(ar, u"Parent Order", u"الطلب الرئيسي");
        if (!sub || !sub->parent) return text(label, missingValue());
        return text(label, order_format::shownParentRef(ar, sub->parent->id));
    };
    // Only the exact method "visa" gets the card glyph; any other value, an empty one included,
    // gets the cash glyph.
    const auto payment = [&]() -> QWidget* {
        const QString method = main ? main->paymentMethod : QString();
        return chip(tr2(ar, u"Payment Status", u"حالة الدفع"),
                    {order_method_labels::paymentMethodLabel(ar, method), order_chip_styles::paymentColors(method),
                     method == u"visa" ? QStringLiteral("credit-card") : QStringLiteral("cash"), std::nullopt,
                     QMarginsF(8, 4, 8, 4), 13});
    };
    const auto createdAt = [&]() -> QWidget* {
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(new KitGlyph(QStringLiteral("calendar"), 14, [](const QWidget* w) { return ctx::colorScheme(w).outline; }));
        row->addWidget(orderFieldText(order_format::orderDateTime(ar, order.createdAt, now)));
        row->addStretch(1);
        return new OrderField(tr2(ar, u"Created At", u"تاريخ الإنشاء"), holder);
    };
    const auto deliveryType = [&]() -> QWidget* {
        const std::optional<QString> method = main ? main->shippingMethod : std::nullopt;
        return chip(tr2(ar, u"Delivery Type", u"نوع التوصيل"),
                    {order_method_labels::shippingMethodLabel(ar, method), order_chip_styles::deliveryColors(method),
                     QStringLiteral("truck-delivery"), std::nullopt, QMarginsF(8, 4, 8, 4), 13});
    };

    // The builders create widgets without a parent, so call one only when its result goes into
    // this list. Wide takes four fields, the last depending on the kind of order. Compact gives a
    // main order eight, or nine with a shipping method, and any other order six.
    QList<QWidget*> fields;
    if (wide) {
        fields = {items(), createdBy(), status(), main ? slot() : parent()};
    } else if (main) {
        fields = {orderId(), flagField(), items(), createdBy(), status(), slot(), payment(), createdAt()};
        if (main->shippingMethod) fields.append(deliveryType());
    } else {
        fields = {orderId(), flagField(), items(), parent(), status(), createdAt()};
    }
    AppSectionCard::TitledOptions options;
    options.tinted = true;
    options.bodyPadding = wide ? QMarginsF(20, 0, 20, 20) : QMarginsF(16, 0, 16, 16);
    return AppSectionCard::titled(new FieldGrid(fields), tr2(ar, u"Order Information", u"معلومات الطلب"), options);
}

// The base class may rebuild first if the layout changed while hidden. A widget can be shown more
// than once, so the check keeps an active subscription instead of taking a second one.
void DetailOrderInfoSection::showEvent(QShowEvent* event) {
    DetailSection::showEvent(event);
    if (!subscription_.isActive()) subscription_ = ticker_.subscribe([this] { updateFlag(); });
}

// Ends the ticks, so a hidden section does no flag work; the next show subscribes again.
void DetailOrderInfoSection::hideEvent(QHideEvent* event) {
    DetailSection::hideEvent(event);
    subscription_.reset();
}

// Restyling the existing chip avoids replacing the whole content on a tick. When the flag has
// gone, the field must change from a chip to the dash, which takes a rebuild.
void DetailOrderInfoSection::updateFlag() {
    if (!order_ || !flagChip_) return;
    const std::optional<OrderFlag> flag = order_chip_styles::flagForOrder(ctx::isAr(this), *order_, ticker_.now());
    if (flag) flagChip_->setLook(flagSpec(*flag));
    else rebuild();
}
