/*
 * Turns an order and the state of its running operation into action buttons, handles their presses
 * and lays them out in a wrapping bar. orderActionButtonSpecs decides which buttons there are and
 * how they look, as plain data; orderActionButtons makes widgets of these and attaches the
 * presses; handleOrderAction maps a button's key to a bloc event, a dialog or the document viewer.
 * OrderActionBar keeps the latest inputs and replaces its buttons whenever they change. Its
 * arrange method does both measuring and placing, so the reported heights agree with the real
 * layout.
 */
#include "features/orders_management/view/widgets/shared/order_action_buttons.h"

#include <QEvent>
#include <QPointer>

#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/widgets/overlays/assign_driver_drawer.h"
#include "features/orders_management/view/widgets/overlays/create_sub_orders_modal.h"
#include "features/orders_management/view/widgets/overlays/otp_completion_modal.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

namespace {

QString pick(bool arabic, const char16_t* en, const char16_t* ar) { return QString::fromUtf16(arabic ? ar : en); }

// False for a sub-order, since only main details carry the shipping method tested here.
bool isOnSite(const OrderEntity& order) {
    const MainOrderDetails* main = order.mainDetails();
    return main && fulfillmentFor(main->shippingMethod) == Fulfillment::onSite;
}

// True only for the action that is running. When another action runs this is false although the
// flow is loading, and orderActionButtonSpecs uses that difference to disable the rest.
bool loadingFor(const OperationFlow& flow, const QString& key) {
    const OperationFlow::Loading* loading = flow.asLoading();
    return loading && loading->action == key;
}

OrderActionButtonSpec::Style styleOf(OrderAction action) {
    // Tested first, so a return is shown as dangerous whatever variant orderActionVariant gives
    // it.
    if (action == OrderAction::returnOrder) return OrderActionButtonSpec::Style::danger;
    return orderActionVariant(action) == NextActionVariant::primary ? OrderActionButtonSpec::Style::primary
                                                                      : OrderActionButtonSpec::Style::secondary;
}

// Returns a function and not a finished style, so the colours are read from the widget's scheme
// each time the style is asked for. The icon style falls into the default branch, but
// orderActionButtons builds that button by another way and never asks.
ButtonStyleFn buttonStyle(OrderActionButtonSpec::Style style) {
    switch (style) {
    case OrderActionButtonSpec::Style::primary:
        return AppButtonStyles::primaryStyle();
    case OrderActionButtonSpec::Style::danger:
        return [](const QWidget* w) {
            const QColor error = ctx::colorScheme(w).error;
            ButtonStyle s = AppButtonStyles::secondary(w, error, error);
            s.minHeight = 40;
            return s;
        };
    default:
        return [](const QWidget* w) {
            ButtonStyle s = AppButtonStyles::secondary(w);
            s.minHeight = 40;
            return s;
        };
    }
}

}  // namespace

QString orderActionLabel(bool arabic, OrderAction action, bool availabilityEditing, bool onSite) {
    switch (action) {
    case OrderAction::checkAvailability:
        // On-site comes before editing: an on-site order offers sub-order creation even while
        // availability is being edited. orderActionIcon tests in the same order, so label and icon
        // stay in step.
        if (onSite) return pick(arabic, u"Create sub orders", u"إنشاء الطلبات الفرعية");
        if (availabilityEditing) return pick(arabic, u"Confirm Order", u"تأكيد الطلب");
        return pick(arabic, u"Check Availability", u"التحقق من التوفر");
    case OrderAction::readyForPickup:
        return pick(arabic, u"Ready For Pickup", u"جاهز للاستلام");
    case OrderAction::assignDriver:
        return pick(arabic, u"Assign Driver", u"تعيين سائق");
    case OrderAction::complete:
        return pick(arabic, u"Complete Order", u"إكمال الطلب");
    case OrderAction::returnOrder:
        return pick(arabic, u"Return Order", u"إرجاع الطلب");
    }
    // Reached only for a value outside the listed enumerators; the label is then empty.
    return {};
}

