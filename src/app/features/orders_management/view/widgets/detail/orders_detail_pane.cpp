/*
 * Shows the order selected in the orders bloc, or a placeholder when none is selected. On each
 * state change the pane's render() works out what differs from the values it last kept, then swaps
 * the placeholder and the body, hands the body a new order or passes on just the operation flow.
 * The body stacks a fixed header over a scrolling list of sections and rebuilds all of them
 * whenever the order or the editing mode changes. Editing mode and the chosen quantities therefore
 * live in the body, outside the widgets that are thrown away. The header's check action leads back
 * into the body, which first opens editing and on the next call sends the selections to the bloc.
 */
#include "features/orders_management/view/widgets/detail/orders_detail_pane.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/helpers/clock.h"

#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/utils/order_chip_styles.h"
#include "features/orders_management/view/utils/order_flag_ticker.h"
#include "features/orders_management/view/utils/order_format.h"
#include "features/orders_management/view/utils/order_method_labels.h"
#include "features/orders_management/view/widgets/detail/detail_client_section.h"
#include "features/orders_management/view/widgets/detail/detail_order_info_section.h"
#include "features/orders_management/view/widgets/detail/detail_pricing_footer.h"
#include "features/orders_management/view/widgets/detail/detail_sub_orders_section.h"
#include "features/orders_management/view/widgets/detail/main_order_details_modal.h"
#include "features/orders_management/view/widgets/detail/sub_order_details_drawer.h"
#include "features/orders_management/view/widgets/detail/order_qr_sections.h"
#include "features/orders_management/view/widgets/shared/order_chip.h"
#include "features/orders_management/view/widgets/shared/order_detail_actions.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/layout/flow_layout.h"
#include "ui_kit/layout/desktop_split_view.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_glyph.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/qr_code_view.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/lottie_view.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace {

// Both texts must be null-terminated UTF-16, since no length is passed; the u"" literals used here
// are.
QString pick(bool arabic, const char16_t* en, const char16_t* ar) { return QString::fromUtf16(arabic ? ar : en); }

OrderChipLook chipLook(QString label, ChipColors colors, QString icon) {
    OrderChipLook look;
    look.label = std::move(label);
    look.colors = colors;
    look.icon = std::move(icon);
    look.iconSize = 13;
    return look;
}

// Gates two things that belong together: the availability hint above the items and the check
// action in the header.
bool awaitsCheck(const OrderEntity& order) {
    const OrderStatus status = order.wireStatus();
    return status == OrderStatus::pending || status == OrderStatus::placed;
}

