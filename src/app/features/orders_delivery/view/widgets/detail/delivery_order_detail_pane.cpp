/*
 * Shows the selected order or sub-order and keeps the widgets in step with the bloc's state. Each
 * state change is compared with a stored snapshot; a relevant one resolves the selection into a
 * view, plans the header buttons and sections as plain data, and matches those plans against the
 * widgets on screen. Signatures decide whether a section is kept, updated in place or rebuilt.
 * User actions go back as bloc events or open dialogs, and their answers come in through the same
 * state path. The button handlers read the last resolved view, so rendering must come before them.
 */
#include "features/orders_delivery/view/widgets/detail/delivery_order_detail_pane.h"

#include <QGridLayout>
#include <QJsonDocument>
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

// A missing key, a value that is not a string and an empty string all end as the dash, so the map
// may be incomplete.
QString localizedOrDash(const QJsonObject& map, bool arabic) {
    const QJsonValue value = map.value(arabic ? QLatin1String("ar") : QLatin1String("en"));
    return value.isString() && !value.toString().isEmpty() ? value.toString() : missing_value::text();
}

// An absent text and a present but empty one both become the dash.
QString statusOrDash(const LocalizedStatus& status, bool arabic) {
    const std::optional<QString> text = statusTextIn(status, arabic);
    return text && !text->isEmpty() ? *text : missing_value::text();
}

AppSectionCard* sectionCard(QWidget* body, const QString& title, AppSectionCard::TitledOptions options = {}) {
    options.tinted = true;
    // Padding whose four margins are all zero counts as unset and gets the default. A section that
    // wants its own padding must therefore set at least one margin, as the items section does with
    // (8, 0, 8, 10).
    if (options.bodyPadding.isNull()) options.bodyPadding = QMarginsF(16, 6, 16, 16);
    return AppSectionCard::titled(body, title, options);
}

// One field of a grid: a text, an amount, a status chip, or a view of its own.
struct FieldPlan {
    enum class Kind { text, amount, status, view };
    Kind kind = Kind::text;
    QString label;
    QString value;                     // the text; for a view, what it shows
    std::optional<QString> statusKey;  // a status's key and localized text
    std::optional<QString> statusText;
    std::function<QWidget*()> make;    // a view's builder

    static FieldPlan text(const QString& label, const QString& value) { return {Kind::text, label, value, {}, {}, {}}; }
    static FieldPlan amount(const QString& label, const QString& value) { return {Kind::amount, label, value, {}, {}, {}}; }
};

// A control character that is not expected in labels or values. Without a separator "ab" and "c"
// would join to the same text as "a" and "bc", and a real change would look like no change.
constexpr QChar kSeparator(0x1F);

// What decides a grid's layout: the kinds and labels, and what each view shows.
QString shapeOf(const QList<FieldPlan>& fields) {
    // A view's value is part of the shape because the grid has no way to set a view in place. A
    // text going from "A" to "B" keeps the shape, while a view doing so changes it and forces a
    // new card.
    QStringList parts;
    for (const FieldPlan& f : fields)
        parts << QString::number(int(f.kind)) << f.label << (f.kind == FieldPlan::Kind::view ? f.value : QString());
    return parts.join(kSeparator);
}

// Adds the values to the shape, so two equal signatures mean there is nothing to redraw. The
// "\x01" marks an absent status key or text, which keeps it distinct from an empty one.
QString signatureOf(const QList<FieldPlan>& fields) {
    QStringList parts;
    for (const FieldPlan& f : fields)
        parts << f.value << f.statusKey.value_or(QStringLiteral("\x01")) << f.statusText.value_or(QStringLiteral("\x01"));
    return shapeOf(fields) + kSeparator + parts.join(kSeparator);
}

// Fields in pairs, one row per pair, each half the width; the values of the same fields are
// set in place.
class FieldGrid : public QWidget {
public:
    explicit FieldGrid(const QList<FieldPlan>& fields) : shape_(shapeOf(fields)) {
        // The section's update function finds the grid inside its card by this name, so the two
        // literals must stay equal.
        setObjectName(QStringLiteral("paneFieldGrid"));
        auto* layout = new QGridLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setHorizontalSpacing(16);
        layout->setVerticalSpacing(14);
        layout->setColumnStretch(0, 1);
        layout->setColumnStretch(1, 1);
        for (int i = 0; i < fields.size(); ++i) {
            const FieldPlan& f = fields[i];
            // Stays null except for a status field, whose chip is kept so that its status can be
            // set later.
            OrderStatusChip* chip = nullptr;
            DeliveryDetailField* field = nullptr;
            switch (f.kind) {
            case FieldPlan::Kind::text: field = DeliveryDetailField::text(f.label, f.value); break;
            case FieldPlan::Kind::amount: field = DeliveryDetailField::amount(f.label, f.value); break;
            case FieldPlan::Kind::status:
                chip = new OrderStatusChip(f.statusKey, f.statusText, false);
                field = new DeliveryDetailField(f.label, startAligned(chip));
                break;
            // The builder runs once, here; afterwards the grid leaves the view alone.
            case FieldPlan::Kind::view: field = new DeliveryDetailField(f.label, startAligned(f.make())); break;
            }
            // Entries are stored in the order of the plans, which lets an update address them by
            // the same index.
            fields_.push_back({field, chip});
            // Index 4, the fifth field, lands in row 2, column 0. An odd number of fields leaves
            // the last right-hand cell empty.
            layout->addWidget(field, i / 2, i % 2, Qt::AlignTop);
        }
    }