QString orderActionIcon(OrderAction action, bool availabilityEditing, bool onSite) {
    switch (action) {
    case OrderAction::checkAvailability:
        if (onSite) return QStringLiteral("package-import");
        return availabilityEditing ? QStringLiteral("circle-check") : QStringLiteral("list-search");
    case OrderAction::readyForPickup:
        return QStringLiteral("checkbox");
    case OrderAction::assignDriver:
        return QStringLiteral("id-badge-2");
    case OrderAction::complete:
        return QStringLiteral("circle-check");
    case OrderAction::returnOrder:
        return QStringLiteral("truck-return");
    }
    return {};
}

// Lists the order's own actions first, then the extras for print and documents. The keys set here
// are what orderActionButtons and handleOrderAction compare against, so a changed key must be
// changed there too.
QList<OrderActionButtonSpec> orderActionButtonSpecs(bool arabic, const OrderEntity& order, bool availabilityEditing,
                                                    bool compact, const OperationFlow& flow, bool printing) {
    QList<OrderActionButtonSpec> looks;
    const QList<OrderAction> actions = orderActionsFor(order);
    const bool onSite = isOnSite(order);
    const bool busy = flow.isLoading();
    for (OrderAction action : actions) {
        const QString key = orderActionKey(action);
        const bool loading = loadingFor(flow, key);
        // The last two values are loading and enabled. With an idle flow each action is enabled.
        // While assigning a driver runs, that button is loading and still enabled, and the others
        // are neither.
        looks.append({key, orderActionLabel(arabic, action, availabilityEditing, onSite),
                      orderActionIcon(action, availabilityEditing, onSite), styleOf(action), loading, loading || !busy});
    }
    // A compact caller gets the order's actions alone; print, invoice and waybill are left out.
    if (compact) return looks;
    // Printing is tracked apart from the operation flow, so this button is held back by either
    // one: a running operation or a ticket already printing.
    if (order.wireStatus() == OrderStatus::processing)
        looks.append({QStringLiteral("print"), pick(arabic, u"Print Ticket", u"طباعة التذكرة"), QStringLiteral("printer"),
                      OrderActionButtonSpec::Style::icon, printing, !busy && !printing});
    // The document buttons are a fallback, offered only when the order has no action left and no
    // qrData.
    const bool plain = actions.isEmpty() && !order.qrData;
    const MainOrderDetails* main = order.mainDetails();
    const SubOrderDetails* sub = order.subDetails();
    if (plain && main && main->invoiceFileLink && !main->invoiceFileLink->isEmpty())
        looks.append({QStringLiteral("invoice"), pick(arabic, u"Invoice", u"الفاتورة"), QStringLiteral("receipt"),
                      OrderActionButtonSpec::Style::secondary, false, !busy});
    if (plain && sub && sub->waybillFileLink && !sub->waybillFileLink->isEmpty())
        looks.append({QStringLiteral("waybill"), pick(arabic, u"Waybill", u"بوليصة الشحن"), QStringLiteral("receipt"),
                      OrderActionButtonSpec::Style::secondary, false, !busy});
    return looks;
}

// Carries out a press by its key. A key not listed here does nothing; print and check_availability
// are among these, as orderActionButtons wires them directly. Actions that need the bloc are
// skipped without one, while the documents open regardless.
void handleOrderAction(QWidget* context, OrderPtr order, const QString& key, bool compact, const OrderActionDeps& deps) {
    if (!context || !order) return;
    OrdersBloc* bloc = deps.bloc.data();
    if (key == u"assign_driver") {
        if (bloc) AssignDriverFlow::open(context, deps.bloc, order, compact, deps.clock);
    } else if (key == u"complete") {
        if (bloc) OtpCompletionModal::open(context, deps.bloc, order, deps.clock);
    } else if (key == u"ready_for_pickup") {
        if (!bloc) return;
        // Main orders and sub-orders have separate events, so the id must go out with the right
        // one. The status sent along is the one held by the order shown.
        if (order->mainDetails()) bloc->add(SetOrderReadyForPickup{order->id, order->status});
        else bloc->add(SetSubOrderReadyForPickup{order->id, order->status});
    } else if (key == u"return_order") {
        if (bloc) bloc->add(ReturnOrder{order->id, order->status});
    } else if (key == u"invoice" || key == u"waybill") {
        const std::optional<QString> link = orderDocumentLink(*order);
        if (!link) return;
        // orderDocumentLink returns whichever link fits the order, so the key is checked against
        // the order's kind. "invoice" on a sub-order compares true with false and stops here,
        // where it would otherwise open the waybill.
        if ((key == u"invoice") != bool(order->mainDetails())) return;
        DocumentViewer::open(context, order, orderDocumentTitle(ctx::isAr(context), *order), *link, deps.viewer);
    }
}

