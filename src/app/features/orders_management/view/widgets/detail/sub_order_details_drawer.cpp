/*
 * Opens a modal on an order and fills it with a read-only summary that is rebuilt as its data
 * changes. showSubOrderDetail first asks for the load, then hands the order it already has to a
 * DetailSliceFollower, so there is something to show before the load ends. For a new slice the
 * follower calls the builder, which makes a SubOrderDetailsDrawer or, with no order in the slice,
 * the spinner. A drawer is filled once, in its constructor, and has no setters: new data means a
 * new drawer.
 */
#include "features/orders_management/view/widgets/detail/sub_order_details_drawer.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/utils/order_format.h"
#include "features/orders_management/view/widgets/detail/detail_sub_orders_section.h"
#include "features/orders_management/view/widgets/detail/order_field.h"
#include "features/orders_management/view/widgets/detail/order_qr_sections.h"
#include "ui_kit/layout/responsive_info.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_glyph.h"

namespace {

constexpr int kDrawerWidth = 480;

// A text entry of the driver map ("—" when it is missing or not a text).
QString driverText(const std::optional<QJsonObject>& driver, const QString& key) {
    // Gives an empty string, not the dash, so that a caller can try another key first; orDash puts
    // the dash in at the end. A number stored under the key counts as missing, and a text of
    // blanks comes back empty too.
    if (!driver) return {};
    const QJsonValue value = driver->value(key);
    return value.isString() ? value.toString().trimmed() : QString();
}

QString orDash(const QString& text) { return text.isEmpty() ? missingValue() : text; }

}  // namespace

SubOrderDetailsDrawer::SubOrderDetailsDrawer(OrderPtr order, std::optional<OrderConfigEntity> config, bool loading, bool compact,
                                             const RelatedOrderDeps& deps, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("subOrderDetailsDrawer"));
    // A parent may already stand in the window, so language, theme and width are read from it
    // rather than from this new widget.
    const QWidget* context = parent ? parent : this;
    const bool ar = ctx::isAr(context);
    const bool modal = !responsive(context).isPhone();
    if (!compact) setFixedWidth(kDrawerWidth);
    DetailSection::provideLayoutWidth(this, compact ? responsive(context).width : kDrawerWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (loading) {
        bar_ = related_order::loadingBar();
        column->addWidget(bar_);
    }
    if (!order) return;
    const OrderEntity& o = *order;
    const SubOrderDetails* sub = o.subDetails();

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(16, 10, 16, 16);
    stack->setSpacing(16);
    // sections_ keeps plain pointers in display order; the widgets become children of content,
    // which owns them.
    const auto add = [this, stack](QWidget* section) {
        stack->addWidget(section);
        sections_.append(section);
    };

    const QDateTime now = deps.clock ? deps.clock->now() : o.createdAt;
    auto* created = new QWidget;
    auto* createdRow = new QHBoxLayout(created);
    createdRow->setContentsMargins(0, 0, 0, 0);
    createdRow->setSpacing(4);
    createdRow->addWidget(new KitGlyph(QStringLiteral("calendar"), 13, [](const QWidget* w) { return ctx::colorScheme(w).outline; }),
                          0, Qt::AlignVCenter);
    createdRow->addWidget(orderFieldText(order_format::orderDateTime(ar, o.createdAt, now)), 1);
    // sub may be null, and an absent driver then turns the name and phone fields into dashes.
    const std::optional<QJsonObject> driver = sub ? sub->driver : std::nullopt;
    // phone_number wins; phone is read only when that is missing, blank or not a text. A driver
    // with a blank phone_number and a phone of "123" shows 123.
    QString phone = driverText(driver, QStringLiteral("phone_number"));
    if (phone.isEmpty()) phone = driverText(driver, QStringLiteral("phone"));
    add(related_order::infoCard(ar,
                                {new TextOrderField(tr2(ar, u"Order ID", u"رقم الطلب"), order_format::shownRef(ar, o)),
                                 new OrderField(tr2(ar, u"Creation Date", u"تاريخ الإنشاء"), created),
                                 new TextOrderField(tr2(ar, u"Driver Name", u"اسم السائق"), orDash(driverText(driver, QStringLiteral("name")))),
                                 new CopyableField(tr2(ar, u"Phone Number", u"رقم الجوال"), orDash(phone))},
                                related_order::statusChip(ar, o, config), modal));

    auto* places = new QWidget;
    auto* placesRow = new QHBoxLayout(places);
    placesRow->setContentsMargins(0, 0, 0, 0);
    placesRow->setSpacing(24);
    placesRow->addWidget(new TextOrderField(tr2(ar, u"From", u"من"), sub_order_rows::fromName(o)), 1, Qt::AlignTop);
    placesRow->addWidget(new TextOrderField(tr2(ar, u"To", u"إلى"), sub_order_rows::toName(o)), 1, Qt::AlignTop);
    AppSectionCard::TitledOptions shipping;
    shipping.tinted = true;
    shipping.isModal = modal;
    shipping.bodyPadding = QMarginsF(16, 4, 16, 16);
    auto* shippingCard = AppSectionCard::titled(places, tr2(ar, u"  Shipping Details", u"بيانات الشحن"), shipping);
    shippingCard->setObjectName(QStringLiteral("relatedShippingCard"));
    add(shippingCard);
    if (o.qrData) add(new OrderPickupQrSection(order, deps.viewer, content));
    add(related_order::itemsCard(context, tr2(ar, u"Items", u"العناصر"), ar, o.items, false, modal));
    // Takes up spare height, so that short content stays at the top with its 16 px gaps instead of
    // being spread out.
    stack->addStretch(1);

    // Compact content goes in without a scroll area of its own, so any scrolling is left to
    // whatever holds the drawer.
    if (compact) {
        column->addWidget(content);
        return;
    }
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("relatedScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
}

QWidget* subOrderDetailSpinner(bool compact, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("relatedSpinnerBox"));
    // One side is fixed so that the box does not shrink to the 28 px spinner; the other is left to
    // the container.
    if (compact) box->setFixedHeight(160);
    else box->setFixedWidth(kDrawerWidth);
    auto* layout = new QVBoxLayout(box);
    auto* spinner = new AppSpinner(28, 3, std::nullopt, box);
    spinner->setObjectName(QStringLiteral("relatedSpinner"));
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    return box;
}

DetailSliceFollower* showSubOrderDetail(QWidget* context, const RelatedOrderDeps& deps, std::optional<OrderConfigEntity> config,
                                        OrderPtr order) {
    // Checked before the load is asked for, so a refused call changes nothing; callers must expect
    // null.
    if (!context || !deps.bloc || !order) return nullptr;
    const bool isSub = order->type == OrderType::subOrder;
    deps.bloc->add(LoadOrderDetail{order->id, isSub ? QStringLiteral("sub_order") : QStringLiteral("order"), order});
    const bool compact = related_order::isCompact(context);
    // An order that is not full yet starts with loading true and so with the bar; a full one
    // starts without it.
    OrderDetailSection initial{order, !order->isFull, std::nullopt};
    // The builder outlives this call, so it holds copies. compact is thus settled at opening, and
    // a later resize does not change it.
    auto* content = new DetailSliceFollower(
        deps.bloc, order->id, order->type, initial,
        [config, compact, deps](const OrderDetailSection& detail, QWidget* parent) -> QWidget* {
            if (detail.order) return new SubOrderDetailsDrawer(detail.order, config, detail.loading, compact, deps, parent);
            return subOrderDetailSpinner(compact, parent);
        },
        context);
    related_order::open(context, content, u"Sub Order Details", u"تفاصيل الطلب الفرعي");
    return content;
}