    // Sets the values of fields laid out as these; false for another layout.
    bool update(const QList<FieldPlan>& fields) {
        // Equal shapes mean the same number, order and kinds of fields. The indexing below relies
        // on that, and so does the use of the chip pointer without a null check.
        if (shapeOf(fields) != shape_) return false;
        for (int i = 0; i < fields.size(); ++i) {
            const FieldPlan& f = fields[i];
            // Views are passed over: their value is in the shape, so at this point it is
            // unchanged.
            if (f.kind == FieldPlan::Kind::status) fields_[std::size_t(i)].chip->setStatus(f.statusKey, f.statusText);
            else if (f.kind != FieldPlan::Kind::view) fields_[std::size_t(i)].field->setValue(f.value);
        }
        return true;
    }

private:
    struct Field {
        DeliveryDetailField* field;
        OrderStatusChip* chip;
    };
    QString shape_;
    std::vector<Field> fields_;
};


// The 44 x 44 parcel tile of the header.
class ParcelTile : public QWidget {
public:
    ParcelTile() {
        setFixedSize(44, 44);
        auto* glyph = new KitGlyph(QStringLiteral("package"), 22, [](const QWidget* w) { return ctx::colorScheme(w).primary; }, this);
        // Centred by hand, as the tile has no layout: (44 - 22) / 2 = 11 on each axis.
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
        // The button needs both a label and an action. The waiting alert passes an empty label and
        // no action, and so shows its message alone.
        if (!actionLabel.isEmpty() && action) {
            // The kind is captured by value because the style function can be called long after
            // this constructor has returned.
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
        // A one-pixel pen is centred on its path, so the half-pixel inset keeps the whole border
        // inside the widget instead of cutting off its outer half.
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
    // An empty address adds no line at all, unlike an empty name, which still shows the dash.
    if (!address.isEmpty()) {
        auto* addressText = new KitText(address, TextRole::bodySmall);
        addressText->setMaxLines(2);
        addressText->setColor(mutedOf);
        column->addWidget(addressText);
    }
    // The stretch keeps the texts at the top when the other end of the route is taller.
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
    // The order may have no shipping data. Both ends are then still drawn, with a dash for the
    // name and no address.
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

// The fields a render depends on, as last seen.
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

// Reads the status from whichever alternative the selection holds, an order or a sub-order; none
// when nothing is selected.
std::optional<QString> statusOfSelection(const OrdersDeliveryState& state) {
    if (!state.selectedOrder) return std::nullopt;
    if (const auto* o = std::get_if<Order>(&*state.selectedOrder)) return o->statusKey();
    return std::get<SubOrder>(*state.selectedOrder).statusKey();
}

// Empty when the selection does not resolve to an on-site order, so entering or leaving such an
// order can change the signature too.
QString onSiteSignatureOf(const OrdersDeliveryState& state) {
    const std::optional<Order> main = resolveOnSiteMain(state);
    return main ? onSiteSignature(main, subOrdersFor(state, main->referenceNumber)) : QString();
}

}  // namespace

// bloc_ is read from services_, since the parameter has been moved from by then; services_ must
// therefore stay declared before bloc_ in the class.
DeliveryOrderDetailPane::DeliveryOrderDetailPane(DeliveryDetailServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), bloc_(services_.bloc) {
    setObjectName(QStringLiteral("deliveryOrderDetailPane"));
    // The clock is dereferenced even when there is no bloc, so the services must carry one in
    // every case.
    ticker_ = new DeliveryTicker(*services_.clock, this);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    if (bloc_) {
        const OrdersDeliveryState& state = bloc_->state();
        // The snapshot is taken before the signal is connected, because onState compares against
        // it and dereferences it without a check.
        gate_ = std::make_unique<Gate>(Gate{state.orderSelect, state.selectedOrder, statusOfSelection(state),
                                            state.ordersWithAction, state.ordersWithoutAction, state.action,
                                            onSiteSignatureOf(state)});
        connect(bloc_, &BlocBase::stateChanged, this, [this] { onState(); });
    }
    // Texts and colours are taken when a section is built: a theme or language change builds
    // the body again.
    ThemeFollower::install(this, [this] {
        dropWidgets();
        render();
    });
}

// Defined here because Gate is complete only in this file, and destroying the owned snapshot needs
// the complete type.
DeliveryOrderDetailPane::~DeliveryOrderDetailPane() = default;

// Decides what the pane shows. An on-site order resolved from the state comes first and brings its
// sub-orders with it, even where the selection itself holds something else; otherwise the selected
// order or the selected sub-order stands alone. A result has exactly one of `main` and `lone` set,
// and the rendering code dereferences the other one without checking once the first is found
// empty.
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

// Filters state changes so that unrelated ones cost no render. Two levels come out of the
// comparison: `changed` renders, while `listen`, a new action result or a new on-site signature,
// also runs the follow-up work. The snapshot is replaced before the early return, so the next
// comparison is with the latest state.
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
    render();
    // Runs after the render because it compares against the shown key, and the prompt it may queue
    // reads the view, both of which the render sets.
    if (listen) react(state);
}

// Follows up on an action's result: settles the marks for a sent notification and a running
// sub-order completion, then checks whether an on-site order has just become ready to finish. The
// marks are pane state and not part of the bloc's state, so a change in them needs a render of its
// own.
void DeliveryOrderDetailPane::react(const OrdersDeliveryState& state) {
    bool marksChanged = false;
    const OperationFlow& action = state.action;
    // A set-on-the-way answered marks only the order it was sent for.
    if (const auto* loaded = action.asLoaded(); loaded && loaded->triggerOnDashboard) {
        // The answer counts only if the order it was sent for is still on screen. If the user
        // notified for order 7 and then selected order 8, nothing is marked on order 8.
        if (notifySentFor_ && shownKey_ && *notifySentFor_ == *shownKey_ && !notified_) {
            notified_ = true;
            marksChanged = true;
        }
        // Cleared whether or not the mark was set, so a later answer is not credited to this
        // request.
        notifySentFor_.reset();
    }
    // Success and failure both end the wait; clearing on success alone would leave the busy mark
    // pending after an error.
    if (completingSubOrder_ && (action.asLoaded() || action.asFailure())) {
        completingSubOrder_.reset();
        marksChanged = true;
    }
    if (marksChanged) render();

    const std::optional<Order> main = resolveOnSiteMain(state);
    // Leaves unless the on-site order is open, was not the last one prompted for and has all its
    // sub-orders complete. Remembering the reference keeps further state changes on the same order
    // from raising the dialog again.
    if (!main || main->hasNoAction() || lastPrompted_ == main->referenceNumber ||
        !allComplete(subOrdersFor(state, main->referenceNumber)))
        return;
    lastPrompted_ = main->referenceNumber;
    // The prompt is queued, so it runs from the event loop after this state change has been
    // handled, not inside it. The reference is copied because `main` is a local, and the pointer
    // turns null if the pane is destroyed first.
    QPointer<DeliveryOrderDetailPane> self(this);
    const QString reference = main->referenceNumber;
    QMetaObject::invokeMethod(
        this, [self, reference] { if (self) self->promptCompletion(reference); }, Qt::QueuedConnection);
}

void DeliveryOrderDetailPane::promptCompletion(const QString& reference) {
    // Everything is checked again because the selection, or the pane's visibility, may have
    // changed while the call was queued. A prompt for an order that is no longer shown is dropped.
    if (!bloc_ || !isVisible() || !view_ || !view_->main || view_->main->referenceNumber != reference) return;
    OrderCompleteModal::show(this, *bloc_, *view_->main, *services_.clock, true, false);
}

void DeliveryOrderDetailPane::notifyCustomer() {
    if (!bloc_ || !view_ || !view_->main) return;
    // Stored before the event is sent, so that react finds it however soon the answer arrives.
    // `false` in the key marks a main order.
    notifySentFor_ = ItemKey{false, view_->main->id};
    bloc_->add(DeliverySetOnTheWay{view_->main->id, view_->main->localizedStatus.key()});
}

// Picks the dialog for what is shown. A lone sub-order gets the partial one with the photo
// services; an on-site order opens its dialog only when all its sub-orders are complete; an
// ordinary order must be on the way or have had its customer notified from this pane, or a snack
// bar asks for that first.
void DeliveryOrderDetailPane::completeOrder() {
    if (!bloc_ || !view_) return;
    if (view_->lone) {
        PartialOrderCompleteModal::show(this, *bloc_, *view_->lone, services_.photos, services_.photoCacheDir);
        return;
    }
    const Order& main = *view_->main;
    if (view_->subOrders) {
        // Checks the sub-orders again, the same condition that enables the button in the header.
        if (allComplete(*view_->subOrders)) OrderCompleteModal::show(this, *bloc_, main, *services_.clock, true, false);
        return;
    }
    // needsNotify turns false once a notification sent from here has been answered, which lets the
    // order through even if its status does not yet read as on the way.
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
    // The scan callback takes no argument, so this selection is what tells the state which
    // sub-order is meant; it has to come first.
    bloc_->add(DeliverySelectOrder{subOrder});
    if (services_.openSubOrderScan) services_.openSubOrderScan();
}

void DeliveryOrderDetailPane::completeSubOrder(const SubOrder& shown) {
    // A repeat while the completion runs is dropped by the state holder.
    if (!bloc_) return;
    const SubOrder subOrder = shown;  // the render below replaces what `shown` refers to
    // Remembered until react sees the action loaded or failed. The sub-orders section shows it as
    // busy while the action is loading.
    completingSubOrder_ = subOrder.id;
    render();
    completeSubOrderWithoutPhoto(*bloc_, subOrder);
}

// A section as data, before any widget exists. `name` matches it to a section already on screen,
// `signature` covers everything it shows, and `shape` covers the part that cannot change without a
// rebuild. The functions capture copies, so a plan does not depend on the view that produced it.
struct DeliveryOrderDetailPane::SectionPlan {
    QString name;
    QString shape;
    QString signature;
    std::function<QWidget*()> make;
    std::function<bool(QWidget*)> update;  // in place; none or false: built again
};

// A header button as data. Name, label, icon and `primary` decide whether the buttons can be kept;
// `enabled` and `press` are set on the existing ones.
struct DeliveryOrderDetailPane::ButtonPlan {
    QString name;
    QString label;
    QString icon;
    bool primary = false;
    bool enabled = true;
    std::function<void()> press;
};

namespace {

// A section built from what it shows, built again when that changes.
DeliveryOrderDetailPane::SectionPlan rebuiltSection(QString name, QString signature, std::function<QWidget*()> make) {
    // Shape and signature are the same text and there is no update function, so such a section is
    // either kept untouched or built again.
    return {name, signature, signature, std::move(make), {}};
}

// A titled card of fields whose values are set in place.
DeliveryOrderDetailPane::SectionPlan fieldsSection(QString name, QString title, QList<FieldPlan> fields) {
    // The title belongs to the shape because the update below reaches the grid's values and not
    // the card's heading. "Delivery Info" turning into "Order Issue" therefore builds a new card.
    const QString shape = title + kSeparator + shapeOf(fields);
    const QString signature = title + kSeparator + signatureOf(fields);
    return {name, shape, signature,
            [name, title, fields] {
                AppSectionCard* card = sectionCard(new FieldGrid(fields), title);
                card->setObjectName(name);
                return static_cast<QWidget*>(card);
            },
            [fields](QWidget* card) {
                // FieldGrid declares no Q_OBJECT, so it is looked up as a QWidget by name and then
                // cast; this holds as long as no other widget in the card uses that name. A
                // missing grid gives false, and the section is rebuilt.
                auto* grid = card->findChild<QWidget*>(QStringLiteral("paneFieldGrid"));
                return grid && static_cast<FieldGrid*>(grid)->update(fields);
            }};
}

// Null entries are left out, which keeps the loop from dereferencing them.
QString itemsSignature(const ItemList& items) {
    QStringList parts;
    for (const auto& item : items)
        if (item) parts << QString::number(item->id) << item->name << item->sku << item->quantity;
    return parts.join(kSeparator);
}

// No shipping gives an empty text, while shipping with four empty fields gives three separators,
// so the two cases stay distinct.
QString shippingSignature(const Shipping* shipping, bool arabic) {
    if (!shipping) return QString();
    return QStringList{shipping->pickupName(arabic), shipping->pickupAddress(arabic), shipping->dropoffName(arabic),
                       shipping->dropoffAddress(arabic)}
        .join(kSeparator);
}

// Covers what a card can show, with the status map and the shipping in both languages. `busy`
// matches one sub-order's id, so starting or ending a completion changes the signature; an empty
// `busy` equals no id.
QString subOrdersSignature(const QList<SubOrder>& subs, std::optional<qint64> busy) {
    QStringList parts;
    for (const SubOrder& sub : subs)
        parts << QString::number(sub.id) << sub.orderReferenceNumber << sub.statusKey().value_or(QString())
              << QString::fromUtf8(QJsonDocument(sub.localizedStatus.map()).toJson(QJsonDocument::Compact))
              << itemsSignature(sub.items)
              << shippingSignature(sub.shipping.get(), false) << shippingSignature(sub.shipping.get(), true)
              << sub.createdAt << sub.updatedAt.toString(Qt::ISODateWithMs)
              << (busy == sub.id ? QStringLiteral("busy") : QString());
    return parts.join(kSeparator);
}

// Takes a widget off the screen at once and deletes it later. Clearing the parent removes it from
// its layout's care, so a replacement can be placed in the same pass.
void unparentLater(QWidget* widget) {
    // A press inside may still be running: the widget goes once it has returned.
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

}  // namespace

// Discards the widgets together with every pointer kept into them, so the next render starts from
// nothing. The shown key and the notified mark stay, which means a theme change does not bring
// back an alert the user has already dealt with.
void DeliveryOrderDetailPane::dropWidgets() {
    for (QWidget* w : {empty_, body_})
        if (w) unparentLater(w);
    empty_ = body_ = nullptr;
    title_ = createdAt_ = nullptr;
    createdLine_ = nullptr;
    headerRow_ = nullptr;
    buttons_.clear();
    // Has to be cleared along with the buttons: with the old shape left in place, renderHeader
    // would take its keep path and index into an empty list.
    buttonsShape_.clear();
    scroll_ = nullptr;
    sectionList_ = nullptr;
    sections_.clear();
}

// Builds the frame once: a header, a hairline and a scroll area with an empty section list. Texts,
// buttons and sections are filled in by renderHeader and placeSections, so this must run before
// either of them.
void DeliveryOrderDetailPane::ensureBody() {
    if (body_) return;
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("paneBody"));
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header: parcel tile, "#" and the reference or id, the creation time, the actions.
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("paneActionHeader"));
    headerRow_ = new QHBoxLayout(header);
    headerRow_->setContentsMargins(20, 16, 20, 14);
    headerRow_->setSpacing(12);
    headerRow_->addWidget(new ParcelTile, 0, Qt::AlignTop);
    auto* titleBox = new QWidget;
    titleBox->setMaximumWidth(230);
    auto* titleColumn = new QVBoxLayout(titleBox);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(4);
    title_ = new KitText(QString(), TextRole::titleMedium);
    title_->setObjectName(QStringLiteral("paneTitle"));
    title_->setWeight(700);
    title_->setMaxLines(1);
    titleColumn->addWidget(title_);
    createdLine_ = new QWidget;
    auto* created = new QHBoxLayout(createdLine_);
    created->setContentsMargins(0, 0, 0, 0);
    created->setSpacing(4);
    created->addWidget(new KitGlyph(QStringLiteral("calendar"), 15, mutedOf));
    createdAt_ = new KitText(QString(), TextRole::bodySmall);
    createdAt_->setObjectName(QStringLiteral("paneCreatedAt"));
    createdAt_->setMaxLines(1);
    createdAt_->setColor(mutedOf);
    created->addWidget(createdAt_, 1);
    titleColumn->addWidget(createdLine_);
    headerRow_->addWidget(titleBox, 0, Qt::AlignTop);
    // Buttons are appended after this stretch, which pushes them to the far end of the header.
    headerRow_->addStretch(1);
    column->addWidget(header);
    column->addWidget(AppDivider::hairline());

