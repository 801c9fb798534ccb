/*
 * Shows one on-site order with its sub-orders and keeps it in step with the delivery bloc. User
 * actions go to the bloc as events; the answer returns through onState(), which resolves the order
 * afresh from the lists, compares it with what is shown and, on a difference, redraws and then
 * reacts. Drawing replaces the whole scroll body and the bottom bar instead of patching widgets,
 * so what must survive it is kept in members or carried over by hand. The page class at the end
 * wraps the view for the route and paints the background.
 */
#include "features/orders_delivery/view/pages/on_site_order_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/state/scope.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/detail/customer_contact_card.h"
#include "features/orders_delivery/view/widgets/detail/delivery_dates.h"
#include "features/orders_delivery/view/widgets/detail/detail_fields.h"
#include "features/orders_delivery/view/widgets/detail/detail_layout.h"
#include "features/orders_delivery/view/widgets/detail/on_site_group.h"
#include "features/orders_delivery/view/widgets/detail/sub_order_action_card.h"
#include "features/orders_delivery/view/widgets/detail/sub_order_progress.h"
#include "features/orders_delivery/view/widgets/overlays/order_complete_modal.h"
#include "features/orders_delivery/view/widgets/shared/delivery_buttons.h"
#include "features/orders_delivery/view/widgets/shared/delivery_text.h"
#include "features/orders_delivery/view/widgets/shared/order_status_chip.h"
#include "ui_kit/layout/horizontal_spacing.h"
#include "ui_kit/widgets/app_bar/compact_app_bar.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_pull_to_refresh.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace delivery {

namespace {

// Handed to setColor as a function, so the muted tone is taken from the text widget's own colour
// scheme.
QColor mutedOf(const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; }

}  // namespace

