#include "features/orders_delivery/view/widgets/detail/delivery_order_detail_pane.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/detail/customer_contact_card.h"
#include "features/orders_delivery/view/widgets/detail/delivery_dates.h"
#include "features/orders_delivery/view/widgets/detail/delivery_items_table.h"
#include "features/orders_delivery/view/widgets/detail/detail_fields.h"
#include "features/orders_delivery/view/widgets/detail/detail_layout.h"
#include "features/orders_delivery/view/widgets/detail/order_action_banner.h"
#include "features/orders_delivery/view/widgets/detail/sub_order_action_card.h"
#include "features/orders_delivery/view/widgets/detail/sub_order_progress.h"
#include "features/orders_delivery/view/widgets/overlays/order_complete_modal.h"
#include "features/orders_delivery/view/widgets/overlays/order_issue_modal.h"
#include "features/orders_delivery/view/widgets/shared/delivery_animation.h"
#include "features/orders_delivery/view/widgets/shared/delivery_buttons.h"
#include "features/orders_delivery/view/widgets/shared/delivery_text.h"
#include "features/orders_delivery/view/widgets/shared/delivery_ticker.h"
#include "features/orders_delivery/view/widgets/shared/order_status_chip.h"
#include "features/orders_delivery/view/widgets/shared/order_status_style.h"
#include "core/helpers/clock.h"
#include "ui_kit/layout/desktop_split_view.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_glyph.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/lottie_view.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace delivery {