// The 50 x 50 parcel tile of the header.
class ParcelTile : public QWidget {
public:
    explicit ParcelTile(QWidget* parent) : QWidget(parent) {
        setFixedSize(50, 50);
        auto* glyph = new KitGlyph(QStringLiteral("package"), 24, {}, this);
        // Centres the glyph: (50 - 24) / 2 = 13 on each side.
        glyph->setGeometry(13, 13, 24, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ctx::colorScheme(this).surfaceContainerLow);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

}  // namespace

EmptyDetail::EmptyDetail(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("emptyDetail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // This callback is the only place that fills the column, and it empties the column first so
    // that a further run replaces the pane instead of adding a second one.
    ThemeFollower::install(this, [this, column] {
        while (QLayoutItem* item = column->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                // deleteLater() waits for the event loop, so the old pane is hidden at once to
                // keep it from showing beside the new one. The layout item is ours after takeAt()
                // and is deleted separately.
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        const bool ar = ctx::isAr(this);
        auto* icon = new LottieView(QStringLiteral(":/widgets/animations/doodle_empty_order_box.json"), QSize(100, 100),
                                    LottieColors([](const QWidget* w) {
                                        const ColorScheme& scheme = ctx::colorScheme(w);
                                        return ColorLottieDelegates{scheme.primary, scheme.secondary};
                                    }));
        column->addWidget(new DesktopEmptyPane(pick(ar, u"No Order Selected", u"لم يتم تحديد طلب"),
                                               pick(ar, u"Select order from orders list to view the detailed information's",
                                                    u"حدد طلبًا من قائمة الطلبات لعرض المعلومات التفصيلية"),
                                               icon, this));
    });
}

// The link is worked out once, here. A changed order needs a new widget, which it gets because the
// body makes a new header on every build.
HeaderWaybillQr::HeaderWaybillQr(OrderPtr order, DocumentViewerDeps viewer, QWidget* parent)
    : QWidget(parent), order_(std::move(order)), viewer_(std::move(viewer)) {
    setObjectName(QStringLiteral("headerWaybillQr"));
    setFixedSize(50, 50);
    setProperty("galleryImage", true);  // a white square in both themes
    link_ = order_ ? orderDocumentLink(*order_) : std::nullopt;
    auto* code = new QrCodeView(order_ && order_->qrData ? *order_->qrData : QString(), 42, this);
    code->setGeometry(4, 4, 42, 42);
    // Lets clicks on the code fall through to this widget, whose release handler opens the
    // document; the code covers all but a 4 pixel rim (4 + 42 + 4 = 50).
    code->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (link_) setCursor(Qt::PointingHandCursor);
    ThemeFollower::install(this, [this] { setToolTip(pick(ctx::isAr(this), u"view Invoice", u"عرض الفاتورة")); });
}

void HeaderWaybillQr::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ctx::colorScheme(this).outline, 1));
    p.setBrush(QColor(Qt::white));  // dark modules on white in both themes, for a scanner
    // A 1 pixel pen is centred on the outline, so the half pixel inset keeps the whole border
    // inside the widget: the outline runs from 0.5 to 49.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

void HeaderWaybillQr::mouseReleaseEvent(QMouseEvent* event) {
    // Without a document link the code is there to be scanned only, and a click does nothing.
    if (event->button() != Qt::LeftButton || !link_ || !order_) return;
    DocumentViewer::open(this, order_, orderDocumentTitle(ctx::isAr(this), *order_), *link_, viewer_);
}

// Lays out the header with empty texts: retranslate() fills in the reference, the date and the
// chips, and setActions() has to follow to give the action bar its order.
DetailActionHeader::DetailActionHeader(OrderPtr order, OrderActionDeps deps, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), order_(std::move(order)), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("detailActionHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    // An empty onClose means the pane cannot be closed from here, so no button is made.
    if (onClose) {
        auto* close = new KitIconButton(QStringLiteral("x"), 17, 29, {}, this);
        close->setObjectName(QStringLiteral("detailClose"));
        connect(close, &QAbstractButton::clicked, this, [onClose] { onClose(); });
        top->addWidget(close, 0, Qt::AlignTop);
    }
    top->addWidget(new ParcelTile(this), 0, Qt::AlignTop);
    auto* identity = new QWidget(this);
    // The cap stops a long reference from squeezing the action bar, which has the stretch and
    // takes the rest of the row.
    identity->setMaximumWidth(150);
    auto* idColumn = new QVBoxLayout(identity);
    idColumn->setContentsMargins(0, 0, 0, 0);
    idColumn->setSpacing(6);
    reference_ = new KitText(QString(), TextRole::titleSmall, identity);
    reference_->setObjectName(QStringLiteral("detailReference"));
    reference_->setMaxLines(1);
    idColumn->addWidget(reference_);
    auto* when = new QHBoxLayout;
    when->setSpacing(2);
    when->addWidget(new KitGlyph(QStringLiteral("calendar"), 17, [](const QWidget* w) {
        QColor c = ctx::colorScheme(w).outline;
        c.setAlphaF(0.5);
        return c;
    }, identity));
    created_ = new KitText(QString(), TextRole::bodySmall, identity);
    created_->setMaxLines(1);
    created_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    when->addWidget(created_, 1);
    idColumn->addLayout(when);
    top->addWidget(identity, 0, Qt::AlignTop);
    bar_ = new OrderActionBar(deps_, false, this);
    top->addWidget(bar_, 1, Qt::AlignTop);
    // The order is fixed for the life of the header, so the code is either made here or not at
    // all.
    if (order_ && order_->qrData) top->addWidget(new HeaderWaybillQr(order_, deps_.viewer, this), 0, Qt::AlignTop);
    column->addLayout(top);
    chips_ = new QWidget(this);
    // The chips wrap onto further rows, 8 apart both ways.
    auto* chipRow = new FlowLayout(chips_, 8, 8);
    chipRow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(chips_);
    ThemeFollower::install(this, [this] { retranslate(); });
}

void DetailActionHeader::setActions(bool availabilityEditing, const OperationFlow& flow, std::function<void()> onCheckAvailability) {
    // order_ must be set. Outside the pending and placed statuses the bar gets an empty function
    // instead of the callback, so the check cannot be started from it.
    bar_->setOrder(order_, availabilityEditing, flow, awaitsCheck(*order_) ? std::move(onCheckAvailability) : std::function<void()>{});
}

QStringList DetailActionHeader::chipLabels() const {
    QStringList labels;
    for (OrderChip* chip : childWidgetsOf<OrderChip>(chips_)) labels.append(chip->label());
    return labels;
}

// Writes all texts anew and remakes the chips in a fixed order: status, payment, shipping, place.
// Apart from the status, a chip with nothing to say is left out.
void DetailActionHeader::retranslate() {
    if (!order_) return;
    const bool ar = ctx::isAr(this);
    const OrderEntity& order = *order_;
    reference_->setText(order_format::shownRef(ar, order));
    // Without a clock the creation time stands in for the current time, so the date is formatted
    // relative to itself.
    const QDateTime now = deps_.clock ? deps_.clock->now() : order.createdAt;
    created_->setText(order_format::orderDateTime(ar, order.createdAt, now));

    QLayout* row = chips_->layout();
    // The chips are remade instead of updated because their number depends on the order. Hiding
    // comes first, as deleteLater() leaves them alive until the event loop runs.
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const auto add = [this, row](OrderChipLook look) { row->addWidget(new OrderChip(std::move(look), chips_)); };
    const QString status = order_format::localizedStatusLabel(ar, std::nullopt, order.localizedStatus, order.status);
    // The colour follows the raw status, not the label, so it is the same in both languages and
    // also when the label is empty and the missing-value text is shown.
    add(chipLook(status.isEmpty() ? missing_value::text() : status,
                 order_chip_styles::chipColorsForTone(chipToneForStatus(order.status)), {}));
    const MainOrderDetails* main = order.mainDetails();
    const SubOrderDetails* sub = order.subDetails();
    std::optional<QString> payment;
    // A sub-order has no payment method of its own here and shows its parent's; without a parent
    // it gets no payment chip.
    if (main) payment = main->paymentMethod;
    else if (sub && sub->parent) payment = sub->parent->paymentMethod;
    // A method of spaces only counts as missing. The card icon needs exactly "visa"; any other
    // value gets the cash icon.
    if (payment && !payment->trimmed().isEmpty())
        add(chipLook(order_method_labels::paymentMethodLabel(ar, *payment, true), order_chip_styles::paymentColors(*payment),
                     *payment == u"visa" ? QStringLiteral("credit-card") : QStringLiteral("cash")));
    if (main && main->shippingMethod && !main->shippingMethod->trimmed().isEmpty())
        add(chipLook(order_method_labels::shippingMethodLabel(ar, main->shippingMethod, true), order_chip_styles::deliveryColors(main->shippingMethod),
                     QStringLiteral("truck-delivery")));
    // A main order shows where it is picked up, a sub-order where it goes. An order without main
    // details must therefore have sub-order details.
    const BilingualMessage& place = main ? main->pickupLocation.name : sub->destination.name;
    // Arabic falls back to the English name when its own is empty, but not the other way round: in
    // English an empty English name means no chip.
    const QString name = ar && !place.ar.isEmpty() ? place.ar : place.en;
    if (!name.isEmpty()) {
        OrderChipLook look = chipLook(name, ChipColors::slate(), QStringLiteral("map-pin"));
        add(look);
    }
}

DetailBody::DetailBody(OrderPtr order, std::optional<OrderConfigEntity> config, OrdersDetailPaneDeps deps,
                       std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), order_(std::move(order)), config_(std::move(config)), deps_(std::move(deps)), onClose_(std::move(onClose)) {
    setObjectName(QStringLiteral("detailBody"));
    column_ = new QVBoxLayout(this);
    // No bottom margin, so the scroll area reaches the edge of the pane; the scrolled content has
    // 16 of its own at its end.
    column_->setContentsMargins(16, 16, 16, 0);
    column_->setSpacing(0);
    build();
}

void DetailBody::setOrder(OrderPtr order, std::optional<OrderConfigEntity> config) {
    // Editing belongs to one order, known by its id and type together. A newer copy of the same
    // order keeps the editing mode and the selections, while another order starts without them.
    if (order && order_ && (order->id != order_->id || order->type != order_->type)) {
        editing_ = false;
        selections_.clear();
    }
    order_ = std::move(order);
    config_ = std::move(config);
    // Editing ends once the order no longer offers the check.
    if (editing_ && !orderActionsFor(*order_).contains(OrderAction::checkAvailability)) {
        editing_ = false;
        selections_.clear();
    }
    build();
}

// Updates only the header, so progress of an operation leaves the sections and the scroll position
// alone. The flow is also stored, because the next build() gives it to the new header.
void DetailBody::setFlow(const OperationFlow& flow) {
    flow_ = flow;
    if (header_) header_->setActions(editing_, flow_, [this] { checkAvailability(); });
}

QList<QWidget*> DetailBody::sections() const {
    QList<QWidget*> out;
    // The list holds guarded pointers, so a section that has been destroyed since the last build
    // is passed over.
    for (const QPointer<QWidget>& s : sections_)
        if (s) out.append(s);
    return out;
}

// Works as a two-step switch: the first call opens editing, the second sends the selections and
// closes it again.
void DetailBody::checkAvailability() {
    if (!order_) return;
    if (!editing_) {
        editing_ = true;
        build();
        // The new sections have no positions until their layout has run, so the scroll waits for
        // the next turn of the event loop. With this body as context, the call is dropped if the
        // body is gone by then.
        QTimer::singleShot(0, this, [this] { scrollToItems(); });
        return;
    }
    // The selections go out before editing ends and the items section that reported them is
    // replaced. Without a bloc editing just ends.
    if (deps_.actions.bloc) confirmItemAvailability(*deps_.actions.bloc, *order_, selections_);
    editing_ = false;
    build();
}

void DetailBody::scrollToItems() {
    if (!scroll_ || !items_) return;
    if (AppMotion::reduceMotion()) {
        // The items section is a direct child of the scrolled content, so its y is also the scroll
        // value that brings it to the top; the scroll bar limits it to its range.
        scroll_->verticalScrollBar()->setValue(items_->y());
        return;
    }
    // No start value is set, so the movement begins at the current scroll position; the animation
    // deletes itself when it stops.
    auto* animation = new QPropertyAnimation(scroll_->verticalScrollBar(), "value", this);
    animation->setDuration(400);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    animation->setEndValue(items_->y());
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Throws away the whole content and makes it again from order_, config_, editing_ and flow_.
// Whatever must outlast a rebuild has to be kept in the body, not in a section.
void DetailBody::build() {
    // A rebuild can be started by the header's own check action, so the old widgets are only
    // scheduled for deletion and the running handler can still return into them.
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    sections_.clear();
    if (!order_) return;
    const OrderEntity& order = *order_;
    const OrderPtr shared = order_;
    const MainOrderDetails* main = order.mainDetails();
    const SubOrderDetails* sub = order.subDetails();

    header_ = new DetailActionHeader(shared, deps_.actions, onClose_, this);
    // A new header starts with a bare action bar, so it is given the current editing mode and flow
    // at once.
    header_->setActions(editing_, flow_, [this] { checkAvailability(); });
    column_->addWidget(header_);
    column_->addSpacing(15);
    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    ThemeFollower::install(divider, [divider] {
        QPalette palette = divider->palette();
        QColor line = ctx::colorScheme(divider).outlineVariant;
        line.setAlphaF(0.5);
        palette.setColor(QPalette::Window, line);
        divider->setPalette(palette);
    });
    column_->addWidget(divider);
    column_->addSpacing(15);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("detailScroll"));
    scroll_->setWidgetResizable(true);
    // The sections take the pane's width: the detail scrolls up and down only.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll_);
    AppSectionCollapseScope::provide(content, true);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 16);
    stack->setSpacing(0);
    // Sections go through here so that sections_ keeps them in the order shown; gap adds the 16
    // pixels that part a section from the next.
    const auto add = [this, stack](QWidget* section, bool gap) {
        stack->addWidget(section);
        sections_.append(section);
        if (gap) stack->addSpacing(16);
    };
    // The hint is for a main order still to be checked, is not shown for one with isOnSiteDel(),
    // and goes away once editing starts.
    if (awaitsCheck(order) && !editing_ && main && !order.isOnSiteDel()) {
        const QString hint = pick(ctx::isAr(this), u"Check if order items are available right now.", u"تحقق من توفر عناصر الطلب.");
        const AppColors& colors = ctx::colors(this);
        QColor background = colors.infoContainer;
        background.setAlphaF(0.5);
        auto* badge = VantoBadge::custom(colors.info, background, colors.onInfoContainer, hint, TextRole::labelMedium, content);
        badge->setObjectName(QStringLiteral("availabilityHint"));
        auto* holder = new QWidget(content);
        auto* row = new QHBoxLayout(holder);
        // The bottom margin of 15 does the work of the gap, which is why the holder is added
        // without one.
        row->setContentsMargins(5, 0, 3, 15);
        row->addWidget(badge);
        row->addStretch(1);
        add(holder, false);
    }
    // The first callback keeps the latest selection in the body, where checkAvailability() finds
    // it. The second leaves editing without sending anything.
    items_ = new DetailItemsSection(order.items, editing_, [this](const QList<ItemAvailability>& s) { selections_ = s; },
                                    [this] {
                                        editing_ = false;
                                        selections_.clear();
                                        // Deferred so that build() replaces the items section only
                                        // after the section's own callback has returned.
                                        QTimer::singleShot(0, this, [this] { build(); });
                                    },
                                    content);
    add(items_, false);
    if (main) {
        // The items were added without a gap, so the space before the pricing is put in here and
        // exists only for a main order.
        stack->addSpacing(16);
        add(new DetailPricingFooter(*main, order.items, false, content), true);
    }
    std::optional<OrderStatusDef> definition;
    // The definition is looked up by kind of order as well as by status; without a config the info
    // section gets none.
    if (config_) definition = config_->statusFor(order.type == OrderType::subOrder, order.status);
    // The section takes the ticker by reference, so without one it is left out altogether.
    if (deps_.ticker) add(new DetailOrderInfoSection(shared, definition, *deps_.ticker, content), true);
    add(new DetailDriverSection(shared, content), true);
    if (main) add(new DetailClientSection(main->customer, false, content), true);
    // The handlers below capture these by value, so an open card does not depend on a later change
    // of config_.
    const RelatedOrderDeps related{deps_.actions.bloc, deps_.actions.clock, deps_.actions.viewer};
    const std::optional<OrderConfigEntity> config = config_;
    if (sub && sub->parent)
        add(new SubOrderParentSection(shared, config_,
                                      [this, related, config](int parentId, OrderPtr parent) {
                                          showMainOrderDetail(this, related, config, parentId, parent);
                                      },
                                      deps_.actions.clock, content),
            true);
    if (sub && sub->waybillFileLink && !sub->waybillFileLink->isEmpty())
        add(new SubOrderWaybillSection(shared, deps_.actions.viewer, content), true);
    // A sub-order shows one QR card at most: with a waybill link it gets the waybill section
    // above, which already prefers the payload for its code, and this one is skipped. A main order
    // needs only the payload.
    if (order.qrData && (main || !(sub->waybillFileLink && !sub->waybillFileLink->isEmpty())))
        add(new OrderPickupQrSection(shared, deps_.actions.viewer, content), true);
    if (main && !main->subOrders.isEmpty())
        add(new DetailSubOrdersSection(main->subOrders, config_, false,
                                       [this, related, config](OrderPtr subOrder) { showSubOrderDetail(this, related, config, subOrder); },
                                       deps_.actions.clock, content),
            false);
    // The content is stretched to the height of the scroll area, so this takes up the spare room
    // and keeps a short list of sections at the top.
    stack->addStretch(1);
    // Set last, with the layout already in place; from here on the scroll area owns the content.
    scroll_->setWidget(content);
    column_->addWidget(scroll_, 1);
}

