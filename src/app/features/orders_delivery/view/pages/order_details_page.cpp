/*
 * Shows the details of one order or sub-order, taken from the bloc's selection with the route
 * argument as a fallback. State changes arrive in onState(), which follows two things apart: the
 * answer to a customer notification and the selection itself. rebuild() then picks one of four
 * bodies (empty, spinner, finished, active) and adds an action bar under the active one. When the
 * bloc's selection has been reset, the view sends its own argument again, so the page recovers
 * without being reopened. The page class wraps the view for the route.
 */
#include "features/orders_delivery/view/pages/order_details_page.h"

#include <QPainter>
#include <QVBoxLayout>

#include "core/state/scope.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/detail/detail_layout.h"
#include "features/orders_delivery/view/widgets/detail/order_with_action_details.h"
#include "features/orders_delivery/view/widgets/detail/order_without_action_details.h"
#include "features/orders_delivery/view/widgets/shared/delivery_text.h"
#include "features/orders_delivery/view/widgets/shared/delivery_ticker.h"
#include "ui_kit/layout/horizontal_spacing.h"
#include "ui_kit/widgets/app_bar/compact_app_bar.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_gradient_background.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

namespace {

// Gives no value when nothing is selected; a selection that is not an Order is read as a SubOrder.
std::optional<QString> statusOf(const std::optional<ChangedOrder>& item) {
    if (!item) return std::nullopt;
    if (const auto* o = std::get_if<Order>(&*item)) return o->statusKey();
    return std::get<SubOrder>(*item).statusKey();
}

// The page background behind everything.
class PageFrame : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), ctx::pageBackground(this)); }
};

}  // namespace