    auto* sections = new QWidget;
    sectionList_ = new QVBoxLayout(sections);
    sectionList_->setContentsMargins(20, 16, 20, 20);
    sectionList_->setSpacing(14);
    sectionList_->addStretch(1);
    scroll_ = seeThroughScrollArea(sections);
    scroll_->setObjectName(QStringLiteral("paneScroll"));
    column->addWidget(scroll_, 1);
    column_->addWidget(body_);
}

void DeliveryOrderDetailPane::renderHeader(const QString& title, const QString& createdAt,
                                           const std::vector<ButtonPlan>& buttons) {
    title_->setText(title);
    createdAt_->setText(createdAt);
    createdLine_->setVisible(!createdAt.isEmpty());
    QStringList shape;
    for (const ButtonPlan& b : buttons) shape << b.name << b.label << b.icon << QString::number(int(b.primary));
    // With the same buttons in the same order only the enabled flag and the handler are replaced,
    // so the widgets survive. With no buttons at all both texts are empty, the loop does nothing
    // and the method returns.
    if (shape.join(kSeparator) == buttonsShape_) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            buttons_[i]->setActionEnabled(buttons[i].enabled);
            buttons_[i]->setOnPressed(buttons[i].press);
        }
        return;
    }
    // A handler of one of these buttons may be what caused this render, so they are detached now
    // and deleted later.
    for (AppActionButton* b : buttons_) unparentLater(b);
    buttons_.clear();
    buttonsShape_ = shape.join(kSeparator);
    for (const ButtonPlan& plan : buttons) {
        AppActionButton::Options options =
            styledButton(plan.primary ? AppButtonStyles::primaryStyle() : AppButtonStyles::secondaryStyle(), plan.icon);
        options.enabled = plan.enabled;
        auto* b = new AppActionButton(plan.label, plan.press, options);
        b->setObjectName(plan.name);
        headerRow_->addWidget(b, 0, Qt::AlignTop);
        buttons_.push_back(b);
    }
}