OrdersDetailPane::OrdersDetailPane(OrdersBloc& bloc, OrdersDetailPaneDeps deps, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), bloc_(&bloc), deps_(std::move(deps)), onClose_(std::move(onClose)) {
    setObjectName(QStringLiteral("ordersDetailPane"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // Taken from the bloc before the first render, so an operation that was already under way or
    // finished is not seen as a change and brings up no feedback when the pane opens.
    dataset_ = bloc.state().activeDataset;
    flow_ = bloc.state().scope().action;
    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        if (bloc_) render(bloc_->state());
    });
    // The signal reports later changes only, so the current state is drawn once by hand.
    render(bloc.state());
}

void OrdersDetailPane::render(const OrdersState& state) {
    const OperationFlow& flow = state.scope().action;
    // Both comparisons need the values of the previous state and must come before the two
    // assignments below.
    const bool sameDataset = state.activeDataset == dataset_;
    const bool flowChanged = flow != flow_;
    dataset_ = state.activeDataset;
    flow_ = flow;
    // Each scope has its own flow, so switching the dataset can change the flow without any
    // operation having moved on; feedback is shown only when the dataset stayed the same.
    if (sameDataset && flowChanged) showOrderOperationFeedback(this, flow);

    const OrderPtr selected = state.scope().selectedOrder();
    // The last term covers the first render with nothing selected: the order and the config may
    // equal the initial values, yet the placeholder still has to be made.
    const bool orderChanged = selected != shown_ || !(state.config == config_) || (!body_ && !empty_);
    if (orderChanged) {
        // Has to be worked out before shown_ is overwritten. It is looser than the comparison
        // above: a reloaded order can differ from the one shown and still have the same id and
        // type.
        const bool sameKey = selected && shown_ && selected->id == shown_->id && selected->type == shown_->type;
        shown_ = selected;
        config_ = state.config;
        if (!selected) {
            if (body_) {
                // Hidden at once, because until the event loop deletes it the body would share the
                // column with the placeholder.
                body_->hide();
                body_->deleteLater();
            }
            if (!empty_) {
                empty_ = new EmptyDetail(this);
                column_->addWidget(empty_);
            }
        } else {
            if (empty_) {
                empty_->hide();
                empty_->deleteLater();
            }
            if (body_ && sameKey) {
                // The same order keeps its body, and with it the editing mode and the selections.
                body_->setOrder(selected, config_);
            } else {
                if (body_) {
                    body_->hide();
                    body_->deleteLater();
                }
                // Another order gets a new body, so nothing of the previous order's editing
                // carries over.
                body_ = new DetailBody(selected, config_, deps_, onClose_, this);
                column_->addWidget(body_);
            }
        }
    }
    // Comes after the swap so that it reaches the body now shown. A new body does not know the
    // flow yet, so it is passed on even when only the order changed.
    if (body_ && (flowChanged || orderChanged)) body_->setFlow(flow);
}