// Builds the widgets without a parent, so the caller must adopt them, as OrderActionBar::rebuild
// does. A null order gives an empty list.
QList<QWidget*> orderActionButtons(QWidget* context, OrderPtr order, bool availabilityEditing, bool compact,
                                   const OperationFlow& flow, std::function<void()> onCheckAvailability,
                                   const OrderActionDeps& deps, bool printing, std::function<void()> onPrint) {
    QList<QWidget*> widgets;
    if (!order) return widgets;
    // The presses are stored in the buttons and may run after the context is gone. The QPointer
    // then turns null, and both kinds of press that use it stop.
    const QPointer<QWidget> host = context;
    for (const OrderActionButtonSpec& look :
         orderActionButtonSpecs(ctx::isAr(context), *order, availabilityEditing, compact, flow, printing)) {
        if (look.style == OrderActionButtonSpec::Style::icon) {
            AppToolbarIconButton::Options options;
            options.color = [](const QWidget* w) { return ctx::colorScheme(w).primary; };
            options.iconSize = 20;
            std::function<void()> press;
            // A print button that may not be pressed is given an empty function.
            if (look.enabled && onPrint) press = onPrint;
            auto* button = new AppToolbarIconButton(look.icon, look.label, press, options);
            button->setObjectName(QStringLiteral("orderAction_print"));
            widgets.append(button);
            continue;
        }
        std::function<void()> press;
        if (look.key == u"check_availability" && isOnSite(*order)) {
            press = [host, order, deps] {
                if (host && deps.bloc) [[maybe_unused]] auto shown = CreateSubOrdersModal::show(host, order, deps);
            };
        } else if (look.key == u"check_availability") {
            press = onCheckAvailability;
        } else {
            // The key is copied because look refers to an element of a temporary list that ends
            // with the loop, while the press lives on in the button.
            const QString key = look.key;
            press = [host, order, key, compact, deps] { handleOrderAction(host, order, key, compact, deps); };
        }
        AppActionButton::Options options;
        options.icon = look.icon;
        options.style = buttonStyle(look.style);
        options.isLoading = look.loading;
        // A missing availability callback leaves press empty, which disables the button here; the
        // next line then passes a function that does nothing in its place.
        options.enabled = look.enabled && bool(press);
        auto* button = new AppActionButton(look.label, press ? press : [] {}, options);
        button->setObjectName(QStringLiteral("orderAction_") + look.key);
        widgets.append(button);
    }
    return widgets;
}