// Matches the plans with the sections on screen by name. An equal signature keeps the widget; an
// equal shape lets the plan's update function try to change it in place; anything else, including
// an update that answers false, builds a new one. Names must be unique within one list of plans,
// because each match is consumed.
void DeliveryOrderDetailPane::placeSections(const std::vector<SectionPlan>& plans) {
    std::vector<Section> placed;
    for (const SectionPlan& plan : plans) {
        auto old = std::find_if(sections_.begin(), sections_.end(), [&](const Section& s) { return s.name == plan.name; });
        Section section{plan.name, plan.shape, plan.signature, nullptr};
        if (old != sections_.end()) {
            if (old->signature == plan.signature ||
                (old->shape == plan.shape && plan.update && plan.update(old->widget)))
                section.widget = old->widget;
            else
                unparentLater(old->widget);
            // Matched entries leave the old list, so what remains after the loop is exactly the
            // sections that no plan asked for.
            sections_.erase(old);
        }
        if (!section.widget) section.widget = plan.make();
        placed.push_back(section);
    }
    for (const Section& gone : sections_) unparentLater(gone.widget);
    sections_ = std::move(placed);
    // The kept widgets in their new order, then the stretch.
    while (QLayoutItem* item = sectionList_->takeAt(0)) delete item;
    for (const Section& section : sections_) sectionList_->addWidget(section.widget);
    sectionList_->addStretch(1);
}