// The bloc is read from the moved-in services_ member, not from the parameter, which is empty of
// its contents by then. This relies on services_ being declared before bloc_ in the class.
OnSiteOrderView::OnSiteOrderView(Order order, DeliveryDetailServices services, QWidget* parent)
    : QWidget(parent), argument_(std::move(order)), services_(std::move(services)), bloc_(services_.bloc) {
    setObjectName(QStringLiteral("onSiteOrderView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    title_ = new KitText(QString(), TextRole::titleMedium);
    title_->setObjectName(QStringLiteral("onSiteTitle"));
    column->addWidget(detailTitleBar(title_, services_.back));
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("onSiteScroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    new AppPullToRefresh(scroll_, [this] { refresh(); }, this);
    column->addWidget(scroll_, 1);
    // With no bloc a default state stands in, so the view can still show the order it was given.
    const OrdersDeliveryState state = bloc_ ? bloc_->state() : OrdersDeliveryState();
    // The shown order and the last action are recorded before the signal is connected, so the
    // first change is compared with real values and not with empty ones.
    shown_ = resolve(state, argument_);
    lastAction_ = state.action;
    if (bloc_) connect(bloc_, &BlocBase::stateChanged, this, [this] { onState(); });
    // The constructor does not call redraw() itself; the title and body stay empty until this
    // callback or a state change draws them.
    ThemeFollower::install(this, [this] { redraw(); });
}

// Prefers the listed copy of the order, which carries newer statuses than the route argument, and
// falls back to the argument when the lists do not have it. Sub-orders come from the state in both
// cases, matched by reference number. The signature is computed last, from both parts.
OnSiteOrderView::Shown OnSiteOrderView::resolve(const OrdersDeliveryState& state, const Order& argument) {
    Shown shown{listedMainOrder(state, argument.referenceNumber, false).value_or(argument),
                subOrdersFor(state, argument.referenceNumber), QString()};
    shown.signature = onSiteSignature(shown.main, shown.subOrders);
    return shown;
}

QString OnSiteOrderView::title() const { return title_->text(); }

// Filters state changes. A change elsewhere in the state, such as in the wallet, leaves the
// signature and the action equal and ends here without drawing.
void OnSiteOrderView::onState() {
    if (!bloc_) return;
    const OrdersDeliveryState& state = bloc_->state();
    Shown next = resolve(state, argument_);
    const bool actionChanged = !(state.action == lastAction_);
    if (!actionChanged && next.signature == shown_.signature) return;
    // The new values are stored before redraw() and react(), since both work from shown_ and not
    // from the state's lists.
    lastAction_ = state.action;
    shown_ = std::move(next);
    redraw();
    react(state);
}

void OnSiteOrderView::react(const OrdersDeliveryState& state) {
    // Success and failure both release the waiting sub-order, so a failed completion leaves its
    // card usable again.
    if (pending_ && (state.action.asLoaded() || state.action.asFailure())) {
        pending_.reset();
        redraw();
    }
    // Leaving while an action is loading does not use up the automatic opening: the flag is still
    // unset, and the change that ends the loading comes through here again.
    if (!allComplete(shown_.subOrders) || shown_.main.hasNoAction() || autoOpened_ || state.action.isLoading()) return;
    // Set before the call is queued, so another state change arriving in between cannot queue a
    // second dialog.
    autoOpened_ = true;
    QPointer<OnSiteOrderView> self(this);
    // Queued so that the dialog opens after the current state change has been handled. If the view
    // is hidden by then nothing opens, and since the flag stays set the button remains the way to
    // complete.
    QMetaObject::invokeMethod(
        this, [self] { if (self && self->isVisible()) self->openCompletion(); }, Qt::QueuedConnection);
}

// Only sends the request; the lists come back through onState(), and if no status has changed
// nothing is drawn again.
void OnSiteOrderView::refresh() {
    if (bloc_) bloc_->add(DeliveryListActiveOrders{});
}

// The selection is sent before the scan page opens, because the scan route itself is not told
// which sub-order is meant.
void OnSiteOrderView::pickUp(const SubOrder& subOrder) {
    if (!bloc_) return;
    bloc_->add(DeliverySelectOrder{subOrder});
    if (services_.openSubOrderScan) services_.openSubOrderScan();
}

void OnSiteOrderView::completeSubOrder(const SubOrder& subOrder) {
    // A repeat while the completion runs is dropped by the state holder.
    if (!bloc_) return;
    // Set before the event is sent, so the redraw caused by the loading state already knows the
    // card. For sub-order 7, pending_ becomes 7, card 7 alone is drawn busy while the action
    // loads, and react() clears it when the action ends.
    pending_ = subOrder.id;
    completeSubOrderWithoutPhoto(*bloc_, subOrder);
}

void OnSiteOrderView::openCompletion() {
    if (!bloc_) return;
    // Opening by the button also uses up the automatic opening, so closing the dialog does not
    // bring it back by itself.
    autoOpened_ = true;
    // The clock is dereferenced without a test, so the services must carry one even though the
    // bloc may be absent.
    OrderCompleteModal::show(this, *bloc_, shown_.main, *services_.clock, false, false);
}

// Builds everything anew from shown_ and the current action. It must not be called before shown_
// is resolved.
void OnSiteOrderView::redraw() {
    ++redraws_;
    const bool ar = arabicTexts(this);
    auto t = [ar](const char16_t* en, const char16_t* arText) { return QString::fromUtf16(ar ? arText : en); };
    const Order& main = shown_.main;
    const QList<SubOrder>& subs = shown_.subOrders;
    const bool past = main.hasNoAction();
    const bool loading = bloc_ && bloc_->state().action.isLoading();
    // The number is marked left-to-right so that the # stays in front of it inside Arabic text.
    title_->setText(t(u"Order", u"طلب") + QStringLiteral(" ") + bidi::ltr(u'#' + main.referenceNumber));

    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(HorizontalPadding(this).getHorizontalPadding(15).toMargins());
    column->setSpacing(14);
    if (past) {
        auto* hint = new KitText(t(u"Review the information and actions taken on this order.",
                                   u"عرض تفاصيل الطلب والإجراءات التي تم اتخاذها."),
                                 TextRole::bodyMedium);
        hint->setObjectName(QStringLiteral("onSitePastHint"));
        hint->setMaxLines(0);
        hint->setColor(mutedOf);
        column->addWidget(hint);
    }
    // An order may come without a customer; the card is then built with an empty name and phone
    // number.
    const Customer* customer = main.customer.get();
    column->addWidget(new CustomerContactCard(customer ? customer->name : QString(), customer ? customer->phoneNumber : QString(),
                                              !past, main.isOnSiteDelivery(), services_.links));
    const QString method = DeliveryShippingMethodLabel::localized(ShippingMethod::fromWire(main.shippingMethod), ar).trimmed();
    column->addWidget(fieldPair(
        new DeliveryDetailField(t(u"Status", u"الحالة"), startAligned(new OrderStatusChip(main.localizedStatus.key(),
                                                                                     statusTextIn(main.localizedStatus, ar), false))),
        new DeliveryDetailField(t(u"Order Type", u"نوع الطلب"), startAligned(new AppStatusChip(method, ctx::colorScheme(this).primary)))));
    // A missing language key gives an undefined JSON value, which is not a string, so it ends in
    // the same placeholder as an empty text.
    const QJsonValue payment = main.localizedPaymentMethod.value(ar ? QLatin1String("ar") : QLatin1String("en"));
    column->addWidget(fieldPair(
        DeliveryDetailField::amount(t(u"Total Amount", u"الإجمالي"), bidi::ltr(main.totalPrice.text())),
        DeliveryDetailField::text(t(u"Payment Method", u"طريقة الدفع"),
                                  payment.isString() && !payment.toString().isEmpty() ? payment.toString() : missing_value::text())));
    if (past) {
        // A held order is labelled as a reported issue with its issue date; a finished order in
        // any other status is labelled as a delivery with its proof. Without a latest status the
        // reason is the placeholder and the date is passed on as absent.
        const bool held = main.wireStatus() == OrderStatus::holded;
        const Details* latest = main.latestStatus.get();
        const QString reason = latest && !latest->reason.isEmpty() ? latest->reason : missing_value::text();
        const QString when = deliveryDateText(latest ? latest->updatedAt : std::nullopt, ar);
        auto* outcome = fieldPair(
            DeliveryDetailField::text(held ? t(u"Reported Issue", u"الشكوى المُقدمة") : t(u"Delivery Proof", u"توثيق التوصيل"), reason),
            DeliveryDetailField::text(held ? t(u"Issued On", u"تاريخ البلاغ") : t(u"Delivered on", u"التسليم في"), when));
        outcome->setObjectName(QStringLiteral("onSiteOutcome"));
        column->addWidget(outcome);
    }
    const int done = completeCount(subs);
    // Three cases: sub-orders present show their progress, an open order without them shows the
    // waiting row, and a finished order without them shows no section at all.
    if (!subs.isEmpty()) {
        column->addWidget(titledDivider(t(u"Sub Orders", u"الطلبات الفرعية"), QStringLiteral("onSiteSubOrdersTitle")));
        column->addWidget(new SubOrderProgress(done, int(subs.size()), false));
    } else if (!past) {
        column->addWidget(titledDivider(t(u"Sub Orders", u"الطلبات الفرعية"), QStringLiteral("onSiteSubOrdersTitle")));
        auto* waiting = new QWidget;
        waiting->setObjectName(QStringLiteral("onSiteWaiting"));
        auto* row = new QHBoxLayout(waiting);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(new AppSpinner(16, 2));
        auto* text = new KitText(t(u"Waiting for the pickup location to prepare the order", u"جارٍ تجهيز الطلب في موقع الاستلام"),
                                 TextRole::bodyMedium);
        text->setMaxLines(0);
        text->setColor(mutedOf);
        row->addWidget(text, 1);
        column->addWidget(waiting);
    }
    for (const SubOrder& sub : subs) {
        // An empty pending_ equals no id, so without a running completion no card is busy.
        const bool busy = pending_ == sub.id && loading;
        // The callbacks hold a copy of the sub-order, because the list it comes from is replaced
        // at the next change.
        column->addWidget(new SubOrderActionCard(sub, [this, sub] { pickUp(sub); }, [this, sub] { completeSubOrder(sub); }, busy));
    }
    column->addStretch(1);
    // Read before setWidget(), which deletes the old body. On the first drawing there is no body
    // and the position is 0.
    const int scrolled = scroll_->widget() ? scroll_->verticalScrollBar()->value() : 0;
    scroll_->setWidget(body);
    if (scrolled > 0) {
        QPointer<QScrollArea> area(scroll_);
        // The position is put back from the event loop, after the new body has had a chance to be
        // laid out. The scroll bar clamps the value, so a shorter body simply ends at its bottom.
        QMetaObject::invokeMethod(
            scroll_, [area, scrolled] { if (area) area->verticalScrollBar()->setValue(scrolled); }, Qt::QueuedConnection);
    }

    if (bottom_) {
        // Hidden at once so that the old and new bars do not show together, but deleted later
        // because a click on its button may still be running. The complete button is a child of
        // the bar, so its pointer is cleared too.
        bottom_->hide();
        bottom_->deleteLater();
        bottom_ = nullptr;
        complete_ = nullptr;
    }
    if (!past) {
        bottom_ = new QWidget;
        bottom_->setObjectName(QStringLiteral("onSiteBottomBar"));
        auto* row = new QVBoxLayout(bottom_);
        row->setContentsMargins(HorizontalPadding(this).getHorizontalPadding(12).toMargins());
        // With 2 of 5 sub-orders complete the button is disabled and reads "Complete Order · 2/5";
        // once allComplete() holds it is enabled and the count is dropped.
        const bool all = allComplete(subs);
        AppActionButton::Options options = styledButton();
        options.enabled = all;
        const QString label = all ? t(u"Complete Order", u"إكمال الطلب")
                                  : t(u"Complete Order", u"إكمال الطلب") + QStringLiteral(" · ") +
                                        bidi::ltr(QString::number(done) + u'/' + QString::number(subs.size()));
        complete_ = new AppActionButton(label, [this] { openCompletion(); }, options);
        complete_->setObjectName(QStringLiteral("onSiteComplete"));
        row->addWidget(complete_);
        // The cast holds because the constructor gives this widget a QVBoxLayout. Adding at the
        // end places the bar under the scroll area.
        static_cast<QVBoxLayout*>(layout())->addWidget(bottom_);
    }
}

OnSiteOrderPage::OnSiteOrderPage(std::optional<OnSiteOrderDetailsArgs> args, DeliveryDetailServices services,
                                 QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("onSiteOrderPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (!args) return;  // an empty page
    // The bloc is provided before the view is built, so widgets below can find it, and before
    // services is moved from on the next line.
    if (services.bloc) Scope::provide<OrdersDeliveryBloc>(this, services.bloc);
    view_ = new OnSiteOrderView(std::move(args->order), std::move(services));
    column->addWidget(view_);
}

// The scroll viewport and the body do not fill their own background, so this colour shows through
// them.
void OnSiteOrderPage::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), ctx::pageBackground(this)); }

}  // namespace delivery