OrderActionBar::OrderActionBar(OrderActionDeps deps, bool compact, QWidget* parent)
    : QWidget(parent), deps_(std::move(deps)), compact_(compact) {
    setObjectName(QStringLiteral("orderActionBar"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The bar's height depends on how many rows its buttons wrap into, so layouts have to ask
    // heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ThemeFollower::install(this, [this] { rebuild(); });
}

// Replaces all inputs and rebuilds. printing_ is left alone, so a ticket print in progress still
// shows after the order is refreshed.
void OrderActionBar::setOrder(OrderPtr order, bool availabilityEditing, const OperationFlow& flow,
                              std::function<void()> onCheckAvailability) {
    order_ = std::move(order);
    editing_ = availabilityEditing;
    flow_ = flow;
    onCheckAvailability_ = std::move(onCheckAvailability);
    rebuild();
}

void OrderActionBar::rebuild() {
    // Deletion is deferred because a rebuild can start inside a button's own press, through print;
    // deleting that button at once would destroy it while its click is being handled. The old
    // buttons are hidden right away so that they don't lie over the new ones until then.
    for (QWidget* button : buttons_) button->deleteLater();
    for (QWidget* button : buttons_) button->hide();
    buttons_.clear();
    ++buildCount_;
    const QPointer<OrderActionBar> self(this);
    buttons_ = orderActionButtons(this, order_, editing_, compact_, flow_, onCheckAvailability_, deps_, printing_,
                                  [self] {
                                      if (self) [[maybe_unused]] auto task = self->print();
                                  });
    for (QWidget* button : buttons_) {
        // setParent hides a widget, so show has to follow it.
        button->setParent(this);
        button->show();
    }
    updateGeometry();
    // The new buttons may leave the bar's size as it was, in which case no resize event comes to
    // place them; hence the direct call.
    arrange(width(), true);
}

QCoro::Task<> OrderActionBar::print() {
    if (printing_ || !order_ || !deps_.printTicket) co_return;
    // Set before the rebuild, which reads it to show the print button as loading and disabled.
    printing_ = true;
    rebuild();
    const QPointer<OrderActionBar> self(this);
    // Order and printer are copied into the coroutine, since setOrder may replace order_ during
    // the wait and the bar itself may be destroyed.
    const OrderPtr order = order_;
    const OrderTicketPrinter printer = deps_.printTicket;
    co_await printer(this, order);
    if (!self) co_return;
    printing_ = false;
    rebuild();
}

// Wraps the buttons into rows and returns the total height, moving them only if apply is set. With
// width 300 and buttons of 120, 100 and 90, the first two use 230 and the third would need 340, so
// it starts a second row. The rows begin at x = 70 and x = 210. With buttons 40 high the result is
// 40 + 8 + 40 = 88.
int OrderActionBar::arrange(int width, bool apply) const {
    constexpr int gap = 10;
    constexpr int runGap = 8;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Rows from the end: each row's buttons keep their order, the row hugs the end edge.
    QList<QList<QWidget*>> rows;
    QList<int> rowWidths;
    int used = 0;
    for (QWidget* button : buttons_) {
        const int w = button->sizeHint().width();
        // The used > 0 test lets a row's first button in whatever its width, so a button wider
        // than the bar gets a row to itself. Its x is then held at 0 and its width cut to the
        // bar's.
        if (rows.isEmpty() || (used > 0 && used + gap + w > width)) {
            rows.append(QList<QWidget*>());
            rowWidths.append(0);
            used = 0;
        }
        used += (used > 0 ? gap : 0) + w;
        rows.last().append(button);
        rowWidths.last() = used;
    }
    int y = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        int rowHeight = 0;
        for (QWidget* button : rows[r]) rowHeight = std::max(rowHeight, button->sizeHint().height());
        int x = std::max(0, width - rowWidths[r]);
        for (QWidget* button : rows[r]) {
            const QSize hint = button->sizeHint();
            // Lower buttons are centred in their row: a button 40 high in a row of 48 starts 4
            // pixels down.
            const int top = y + (rowHeight - hint.height()) / 2;
            if (apply) {
                // Mirrors the position for right-to-left. In a bar of 300, a button 120 wide at x
                // = 70 goes to 300 - 70 - 120 = 110, which puts the row against the left edge.
                const int left = rtl ? width - x - hint.width() : x;
                button->setGeometry(left, top, std::min(hint.width(), width), hint.height());
            }
            x += hint.width() + gap;
        }
        y += rowHeight + (r + 1 < rows.size() ? runGap : 0);
    }
    return y;
}

// Only measures: a layout may ask about widths the bar never gets, so nothing may be moved here.
int OrderActionBar::heightForWidth(int width) const { return arrange(width, false); }

// The width for all buttons in a single row. The 10 must equal the gap in arrange; were it
// smaller, the bar would wrap at its own preferred width. Without buttons the result is 0 by 0.
QSize OrderActionBar::sizeHint() const {
    int w = 0;
    for (QWidget* button : buttons_) w += button->sizeHint().width() + (w > 0 ? 10 : 0);
    return {w, arrange(std::max(w, 1), false)};
}

// As narrow as the widest button, with the height that this width leads to. Buttons of 120, 100
// and 90, each 40 high, then stand one per row: 120 wide and 3 * 40 + 2 * 8 = 136 high.
QSize OrderActionBar::minimumSizeHint() const {
    int w = 0;
    for (QWidget* button : buttons_) w = std::max(w, button->sizeHint().width());
    return {w, arrange(std::max(w, 1), false)};
}

void OrderActionBar::resizeEvent(QResizeEvent*) { arrange(width(), true); }

void OrderActionBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A change of direction mirrors the rows without changing the bar's size, so no resize event
    // would place the buttons anew.
    if (event->type() == QEvent::LayoutDirectionChange) arrange(width(), true);
}