// Rebuilds the view from the state, then brings the header and the sections in line with it. It
// can be called at any time, since unchanged parts come out as equal signatures and are left
// alone. Closed and open items get different sets of sections.
void DeliveryOrderDetailPane::render() {
    if (!bloc_) return;
    ++renders_;
    const OrdersDeliveryState& state = bloc_->state();
    view_ = resolve(state);
    const bool ar = arabicTexts(this);
    const TextFn t = [ar](const char16_t* en, const char16_t* arText) { return QString::fromUtf16(ar ? arText : en); };
    if (!view_) {
        // Forgetting the key makes a later selection of the same order count as new, so it starts
        // at the top and with its notified mark cleared.
        shownKey_.reset();
        if (body_) body_->hide();
        if (!empty_) {
            // The empty pane is built on first need and afterwards only shown or hidden, as is the
            // body.
            empty_ = new DesktopEmptyPane(t(u"No Order Selected", u"لم يتم تحديد طلب"),
                                          t(u"Select order from orders list to view the detailed information's",
                                            u"حدد طلبًا من قائمة الطلبات لعرض المعلومات التفصيلية"),
                                          deliveryAnimation(DeliveryAnimation::emptyOrderBox, 100), this);
            empty_->setObjectName(QStringLiteral("paneEmpty"));
            column_->addWidget(empty_);
        }
        empty_->show();
        return;
    }
    if (empty_) empty_->hide();
    ensureBody();
    body_->show();
    View& view = *view_;
    // The flag separates orders from sub-orders, whose ids may coincide: order 7 is {false, 7} and
    // sub-order 7 is {true, 7}.
    const ItemKey key = view.main ? ItemKey{false, view.main->id} : ItemKey{true, view.lone->id};
    // A different item resets the scroll position and the notified mark; a further render of the
    // same item leaves both, so the user keeps their place.
    if (shownKey_ != key) {
        shownKey_ = key;
        notified_ = false;
        scroll_->verticalScrollBar()->setValue(0);
    }
    // resolve sees only the bloc's state, so these two marks of the pane are added to the view
    // here, before the buttons and alerts use them.
    view.needsNotify = !notified_;
    view.completing = completingSubOrder_;

    // One of the two pointers is set and the other is null, as resolve guarantees. They point into
    // view_ and are valid only until the next render replaces it, so handlers and builders must
    // capture copies instead.
    const Order* main = view.main ? &*view.main : nullptr;
    const SubOrder* lone = view.lone ? &*view.lone : nullptr;
    const LocalizedStatus& status = lone ? lone->localizedStatus : main->localizedStatus;
    const OrderStatus wire = status.status();
    const Shipping* shipping = lone ? lone->shipping.get() : main->shipping.get();
    const ItemList& items = lone ? lone->items : main->items;
    const QString createdAt = main ? main->createdAt : lone->createdAt;
    const QDateTime updatedAt = main ? main->updatedAt : lone->updatedAt;
    const QList<SubOrder> subs = view.subOrders.value_or(QList<SubOrder>());

    std::vector<ButtonPlan> buttons;
    if (!view.closed) {
        if (main) {
            buttons.push_back({QStringLiteral("paneReport"), t(u"Report", u"إبلاغ"), QStringLiteral("alert-triangle"),
                               false, true, [this] { reportIssue(); }});
            // Enabled at once for an order without sub-orders. With them it waits for all: two
            // complete out of three leaves it disabled.
            buttons.push_back({QStringLiteral("paneComplete"), t(u"Complete Order", u"إكمال الطلب"), QString(), true,
                               !view.subOrders || allComplete(subs), [this] { completeOrder(); }});
        } else if (wire == OrderStatus::readyForPickup || wire == OrderStatus::processing) {
            // The button is visible in both states but can be pressed only when the sub-order is
            // ready; during processing it is shown disabled.
            buttons.push_back({QStringLiteral("panePickup"), t(u"Pickup order", u"استلام الطلب"), QString(), true,
                               wire == OrderStatus::readyForPickup,
                               [this] { if (services_.openSubOrderScan) services_.openSubOrderScan(); }});
        } else {
            buttons.push_back({QStringLiteral("paneComplete"), t(u"Complete Order", u"إكمال الطلب"), QString(), true, true,
                               [this] { completeOrder(); }});
        }
    }
    // A lone sub-order is titled by its id, an order by its reference number. The text is forced
    // left to right so that "#" stays in front in an Arabic layout.
    renderHeader(bidi::ltr(u'#' + (main ? main->referenceNumber : QString::number(lone->id))),
                 createdAt.isEmpty() ? QString() : formatCreatedAt(createdAt, ar), buttons);

    std::vector<SectionPlan> plans;
    auto routeSection = [&] {
        // The language is added because the captions and the arrow depend on it even where the
        // names and addresses are equal in both languages.
        const QString signature = shippingSignature(shipping, ar) + kSeparator + QString::number(int(ar));
        // Captures the shared pointer and not the raw `shipping`, so the data stays alive for as
        // long as the builder does.
        plans.push_back(rebuiltSection(QStringLiteral("paneDeliveryPoints"), signature, [shipping = view_->main ? view_->main->shipping : view_->lone->shipping, ar, t] {
            AppSectionCard* card = sectionCard(horizontalRoute(shipping.get(), ar, t), t(u"Delivery Points", u"محطات التوصيل"));
            card->setObjectName(QStringLiteral("paneDeliveryPoints"));
            return static_cast<QWidget*>(card);
        }));
    };
    auto itemsSection = [&] {
        plans.push_back(rebuiltSection(QStringLiteral("paneItems"), itemsSignature(items), [items, t] {
            AppSectionCard::TitledOptions options;
            options.count = int(items.size());
            options.showHeaderDivider = false;
            options.bodyPadding = QMarginsF(8, 0, 8, 10);
            AppSectionCard* card = sectionCard(new DeliveryItemsTable(items), t(u"Order Items", u"عناصر الطلب"), options);
            card->setObjectName(QStringLiteral("paneItems"));
            return static_cast<QWidget*>(card);
        }));
    };
    auto subOrdersSection = [&] {
        if (subs.isEmpty()) return;
        // Both conditions are needed: a remembered sub-order with no action loading is not busy,
        // and an action loading for something else marks no card.
        const std::optional<qint64> busy = view.loading ? view.completing : std::nullopt;
        plans.push_back(rebuiltSection(QStringLiteral("paneSubOrders"), subOrdersSignature(subs, busy), [this, subs, busy, t] {
            auto* cards = new QWidget;
            auto* cardColumn = new QVBoxLayout(cards);
            cardColumn->setContentsMargins(0, 0, 0, 0);
            cardColumn->setSpacing(10);
            // Each card's handlers hold their own copy of the sub-order, independent of the list
            // in the view.
            for (const SubOrder& sub : subs)
                cardColumn->addWidget(new SubOrderActionCard(sub, [this, sub] { pickUpSubOrder(sub); },
                                                             [this, sub] { completeSubOrder(sub); }, busy == sub.id));
            AppSectionCard::TitledOptions options;
            options.count = int(subs.size());
            options.trailing = new SubOrderProgress(completeCount(subs), int(subs.size()), true);
            AppSectionCard* card = sectionCard(cards, t(u"Sub Orders", u"الطلبات الفرعية"), options);
            card->setObjectName(QStringLiteral("paneSubOrders"));
            return static_cast<QWidget*>(card);
        }));
    };
    auto alertSection = [&](InfoAlert::Kind kind, const QString& message, const QString& action) {
        const QString name = kind == InfoAlert::Kind::info ? QStringLiteral("paneInfoAlert") : QStringLiteral("paneWarningAlert");
        plans.push_back(rebuiltSection(name, message + kSeparator + action, [this, kind, message, action] {
            std::function<void()> press;
            // Left empty when there is no label, which makes the alert leave out its button.
            if (!action.isEmpty()) press = [this] { notifyCustomer(); };
            return static_cast<QWidget*>(new InfoAlert(kind, message, action, std::move(press)));
        }));
    };

    if (view.closed) {
        routeSection();
        QList<FieldPlan> fields;
        fields << FieldPlan::text(t(u"Status", u"الحالة"), statusOrDash(status, ar));
        fields << FieldPlan::text(t(u"Reference No.", u"الرقم المرجعي"),
                                  bidi::ltr(main ? main->referenceNumber : lone->orderReferenceNumber));
        if (lone) {
            fields << FieldPlan::text(t(u"Delivery Date", u"تاريخ التوصيل"), formatDate(lone->shippingDetailsUpdatedAt, ar));
        } else {
            fields << FieldPlan::text(t(u"Payment Method", u"طريقة الدفع"), localizedOrDash(main->localizedPaymentMethod, ar));
            fields << FieldPlan::amount(t(u"Total Amount", u"الإجمالي"), bidi::ltr(main->totalPrice.text()));
        }
        fields << FieldPlan::text(t(u"Created At", u"تاريخ الإنشاء"), dateTimeOfText(createdAt, ar));
        fields << FieldPlan::text(t(u"Updated At", u"تاريخ التحديث"), dateTime(updatedAt, ar));
        plans.push_back(fieldsSection(QStringLiteral("paneOrderDetails"), t(u"Order Details", u"تفاصيل الطلب"), fields));
        if (lone) {
            itemsSection();
        } else {
            // The closing section has one name for both outcomes. A held order shows the issue and
            // its date, any other closed order the delivery proof and date; the differing title
            // and labels change the shape and force a rebuild between them.
            const bool held = wire == OrderStatus::holded;
            // The latest status may be missing; reason and date then both fall back to the dash.
            const Details* latest = main->latestStatus.get();
            const QString reason = latest && !latest->reason.isEmpty() ? latest->reason : missing_value::text();
            const QString when = formatDate(latest ? latest->updatedAt : std::nullopt, ar);
            const QList<FieldPlan> outcome{
                FieldPlan::text(held ? t(u"Reported Issue", u"الشكوى المُقدمة") : t(u"Delivery Proof", u"توثيق التوصيل"), reason),
                FieldPlan::text(held ? t(u"Issued On", u"تاريخ البلاغ") : t(u"Delivered on", u"التسليم في"), when)};
            plans.push_back(fieldsSection(QStringLiteral("paneOutcome"),
                                          held ? t(u"Order Issue", u"تفاصيل المشكلة") : t(u"Delivery Info", u"معلومات التوصيل"),
                                          outcome));
            subOrdersSection();
            if (!items.isEmpty()) itemsSection();
        }
    } else {
        // Offered for an order without sub-orders that is not yet on the way, until a notification
        // sent from here is answered. This is the same pair of conditions that makes completeOrder
        // ask for the notification.
        if (main && !view.subOrders && view.needsNotify && wire != OrderStatus::onTheWay)
            alertSection(InfoAlert::Kind::info, t(u"Heading out? Notify the customer.", u"في طريقك؟ قم بإشعار العميل."),
                         t(u"Notify", u"إشعار"));
        if (lone && wire == OrderStatus::processing)
            alertSection(InfoAlert::Kind::warning,
                         t(u"Waiting for the pickup location to prepare the order", u"جارٍ تجهيز الطلب في موقع الاستلام"),
                         QString());
        routeSection();
        if (main) {
            const Customer* customer = main->customer.get();
            const QString name = customer ? customer->name : QString();
            const QString phone = customer ? customer->phoneNumber : QString();
            const bool onSite = main->isOnSiteDelivery();
            // A missing customer counts as an empty name and phone. The language is not included,
            // since a language change drops all widgets before rendering.
            const QString signature = QStringList{name, phone, QString::number(int(onSite))}.join(kSeparator);
            plans.push_back(rebuiltSection(QStringLiteral("paneClient"), signature, [this, name, phone, onSite, t] {
                auto* contact = new CustomerContactCard(name, phone, true, onSite, services_.links);
                AppSectionCard* card = sectionCard(contact, t(u"Client Information", u"بيانات العميل"));
                card->setObjectName(QStringLiteral("paneClient"));
                return static_cast<QWidget*>(card);
            }));
        }
        QList<FieldPlan> fields;
        // Uses the status kind, so a new status is set on the existing chip without rebuilding the
        // card.
        fields << FieldPlan{FieldPlan::Kind::status, t(u"Status", u"الحالة"), QString(), status.key(), statusTextIn(status, ar), {}};
        const ShippingMethod method = lone ? ShippingMethod(ShippingMethod::subOrder) : ShippingMethod::fromWire(main->shippingMethod);
        // A sub-order's chip has a fixed orange; an order's follows the theme.
        const QColor chipColor = lone ? QColor(0xFF9800) : ctx::colorScheme(this).primary;
        const QString methodText = DeliveryShippingMethodLabel::localized(method, ar).trimmed();
        // Text and colour both go into the value because a view cannot be changed in place: if
        // either differs, the card is rebuilt with a new chip.
        fields << FieldPlan{FieldPlan::Kind::view, t(u"Order Type", u"نوع الطلب"), methodText + kSeparator + chipColor.name(), {}, {},
                            [methodText, chipColor] { return static_cast<QWidget*>(new AppStatusChip(methodText, chipColor)); }};
        if (lone) {
            fields << FieldPlan::text(t(u"Items", u"العناصر"), bidi::ltr(QString::number(items.size())));
        } else {
            fields << FieldPlan::amount(t(u"Total Amount", u"الإجمالي"), bidi::ltr(main->totalPrice.text()));
            fields << FieldPlan::text(t(u"Payment Method", u"طريقة الدفع"), localizedOrDash(main->localizedPaymentMethod, ar));
            if (main->deliveryPeriod) {
                const std::shared_ptr<const DeliveryPeriod> period = main->deliveryPeriod;
                const ColorScheme& scheme = ctx::colorScheme(this);
                // An unreadable end counts as urgent. Otherwise the limit is strict: 29 minutes
                // left gives the error colour, exactly 30 the secondary one. The colour is worked
                // out at render time from the clock.
                const bool urgent = !hasReadableEnd(*period) ||
                                    period->getDeliveryDifference(*services_.clock) < std::chrono::minutes(30);
                const QColor color = urgent ? withAlpha(scheme.error, 0.7) : scheme.secondary;
                // The end and the colour form the value, so crossing the limit shows up as a new
                // shape at the next render and replaces the timer.
                fields << FieldPlan{FieldPlan::Kind::view, t(u"Time Left", u"الوقت المتبقي"),
                                    period->end + kSeparator + color.name(QColor::HexArgb), {}, {}, [this, period, color] {
                                        auto* timer = new DeliveryTimer(period, *ticker_, color);
                                        timer->setObjectName(QStringLiteral("paneTimeLeft"));
                                        return static_cast<QWidget*>(timer);
                                    }};
                fields << FieldPlan::text(t(u"Delivery Period", u"فترة التوصيل"),
                                          period->display.isEmpty() ? missing_value::text() : bidi::isolated(period->display));
            }
        }
        fields << FieldPlan::text(t(u"Created At", u"تاريخ الإنشاء"), dateTimeOfText(createdAt, ar));
        fields << FieldPlan::text(t(u"Updated At", u"تاريخ التحديث"), dateTime(updatedAt, ar));
        plans.push_back(fieldsSection(QStringLiteral("paneOrderInformation"), t(u"Order Information", u"معلومات الطلب"), fields));
        // Adds nothing when the list is empty, so it needs no check here, unlike the items below.
        subOrdersSection();
        if (!items.isEmpty()) itemsSection();
    }
    // Comes last because the order of the plans is the order on screen.
    placeSections(plans);
}

}  // namespace delivery