OrderDetailsView::OrderDetailsView(std::optional<OrderDetailsPageArgs> args, DeliveryDetailServices services,
                                   QWidget* parent)
    : QWidget(parent), args_(std::move(args)), services_(std::move(services)), bloc_(services_.bloc) {
    setObjectName(QStringLiteral("orderDetailsView"));
    // The ticker is made first because the active details view takes it by reference. It needs a
    // clock in the services.
    ticker_ = new DeliveryTicker(*services_.clock, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    title_ = new KitText(QString(), TextRole::titleMedium);
    title_->setObjectName(QStringLiteral("orderDetailsTitle"));
    column->addWidget(detailTitleBar(title_, services_.back));
    auto* inner = new QWidget;
    inner->setAutoFillBackground(false);
    content_ = new QVBoxLayout(inner);
    content_->setSpacing(0);
    column->addWidget(new AppGradientBackground(inner), 1);
    if (bloc_) {
        const OrdersDeliveryState& state = bloc_->state();
        // These values are the baseline onState() compares with, so they are recorded before the
        // signal is connected.
        lastSelected_ = state.selectedOrder;
        lastSelectedStatus_ = statusOf(state.selectedOrder);
        lastOrderSelect_ = state.orderSelect;
        lastAction_ = state.action;
        connect(bloc_, &BlocBase::stateChanged, this, [this] { onState(); });
        // Called after connecting, so the state change that answers the new selection is not
        // missed.
        reselectAfterReset(state);
    }
    // The constructor does not call rebuild() itself; the first content comes through this
    // callback or a state change.
    ThemeFollower::install(this, [this] { retranslate(); });
}

OrderDetailsView::~OrderDetailsView() = default;

// Order and sub-order are resolved independently, the selection winning over the argument for its
// own kind. If the argument holds an order and sub-order 7 is selected, both are set. The
// sub-order then decides whether the item is finished.
OrderDetailsView::Shown OrderDetailsView::shown(const OrdersDeliveryState& state) const {
    Shown s;
    const auto* selectedOrder = state.selectedOrder ? std::get_if<Order>(&*state.selectedOrder) : nullptr;
    const auto* selectedSub = state.selectedOrder ? std::get_if<SubOrder>(&*state.selectedOrder) : nullptr;
    if (selectedOrder) s.order = *selectedOrder;
    else if (args_) s.order = args_->order;
    if (selectedSub) s.subOrder = *selectedSub;
    else if (args_) s.subOrder = args_->subOrder;
    if (s.subOrder) s.finished = s.subOrder->hasNoAction();
    else if (s.order) s.finished = s.order->hasNoAction();
    return s;
}

void OrderDetailsView::onState() {
    if (!bloc_) return;
    const OrdersDeliveryState& state = bloc_->state();
    if (!(state.action == lastAction_)) {
        lastAction_ = state.action;
        // A set-on-the-way answered marks the customer notified only for the order it was sent for.
        if (const auto* loaded = state.action.asLoaded(); loaded && loaded->triggerOnDashboard) {
            const Shown now = shown(state);
            // The flag in the key tells the two kinds apart, so order 7 and sub-order 7 never
            // match although their ids are equal.
            const std::optional<ItemKey> key =
                now.subOrder ? std::optional<ItemKey>(ItemKey{true, now.subOrder->id})
                             : (now.order ? std::optional<ItemKey>(ItemKey{false, now.order->id}) : std::nullopt);
            // The user may have moved to another item before the answer came; the mark is then not
            // set, because the key shown differs from the one stored.
            if (notifySentFor_ && key == notifySentFor_ && !notified_) {
                notified_ = true;
                rebuild();
            }
            // Cleared whether or not it matched, so a later answer cannot be taken for this
            // request.
            notifySentFor_.reset();
        }
    }
    const std::optional<QString> status = statusOf(state.selectedOrder);
    // The status is compared next to the selection itself, so a moved status leads to a rebuild
    // even if the two selections compare equal.
    if (state.selectedOrder == lastSelected_ && status == lastSelectedStatus_ && state.orderSelect == lastOrderSelect_)
        return;
    lastSelected_ = state.selectedOrder;
    lastSelectedStatus_ = status;
    lastOrderSelect_ = state.orderSelect;
    // Runs after the baseline is stored, so a change caused by the new selection is compared with
    // current values.
    reselectAfterReset(state);
    rebuild();
}

// Acts when the selection is back in its initial state. Callers must have checked bloc_, since it
// is used here without a test.
void OrderDetailsView::reselectAfterReset(const OrdersDeliveryState& state) {
    if (!state.orderSelect.isInitial()) {
        reselecting_ = false;
        return;
    }
    // One request per reset: the flag stays up until the selection leaves its initial state.
    // Without an order or sub-order in the argument there is nothing to select again.
    if (reselecting_ || !args_ || (!args_->order && !args_->subOrder)) return;
    const ChangedOrder argument = args_->subOrder ? ChangedOrder(*args_->subOrder) : ChangedOrder(*args_->order);
    reselecting_ = true;
    // The listed copy is preferred because the argument keeps the status it had when the page was
    // opened.
    bloc_->add(DeliverySelectOrder{listedCopyOf(state, argument).value_or(argument)});
}

void OrderDetailsView::notifyCustomer() {
    if (!bloc_) return;
    const Shown now = shown(bloc_->state());
    // Notifying applies to a whole order; with a sub-order shown the call does nothing.
    if (!now.order || now.subOrder) return;
    // The key is stored before the event is sent, so that onState() can match the answer to this
    // order.
    notifySentFor_ = ItemKey{false, now.order->id};
    bloc_->add(DeliverySetOnTheWay{now.order->id, now.order->localizedStatus.key()});
}

QString OrderDetailsView::title() const { return title_->text(); }

void OrderDetailsView::retranslate() { rebuild(); }

void OrderDetailsView::rebuild() {
    ++rebuilds_;
    const bool ar = arabicTexts(this);
    auto t = [ar](const char16_t* en, const char16_t* arText) { return QString::fromUtf16(ar ? arText : en); };
    // A copy and not a reference, so the whole rebuild works from one state.
    const OrdersDeliveryState state = bloc_ ? bloc_->state() : OrdersDeliveryState();
    const Shown now = shown(state);
    // The order takes precedence in the title: reference A17 gives "Order #A17", and sub-order 7
    // without an order gives "Sub-Order #7".
    title_->setText(now.order ? t(u"Order", u"طلب") + QStringLiteral(" ") + bidi::ltr(u'#' + now.order->referenceNumber)
                              : t(u"Sub-Order", u"طلب فرعي") + QStringLiteral(" ") +
                                    bidi::ltr(u'#' + (now.subOrder ? QString::number(now.subOrder->id) : QString())));
    const QMargins side = HorizontalPadding(this).getHorizontalPadding(15).toMargins();
    content_->setContentsMargins(side);

    const bool loaded = state.orderSelect.asLoaded() != nullptr;
    // The active view needs a loaded selection, something to show and an unfinished item. The key
    // is empty otherwise, so it is compared only when there is an active view to keep.
    const bool showActive = loaded && (now.order || now.subOrder) && !now.finished;
    const QString key = showActive ? OrderWithActionDetails::keyOf(now.order, now.subOrder) : QString();
    // The open view stays (and its banner loop runs on) while its key holds.
    if (active_ && showActive && key == activeKey_) {
        active_->update(!notified_, now.order, now.subOrder);
    } else {
        if (body_) {
            // Deletion is deferred because the rebuild may have been started from a button inside
            // this body. The spinner, active and finished pointers lead into the same body and are
            // cleared with it.
            body_->hide();
            body_->deleteLater();
        }
        body_ = nullptr;
        spinner_ = nullptr;
        active_ = nullptr;
        finished_ = nullptr;
        activeKey_.clear();
        // The order of the tests matters: a finished item whose selection is still loading gets
        // the spinner, and the later branches may rely on an order or a sub-order being present.
        if (!now.order && !now.subOrder) {
            // Nothing to show and nothing on its way: an empty body, not a spinner.
            body_ = new QWidget;
            body_->setObjectName(QStringLiteral("orderDetailsEmpty"));
        } else if (!loaded) {
            auto* box = new QWidget;
            auto* center = new QVBoxLayout(box);
            spinner_ = new AppSpinner(32, 3, std::nullopt, box);
            spinner_->setObjectName(QStringLiteral("orderDetailsSpinner"));
            center->addWidget(spinner_, 0, Qt::AlignCenter);
            body_ = box;
        } else if (now.finished) {
            // With both set the sub-order is shown, in line with shown(), which takes the finished
            // flag from it.
            finished_ = new OrderWithoutActionDetails(now.subOrder ? std::variant<Order, SubOrder>(*now.subOrder)
                                                                   : std::variant<Order, SubOrder>(*now.order));
            body_ = finished_;
        } else {
            active_ = new OrderWithActionDetails(!notified_, now.order, now.subOrder, services_, *ticker_,
                                                 [this] { notifyCustomer(); });
            // Remembered so that the next rebuild can tell whether the same view may be updated in
            // place.
            activeKey_ = key;
            body_ = active_;
        }
        content_->addWidget(body_, 1);
    }

    // The bar is replaced on each rebuild, even when the active view is kept, so it picks up the
    // current status and notified mark.
    if (bar_) {
        bar_->hide();
        bar_->deleteLater();
        bar_ = nullptr;
    }
    if (showActive) {
        bar_ = new OrderDeliveryActionBar(now.order, now.subOrder, !notified_, services_);
        static_cast<QVBoxLayout*>(layout())->addWidget(bar_);
    }
}

OrderDetailsPage::OrderDetailsPage(std::optional<OrderDetailsPageArgs> args, DeliveryDetailServices services,
                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("orderDetailsPage"));
    setAutoFillBackground(false);
    // Provided before services is moved into the view further down, and before the widgets that
    // may look it up exist.
    if (services.bloc) Scope::provide<OrdersDeliveryBloc>(this, services.bloc);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* frame = new PageFrame;
    auto* frameColumn = new QVBoxLayout(frame);
    frameColumn->setContentsMargins(0, 0, 0, 0);
    view_ = new OrderDetailsView(std::move(args), std::move(services));
    frameColumn->addWidget(view_);
    column->addWidget(frame);
}

}  // namespace delivery