namespace {

using TextFn = std::function<QString(const char16_t*, const char16_t*)>;

QColor mutedOf(const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; }

QString localizedOrDash(const QJsonObject& map, bool arabic) {
    const QJsonValue value = map.value(arabic ? QLatin1String("ar") : QLatin1String("en"));
    return value.isString() && !value.toString().isEmpty() ? value.toString() : missing_value::text();
}

QString statusOrDash(const LocalizedStatus& status, bool arabic) {
    const std::optional<QString> text = statusTextIn(status, arabic);
    return text && !text->isEmpty() ? *text : missing_value::text();
}

// Fields in pairs, one row per pair, each half the width.
QWidget* fieldGrid(const QList<QWidget*>& fields) {
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(16);
    layout->setVerticalSpacing(14);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    for (int i = 0; i < fields.size(); ++i) layout->addWidget(fields[i], i / 2, i % 2, Qt::AlignTop);
    return grid;
}

AppSectionCard* sectionCard(QWidget* body, const QString& title, AppSectionCard::TitledOptions options = {}) {
    options.tinted = true;
    if (options.bodyPadding.isNull()) options.bodyPadding = QMarginsF(16, 6, 16, 16);
    return AppSectionCard::titled(body, title, options);
}

// The 44 x 44 parcel tile of the header.
class ParcelTile : public QWidget {
public:
    ParcelTile() {
        setFixedSize(44, 44);
        auto* glyph = new KitGlyph(QStringLiteral("package"), 22, [](const QWidget* w) { return ctx::colorScheme(w).primary; }, this);
        glyph->setGeometry(11, 11, 22, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(ctx::colorScheme(this).primary, 0.10));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

// An icon and a muted line of text.
QWidget* metaLine(const QString& icon, const QString& text) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new KitGlyph(icon, 15, mutedOf));
    auto* label = new KitText(text, TextRole::bodySmall);
    label->setObjectName(QStringLiteral("paneCreatedAt"));
    label->setMaxLines(1);
    label->setColor(mutedOf);
    row->addWidget(label, 1);
    return line;
}

// An alert strip: the icon in the accent, the message, and a small filled action.
class InfoAlert : public QWidget {
public:
    enum class Kind { warning, info };
    InfoAlert(Kind kind, const QString& message, const QString& actionLabel, std::function<void()> action)
        : kind_(kind) {
        setObjectName(kind == Kind::info ? QStringLiteral("paneInfoAlert") : QStringLiteral("paneWarningAlert"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        row->addWidget(new KitGlyph(kind == Kind::info ? QStringLiteral("info-circle") : QStringLiteral("clock"), 20,
                                    [kind](const QWidget* w) { return accent(kind, w); }),
                       0, Qt::AlignVCenter);
        auto* text = new KitText(message, TextRole::bodyMedium);
        text->setObjectName(QStringLiteral("paneAlertMessage"));
        text->setMaxLines(0);
        text->setColor([kind](const QWidget* w) { return onContainer(kind, w); });
        row->addWidget(text, 1);
        if (!actionLabel.isEmpty() && action) {
            ButtonStyleFn style = [kind](const QWidget* w) {
                return AppButtonStyles::primary(w, accent(kind, w), onAccent(kind, w));
            };
            auto* button = new AppActionButton(actionLabel, std::move(action), styledButton(style));
            button->setObjectName(QStringLiteral("paneAlertAction"));
            row->addWidget(button, 0, Qt::AlignVCenter);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(withAlpha(accent(kind_, this), 0.35), 1));
        p.setBrush(container(kind_, this));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    static QColor accent(Kind kind, const QWidget* w) {
        return kind == Kind::info ? ctx::colors(w).info : ctx::colors(w).warning;
    }
    static QColor onAccent(Kind kind, const QWidget* w) {
        return kind == Kind::info ? ctx::colors(w).onInfo : ctx::colors(w).onWarning;
    }
    // A light container would be an island in dark: the accent's faint tint there.
    static QColor container(Kind kind, const QWidget* w) {
        if (ctx::isDark(w)) return withAlpha(accent(kind, w), 0.16);
        return kind == Kind::info ? ctx::colors(w).infoContainer : ctx::colors(w).warningContainer;
    }
    static QColor onContainer(Kind kind, const QWidget* w) {
        if (ctx::isDark(w)) return ctx::colorScheme(w).onSurface;
        return kind == Kind::info ? ctx::colors(w).onInfoContainer : ctx::colors(w).onWarningContainer;
    }
    Kind kind_;
};

// One end of the route: a round icon and its caption, the name ("—" when empty), the address.
QWidget* routePoint(bool source, const QString& name, const QString& address, const TextFn& t) {
    auto* point = new QWidget;
    point->setObjectName(source ? QStringLiteral("routeSource") : QStringLiteral("routeDestination"));
    auto* column = new QVBoxLayout(point);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    const ThemeColor tone = source ? ThemeColor([](const QWidget* w) { return ctx::colorScheme(w).primary; })
                                   : ThemeColor([](const QWidget* w) { return ctx::colorScheme(w).secondary; });
    head->addWidget(new KitGlyph(source ? QStringLiteral("current-location") : QStringLiteral("map-pin"), 18, tone));
    auto* caption = new KitText(source ? t(u"Source Location", u"الموقع المصدر") : t(u"Destination Location", u"الموقع المستلم"),
                                TextRole::labelMedium);
    caption->setColor(mutedOf);
    head->addWidget(caption, 1);
    column->addLayout(head);
    auto* nameText = new KitText(name.isEmpty() ? missing_value::text() : name, TextRole::titleSmall);
    nameText->setObjectName(QStringLiteral("routePointName"));
    nameText->setMaxLines(2);
    column->addWidget(nameText);
    if (!address.isEmpty()) {
        auto* addressText = new KitText(address, TextRole::bodySmall);
        addressText->setMaxLines(2);
        addressText->setColor(mutedOf);
        column->addWidget(addressText);
    }
    column->addStretch(1);
    return point;
}

// Source (2) → destination (3); the arrow points from the source to the destination.
QWidget* horizontalRoute(const Shipping* shipping, bool arabic, const TextFn& t) {
    auto* route = new QWidget;
    route->setObjectName(QStringLiteral("horizontalRoute"));
    auto* row = new QHBoxLayout(route);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(routePoint(true, shipping ? shipping->pickupName(arabic) : QString(),
                              shipping ? shipping->pickupAddress(arabic) : QString(), t),
                   2);
    auto* arrow = new KitGlyph(arabic ? QStringLiteral("arrow-left") : QStringLiteral("arrow-right"), 22,
                               [](const QWidget* w) { return ctx::colorScheme(w).outline; });
    arrow->setObjectName(QStringLiteral("routeArrow"));
    row->addWidget(arrow, 0, Qt::AlignVCenter);
    row->addWidget(routePoint(false, shipping ? shipping->dropoffName(arabic) : QString(),
                              shipping ? shipping->dropoffAddress(arabic) : QString(), t),
                   3);
    return route;
}

}  // namespace

// The fields a rebuild depends on, as last seen.
struct DeliveryOrderDetailPane::Gate {
    OrdersListState orderSelect;
    std::optional<ChangedOrder> selectedOrder;
    std::optional<QString> selectedStatus;
    QList<BaseOrder> withAction;
    QList<BaseOrder> withoutAction;
    OperationFlow action;
    QString onSite;  // the on-site order's and its sub-orders' statuses
};

namespace {

std::optional<QString> statusOfSelection(const OrdersDeliveryState& state) {
    if (!state.selectedOrder) return std::nullopt;
    if (const auto* o = std::get_if<Order>(&*state.selectedOrder)) return o->statusKey();
    return std::get<SubOrder>(*state.selectedOrder).statusKey();
}

QString onSiteSignatureOf(const OrdersDeliveryState& state) {
    const std::optional<Order> main = resolveOnSiteMain(state);
    return main ? onSiteSignature(main, subOrdersFor(state, main->referenceNumber)) : QString();
}

}  // namespace

DeliveryOrderDetailPane::DeliveryOrderDetailPane(DeliveryDetailServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), bloc_(services_.bloc) {
    setObjectName(QStringLiteral("deliveryOrderDetailPane"));
    ticker_ = new DeliveryTicker(*services_.clock, this);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    if (bloc_) {
        const OrdersDeliveryState& state = bloc_->state();
        gate_ = std::make_unique<Gate>(Gate{state.orderSelect, state.selectedOrder, statusOfSelection(state),
                                            state.ordersWithAction, state.ordersWithoutAction, state.action,
                                            onSiteSignatureOf(state)});
        connect(bloc_, &BlocBase::stateChanged, this, [this] { onState(); });
    }
    ThemeFollower::install(this, [this] { rebuild(); });
}

DeliveryOrderDetailPane::~DeliveryOrderDetailPane() = default;

std::optional<DeliveryOrderDetailPane::View> DeliveryOrderDetailPane::resolve(const OrdersDeliveryState& state) {
    if (!state.selectedOrder) return std::nullopt;
    View view;
    const std::optional<Order> onSite = resolveOnSiteMain(state);
    if (onSite) {
        view.main = onSite;
        view.subOrders = subOrdersFor(state, onSite->referenceNumber);
    } else if (const auto* order = std::get_if<Order>(&*state.selectedOrder)) {
        view.main = *order;
    } else {
        view.lone = std::get<SubOrder>(*state.selectedOrder);
    }
    view.closed = view.lone ? view.lone->hasNoAction() : view.main->hasNoAction();
    view.loading = state.action.isLoading();
    return view;
}

void DeliveryOrderDetailPane::onState() {
    if (!bloc_) return;
    const OrdersDeliveryState& state = bloc_->state();
    Gate next{state.orderSelect,     state.selectedOrder,       statusOfSelection(state),
              state.ordersWithAction, state.ordersWithoutAction, state.action,
              onSiteSignatureOf(state)};
    const bool listen = !(next.action == gate_->action) || next.onSite != gate_->onSite;
    const bool changed = listen || !(next.orderSelect == gate_->orderSelect) ||
                         next.selectedOrder != gate_->selectedOrder || next.selectedStatus != gate_->selectedStatus ||
                         next.withAction != gate_->withAction || next.withoutAction != gate_->withoutAction;
    *gate_ = std::move(next);
    if (!changed) return;
    rebuild();
    if (listen) react(state);
}

void DeliveryOrderDetailPane::react(const OrdersDeliveryState& state) {
    bool marksChanged = false;
    const OperationFlow& action = state.action;
    // A set-on-the-way answered marks only the order it was sent for.
    if (const auto* loaded = action.asLoaded(); loaded && loaded->triggerOnDashboard) {
        if (notifySentFor_ && shownKey_ && *notifySentFor_ == *shownKey_ && !notified_) {
            notified_ = true;
            marksChanged = true;
        }
        notifySentFor_.reset();
    }
    if (completingSubOrder_ && (action.asLoaded() || action.asFailure())) {
        completingSubOrder_.reset();
        marksChanged = true;
    }
    if (marksChanged) rebuild();

    const std::optional<Order> main = resolveOnSiteMain(state);
    if (!main || main->hasNoAction() || lastPrompted_ == main->referenceNumber ||
        !allComplete(subOrdersFor(state, main->referenceNumber)))
        return;
    lastPrompted_ = main->referenceNumber;
    QPointer<DeliveryOrderDetailPane> self(this);
    const QString reference = main->referenceNumber;
    QMetaObject::invokeMethod(
        this, [self, reference] { if (self) self->promptCompletion(reference); }, Qt::QueuedConnection);
}

void DeliveryOrderDetailPane::promptCompletion(const QString& reference) {
    if (!bloc_ || !isVisible() || !view_ || !view_->main || view_->main->referenceNumber != reference) return;
    OrderCompleteModal::show(this, *bloc_, *view_->main, *services_.clock, true, false);
}

void DeliveryOrderDetailPane::notifyCustomer() {
    if (!bloc_ || !view_ || !view_->main) return;
    notifySentFor_ = ItemKey{false, view_->main->id};
    bloc_->add(DeliverySetOnTheWay{view_->main->id, view_->main->localizedStatus.key()});
}

void DeliveryOrderDetailPane::completeOrder() {
    if (!bloc_ || !view_) return;
    if (view_->lone) {
        PartialOrderCompleteModal::show(this, *bloc_, *view_->lone, services_.photos, services_.photoCacheDir);
        return;
    }
    const Order& main = *view_->main;
    if (view_->subOrders) {
        if (allComplete(*view_->subOrders)) OrderCompleteModal::show(this, *bloc_, main, *services_.clock, true, false);
        return;
    }
    if (main.wireStatus() != OrderStatus::onTheWay && view_->needsNotify) {
        ctx::showSnackBarMessage(this, QStringLiteral("send"),
                                 ctx::tr2(this, QStringLiteral("Please notify the customer before completing the order."),
                                          QStringLiteral("يرجى إشعار العميل قبل إكمال الطلب.")));
        return;
    }
    OrderCompleteModal::show(this, *bloc_, main, *services_.clock);
}

void DeliveryOrderDetailPane::reportIssue() {
    if (bloc_ && view_ && view_->main) OrderIssueModal::show(this, *bloc_, *view_->main);
}

void DeliveryOrderDetailPane::pickUpSubOrder(const SubOrder& subOrder) {
    if (!bloc_) return;
    bloc_->add(DeliverySelectOrder{subOrder});
    if (services_.openSubOrderScan) services_.openSubOrderScan();
}

void DeliveryOrderDetailPane::completeSubOrder(const SubOrder& shown) {
    // A repeat while the completion runs is dropped by the state holder.
    if (!bloc_) return;
    const SubOrder subOrder = shown;  // the rebuild below replaces what `shown` refers to
    completingSubOrder_ = subOrder.id;
    rebuild();
    completeSubOrderWithoutPhoto(*bloc_, subOrder);
}

void DeliveryOrderDetailPane::rebuild() {
    if (!bloc_) return;
    ++rebuilds_;
    const OrdersDeliveryState& state = bloc_->state();
    view_ = resolve(state);
    int scrolled = 0;
    if (body_) {
        if (auto* scroll = body_->findChild<QScrollArea*>(QStringLiteral("paneScroll"))) scrolled = scroll->verticalScrollBar()->value();
        body_->hide();
        body_->deleteLater();
        body_ = nullptr;
    }
    const bool ar = arabicTexts(this);
    const TextFn t = [ar](const char16_t* en, const char16_t* arText) { return QString::fromUtf16(ar ? arText : en); };
    if (!view_) {
        shownKey_.reset();
        body_ = new DesktopEmptyPane(t(u"No Order Selected", u"لم يتم تحديد طلب"),
                                     t(u"Select order from orders list to view the detailed information's",
                                       u"حدد طلبًا من قائمة الطلبات لعرض المعلومات التفصيلية"),
                                     deliveryAnimation(DeliveryAnimation::emptyOrderBox, 100), this);
        body_->setObjectName(QStringLiteral("paneEmpty"));
        column_->addWidget(body_);
        return;
    }
    View& view = *view_;
    const ItemKey key = view.main ? ItemKey{false, view.main->id} : ItemKey{true, view.lone->id};
    const bool sameKey = shownKey_ == key;
    if (!sameKey) {
        shownKey_ = key;
        notified_ = false;
    }
    view.needsNotify = !notified_;
    view.completing = completingSubOrder_;

    const Order* main = view.main ? &*view.main : nullptr;
    const SubOrder* lone = view.lone ? &*view.lone : nullptr;
    const LocalizedStatus& status = lone ? lone->localizedStatus : main->localizedStatus;
    const OrderStatus wire = status.status();
    const Shipping* shipping = lone ? lone->shipping.get() : main->shipping.get();
    const ItemList& items = lone ? lone->items : main->items;
    const QString createdAt = main ? main->createdAt : lone->createdAt;
    const QDateTime updatedAt = main ? main->updatedAt : lone->updatedAt;
    const QList<SubOrder> subs = view.subOrders.value_or(QList<SubOrder>());

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("paneBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header: parcel tile, "#" and the reference or id, the creation time, the actions.
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("paneActionHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 16, 20, 14);
    headerRow->setSpacing(12);
    headerRow->addWidget(new ParcelTile, 0, Qt::AlignTop);
    auto* titleBox = new QWidget;
    titleBox->setMaximumWidth(230);
    auto* titleColumn = new QVBoxLayout(titleBox);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(4);
    auto* title = new KitText(bidi::ltr(u'#' + (main ? main->referenceNumber : QString::number(lone->id))), TextRole::titleMedium);
    title->setObjectName(QStringLiteral("paneTitle"));
    title->setWeight(700);
    title->setMaxLines(1);
    titleColumn->addWidget(title);
    if (!createdAt.isEmpty()) titleColumn->addWidget(metaLine(QStringLiteral("calendar"), formatCreatedAt(createdAt, ar)));
    headerRow->addWidget(titleBox, 0, Qt::AlignTop);
    headerRow->addStretch(1);
    if (!view.closed) {
        auto button = [&](const QString& label, const char* name, std::function<void()> press, bool primary,
                          bool enabled, const QString& icon = {}) {
            AppActionButton::Options options =
                styledButton(primary ? AppButtonStyles::primaryStyle() : AppButtonStyles::secondaryStyle(), icon);
            options.enabled = enabled;
            auto* b = new AppActionButton(label, std::move(press), options);
            b->setObjectName(QString::fromLatin1(name));
            headerRow->addWidget(b, 0, Qt::AlignTop);
        };
        if (main) {
            button(t(u"Report", u"إبلاغ"), "paneReport", [this] { reportIssue(); }, false, true,
                   QStringLiteral("alert-triangle"));
            button(t(u"Complete Order", u"إكمال الطلب"), "paneComplete", [this] { completeOrder(); }, true,
                   !view.subOrders || allComplete(subs));
        } else if (wire == OrderStatus::readyForPickup || wire == OrderStatus::processing) {
            button(t(u"Pickup order", u"استلام الطلب"), "panePickup",
                   [this] { if (services_.openSubOrderScan) services_.openSubOrderScan(); }, true,
                   wire == OrderStatus::readyForPickup);
        } else {
            button(t(u"Complete Order", u"إكمال الطلب"), "paneComplete", [this] { completeOrder(); }, true, true);
        }
    }
    column->addWidget(header);
    column->addWidget(AppDivider::hairline());

    auto* sections = new QWidget;
    auto* list = new QVBoxLayout(sections);
    list->setContentsMargins(20, 16, 20, 20);
    list->setSpacing(14);

    auto routeCard = [&] {
        AppSectionCard* card = sectionCard(horizontalRoute(shipping, ar, t), t(u"Delivery Points", u"محطات التوصيل"));
        card->setObjectName(QStringLiteral("paneDeliveryPoints"));
        list->addWidget(card);
    };
    auto itemsCard = [&] {
        AppSectionCard::TitledOptions options;
        options.count = int(items.size());
        options.showHeaderDivider = false;
        options.bodyPadding = QMarginsF(8, 0, 8, 10);
        AppSectionCard* card = sectionCard(new DeliveryItemsTable(items), t(u"Order Items", u"عناصر الطلب"), options);
        card->setObjectName(QStringLiteral("paneItems"));
        list->addWidget(card);
    };
    auto subOrdersCard = [&] {
        if (subs.isEmpty()) return;
        auto* cards = new QWidget;
        auto* cardColumn = new QVBoxLayout(cards);
        cardColumn->setContentsMargins(0, 0, 0, 0);
        cardColumn->setSpacing(10);
        for (const SubOrder& sub : subs) {
            const bool busy = view.completing == sub.id && view.loading;
            cardColumn->addWidget(new SubOrderActionCard(sub, [this, sub] { pickUpSubOrder(sub); },
                                                         [this, sub] { completeSubOrder(sub); }, busy));
        }
        AppSectionCard::TitledOptions options;
        options.count = int(subs.size());
        options.trailing = new SubOrderProgress(completeCount(subs), int(subs.size()), true);
        AppSectionCard* card = sectionCard(cards, t(u"Sub Orders", u"الطلبات الفرعية"), options);
        card->setObjectName(QStringLiteral("paneSubOrders"));
        list->addWidget(card);
    };
    auto textField = [](const QString& label, const QString& value) { return DeliveryDetailField::text(label, value); };

    if (view.closed) {
        routeCard();
        QList<QWidget*> fields;
        fields << textField(t(u"Status", u"الحالة"), statusOrDash(status, ar));
        fields << textField(t(u"Reference No.", u"الرقم المرجعي"),
                            bidi::ltr(main ? main->referenceNumber : lone->orderReferenceNumber));
        if (lone) {
            fields << textField(t(u"Delivery Date", u"تاريخ التوصيل"), formatDate(lone->shippingDetailsUpdatedAt, ar));
        } else {
            fields << textField(t(u"Payment Method", u"طريقة الدفع"), localizedOrDash(main->localizedPaymentMethod, ar));
            fields << DeliveryDetailField::amount(t(u"Total Amount", u"الإجمالي"), bidi::ltr(main->totalPrice.text()));
        }
        fields << textField(t(u"Created At", u"تاريخ الإنشاء"), dateTimeOfText(createdAt, ar));
        fields << textField(t(u"Updated At", u"تاريخ التحديث"), dateTime(updatedAt, ar));
        AppSectionCard* details = sectionCard(fieldGrid(fields), t(u"Order Details", u"تفاصيل الطلب"));
        details->setObjectName(QStringLiteral("paneOrderDetails"));
        list->addWidget(details);
        if (lone) {
            itemsCard();
        } else {
            const bool held = wire == OrderStatus::holded;
            const Details* latest = main->latestStatus.get();
            const QString reason = latest && !latest->reason.isEmpty() ? latest->reason : missing_value::text();
            const QString when = formatDate(latest ? latest->updatedAt : std::nullopt, ar);
            QList<QWidget*> outcome{
                textField(held ? t(u"Reported Issue", u"الشكوى المُقدمة") : t(u"Delivery Proof", u"توثيق التوصيل"), reason),
                textField(held ? t(u"Issued On", u"تاريخ البلاغ") : t(u"Delivered on", u"التسليم في"), when)};
            AppSectionCard* card = sectionCard(fieldGrid(outcome), held ? t(u"Order Issue", u"تفاصيل المشكلة")
                                                                       : t(u"Delivery Info", u"معلومات التوصيل"));
            card->setObjectName(QStringLiteral("paneOutcome"));
            list->addWidget(card);
            subOrdersCard();
            if (!items.isEmpty()) itemsCard();
        }
    } else {
        if (main && !view.subOrders && view.needsNotify && wire != OrderStatus::onTheWay)
            list->addWidget(new InfoAlert(InfoAlert::Kind::info,
                                          t(u"Heading out? Notify the customer.", u"في طريقك؟ قم بإشعار العميل."),
                                          t(u"Notify", u"إشعار"), [this] { notifyCustomer(); }));
        if (lone && wire == OrderStatus::processing)
            list->addWidget(new InfoAlert(InfoAlert::Kind::warning,
                                          t(u"Waiting for the pickup location to prepare the order",
                                            u"جارٍ تجهيز الطلب في موقع الاستلام"),
                                          QString(), {}));
        routeCard();
        if (main) {
            const Customer* customer = main->customer.get();
            auto* contact = new CustomerContactCard(customer ? customer->name : QString(),
                                                    customer ? customer->phoneNumber : QString(), true,
                                                    main->isOnSiteDelivery(), services_.links);
            AppSectionCard* card = sectionCard(contact, t(u"Client Information", u"بيانات العميل"));
            card->setObjectName(QStringLiteral("paneClient"));
            list->addWidget(card);
        }
        QList<QWidget*> fields;
        fields << new DeliveryDetailField(t(u"Status", u"الحالة"),
                                          startAligned(new OrderStatusChip(status.key(), statusTextIn(status, ar), false)));
        const ShippingMethod method = lone ? ShippingMethod(ShippingMethod::subOrder) : ShippingMethod::fromWire(main->shippingMethod);
        const QColor chipColor = lone ? QColor(0xFF9800) : ctx::colorScheme(this).primary;
        fields << new DeliveryDetailField(t(u"Order Type", u"نوع الطلب"),
                                          startAligned(new AppStatusChip(DeliveryShippingMethodLabel::localized(method, ar).trimmed(),
                                                                    chipColor)));
        if (lone) {
            fields << textField(t(u"Items", u"العناصر"), bidi::ltr(QString::number(items.size())));
        } else {
            fields << DeliveryDetailField::amount(t(u"Total Amount", u"الإجمالي"), bidi::ltr(main->totalPrice.text()));
            fields << textField(t(u"Payment Method", u"طريقة الدفع"), localizedOrDash(main->localizedPaymentMethod, ar));
            if (main->deliveryPeriod) {
                const DeliveryPeriod& period = *main->deliveryPeriod;
                const ColorScheme& scheme = ctx::colorScheme(this);
                const bool urgent = !hasReadableEnd(period) ||
                                    period.getDeliveryDifference(*services_.clock) < std::chrono::minutes(30);
                const QColor color = urgent ? withAlpha(scheme.error, 0.7) : scheme.secondary;
                auto* timer = new DeliveryTimer(main->deliveryPeriod, *ticker_, color);
                timer->setObjectName(QStringLiteral("paneTimeLeft"));
                fields << new DeliveryDetailField(t(u"Time Left", u"الوقت المتبقي"), startAligned(timer));
                fields << textField(t(u"Delivery Period", u"فترة التوصيل"),
                                    period.display.isEmpty() ? missing_value::text() : bidi::isolated(period.display));
            }
        }
        fields << textField(t(u"Created At", u"تاريخ الإنشاء"), dateTimeOfText(createdAt, ar));
        fields << textField(t(u"Updated At", u"تاريخ التحديث"), dateTime(updatedAt, ar));
        AppSectionCard* info = sectionCard(fieldGrid(fields), t(u"Order Information", u"معلومات الطلب"));
        info->setObjectName(QStringLiteral("paneOrderInformation"));
        list->addWidget(info);
        subOrdersCard();
        if (!items.isEmpty()) itemsCard();
    }
    list->addStretch(1);
    auto* scroll = seeThroughScrollArea(sections);
    scroll->setObjectName(QStringLiteral("paneScroll"));
    column->addWidget(scroll, 1);
    body_ = body;
    column_->addWidget(body_);
    if (sameKey && scrolled > 0) {
        QPointer<QScrollArea> area(scroll);
        QMetaObject::invokeMethod(
            scroll, [area, scrolled] { if (area) area->verticalScrollBar()->setValue(scrolled); }, Qt::QueuedConnection);
    }
}

}  // namespace delivery
