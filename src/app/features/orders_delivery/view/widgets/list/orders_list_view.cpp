/*
 * Shows the delivery orders as a scrolling list of painted cards, with a shimmer while they load
 * and a feedback panel when there are none or loading failed. State enters through render(), which
 * fills the model and picks one page of a stacked layout; the delegate paints the cards, so no
 * card has a widget of its own. Mouse releases are hit-tested against the same card geometry and
 * become bloc events or page-opening callbacks. A ticker stays attached only while a count-down
 * pill could be on show, and each beat repaints just the visible pills.
 */
#include "features/orders_delivery/view/widgets/list/orders_list_view.h"

#include <QHash>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/list/delivery_card_delegate.h"
#include "features/orders_delivery/view/widgets/list/delivery_list_model.h"
#include "features/orders_delivery/view/widgets/list/order_card_painter.h"
#include "features/orders_delivery/view/widgets/shared/delivery_animation.h"
#include "features/orders_delivery/view/widgets/shared/delivery_ticker.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

OrdersListView::OrdersListView(OrdersDeliveryBloc& bloc, Options options, QWidget* parent)
    : QWidget(parent), bloc_(&bloc), options_(std::move(options)) {
    setObjectName(QStringLiteral("ordersListView"));
    // The options were moved into options_ by the initialiser list, so the body reads options_ and
    // not the emptied parameter.
    Clock& clock = Clock::required(options_.clock, "OrdersListView");
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);

    model_ = new DeliveryListModel(this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("deliveryList"));
    list_->setModel(model_);
    delegate_ = new DeliveryCardDelegate(*model_, options_.desktop, clock, list_);
    list_->setItemDelegate(delegate_);
    list_->setResizeMode(QListView::Adjust);
    // Card heights depend on their content, so one row's height can't stand for the others.
    list_->setUniformItemSizes(false);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFrameShape(QFrame::NoFrame);
    // The view's own selection is off: the selected card comes from the bloc's state through the
    // model, and taps come through the event filter.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->viewport()->setAutoFillBackground(false);
    list_->viewport()->setCursor(Qt::PointingHandCursor);
    list_->viewport()->installEventFilter(this);
    list_->installEventFilter(this);
    // New or changed rows can add or remove the last pill, so both signals decide anew whether to
    // tick.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { updateTicking(); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { updateTicking(); });
    stack_->addWidget(list_);

    auto* column = new QWidget(this);
    auto* blocks = new QVBoxLayout(column);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(DeliveryCardDelegate::kGap);
    // Three placeholder cards, 128 high and spaced like the real ones, fill 384 pixels plus two
    // gaps; the stretch below keeps them at the top.
    for (int i = 0; i < 3; ++i) {
        SkeletonBox* card = AppSkeleton::box(12, std::nullopt, 128);
        card->setFixedHeight(128);
        blocks->addWidget(card);
    }
    blocks->addStretch(1);
    shimmer_ = AppSkeleton::wrap(column);
    shimmer_->setObjectName(QStringLiteral("deliveryListShimmer"));
    stack_->addWidget(shimmer_);
    stack_->setCurrentWidget(shimmer_);

    ticker_ = new DeliveryTicker(clock, this);
    connect(ticker_, &DeliveryTicker::ticked, this, [this] { tick(); });
    ThemeFollower::install(this, [this] { retranslate(); });
    // Comes last because every path through render() ends in updateTicking(), which uses the
    // ticker made above.
    render(bloc.state());
}

OrdersListView::~OrdersListView() = default;

card_paint::CardPaintCache& OrdersListView::paintCache() const { return delegate_->paintCache(); }

// Drops what was measured and painted in the old look before asking for a new layout, since the
// layout would otherwise reuse old sizes. A feedback panel is rebuilt only if its message or
// animation changes, as after a language switch.
void OrdersListView::retranslate() {
    delegate_->paintCache().forget();  // what the cards kept was made in the old look
    delegate_->forget();
    list_->doItemsLayout();
    if (shown_ == Shown::empty || shown_ == Shown::error) showFeedback(shown_ == Shown::error);
}

// Records the page before updateTicking() runs, because that reads shown_. With no feedback widget
// yet, the stack keeps its current page, so showFeedback() makes the widget first.
void OrdersListView::showPart(Shown what) {
    shown_ = what;
    switch (what) {
    case Shown::shimmer: stack_->setCurrentWidget(shimmer_); break;
    case Shown::list: stack_->setCurrentWidget(list_); break;
    case Shown::empty:
    case Shown::error:
        if (feedback_) stack_->setCurrentWidget(feedback_);
        break;
    }
    updateTicking();
}

void OrdersListView::render(const OrdersDeliveryState& state) {
    // Set ahead of the branches below, so a new selection reaches the model even when the rows are
    // loading or failed.
    if (options_.desktop) model_->setSelection(DeliverySelection::of(state.selectedOrder));
    const OrdersListState& list = state.activeOrders;
    if (const OrdersListState::Loaded* loaded = list.asLoaded()) {
        searching_ = state.activeSearch;
        rows_ = loaded->list;
        showRows(loaded->list, state);
        return;
    }
    if (const OrdersListState::Error* error = list.asError()) {
        // A failed reload keeps what was shown; a first load's failure says so.
        if (!rows_ && (!state.ordersWithAction.isEmpty() || !state.ordersWithoutAction.isEmpty()))
            rows_ = OrdersDeliveryBloc::visibleOrders(state);
        // Loading clears rows_, so after loaded, loading, error the rows come back from the two
        // order lists the state still carries. The error panel appears only when both are empty
        // and no rows are held. Held rows that are an empty list count as shown and give the empty
        // panel.
        if (rows_) {
            showRows(*rows_, state);
            return;
        }
        failure_ = error->failure;
        showFeedback(true);
        return;
    }
    // Neither loaded nor failed: the rows are dropped and the shimmer takes over.
    rows_.reset();
    showPart(Shown::shimmer);
}

void OrdersListView::showRows(const QList<BaseOrder>& rows, const OrdersDeliveryState& state) {
    if (rows.isEmpty()) {
        model_->setEntries({});
        showFeedback(false);
        return;
    }
    // The entries go in before the page is switched, so the pill check made by showPart() sees the
    // new rows.
    model_->setEntries(DeliveryListModel::entriesOf(rows, state.ordersWithAction, state.ordersWithoutAction));
    showPart(Shown::list);
}

// Builds the panel for a failure, a search without results or an empty list, in the widget's
// current language. It relies on failure_ and searching_ having been set by render(), and
// retranslate() calls it again with those same values.
void OrdersListView::showFeedback(bool error) {
    QString message;
    QString animation;
    AppFeedbackState::Options options;
    // A tenth of the device height but at least 40: a height of 800 gives 80, while 300 gives 30
    // and is raised to 40.
    options.animationHeight = std::max(40.0, ctx::deviceSizeHeight(this) * 0.1);
    if (error) {
        message = failure_ ? failure_->message(ctx::isAr(this)) : QString();
        animation = QStringLiteral(":/widgets/animations/error.json");
        options.isError = true;
        options.onRetry = options_.onRetry;
    } else if (searching_) {
        message = ctx::tr2(this, QStringLiteral("No Results Found"), QStringLiteral("لم يتم العثور على نتائج للبحث"));
        animation = QStringLiteral(":/widgets/animations/no_search_result.json");
    } else {
        message = ctx::tr2(this, QStringLiteral("No assigned orders available at the moment"),
                           QStringLiteral("لا توجد طلبات متاحة حالياً"));
        animation = QString::fromLatin1(deliveryAnimationPath(DeliveryAnimation::emptyOrderBox));
    }
    const Shown what = error ? Shown::error : Shown::empty;
    // Message and animation identify the panel. While both stay the same, the existing widget is
    // kept rather than replaced on each render.
    const QString key = message + u'\n' + animation;
    if (!feedback_ || feedback_->property("key").toString() != key) {
        if (feedback_) {
            stack_->removeWidget(feedback_);
            // Deletion waits for the event loop, since a signal from this very panel, such as its
            // retry, may have led here.
            feedback_->deleteLater();
        }
        feedback_ = new AppFeedbackState(message, animation, options, this);
        feedback_->setObjectName(error ? QStringLiteral("deliveryListError") : QStringLiteral("deliveryListEmpty"));
        feedback_->setProperty("key", key);
        stack_->addWidget(feedback_);
    }
    showPart(what);
}

// Turns a left press followed by a left release on the viewport into a tap, and watches the list
// itself for visibility and font changes.
bool OrdersListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (pressed_ && mouse->button() == Qt::LeftButton) tapAt(mouse->position().toPoint());
            pressed_ = false;
            // Releases end here and never reach the list view, whichever button it was; presses
            // still go through to it.
            return true;
        }
    } else if (watched == list_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        // Showing or hiding the list changes the answer of isVisible() in updateTicking(), so the
        // ticker is attached or released at once.
        updateTicking();
    } else if (watched == list_ && event->type() == QEvent::FontChange) {
        retranslate();  // the cards' measures, layouts and pictures were made in the old fonts
    }
    return QWidget::eventFilter(watched, event);
}

// Takes a point in viewport coordinates and moves it into the card's own, where the painter tests
// it. With a card at (16, 200), a tap at (50, 230) is tested at (34, 30).
void OrdersListView::tapAt(const QPoint& point) {
    const QModelIndex index = list_->indexAt(point);
    const DeliveryListEntry* e = model_->entryAt(index.row());
    if (!index.isValid() || !e) return;
    const QRect card = DeliveryCardDelegate::cardRect(list_->visualRect(index));
    const QRect local(0, 0, card.width(), card.height());
    const QPoint at = point - card.topLeft();
    const DeliveryListEntry entry = *e;  // the taps may change the rows
    if (entry.kind == DeliveryListEntry::Kind::order) {
        // An order card is one target: any hit inside it opens the order, whichever part it names.
        if (OrderCardPainter::hit(local, delegate_->orderInput(entry), at).kind != CardHit::Kind::none) tapOrder(entry);
    } else if (entry.kind == DeliveryListEntry::Kind::group) {
        const CardHit hit = OrderCardPainter::hit(delegate_->paintCache(), local, delegate_->groupInput(entry), at, delegate_->look());
        if (hit.kind != CardHit::Kind::none) tapGroup(entry, hit);
    }
}

void OrdersListView::tapOrder(const DeliveryListEntry& entry) {
    const Order& order = *entry.order;
    if (bloc_) {
        bloc_->add(DeliverySelectOrder{order});
        // An on-site order without sections also asks the bloc for the active orders, after the
        // selection has been added.
        if (entry.onSite && entry.sections.isEmpty()) bloc_->add(DeliveryListActiveOrders{});
    }
    // On desktop the selection is the whole effect; otherwise a page opens through the matching
    // callback, if one was given.
    if (options_.desktop) return;
    if (entry.onSite) {
        if (options_.openOnSite) options_.openOnSite(OnSiteOrderDetailsArgs{order});
    } else if (options_.openDetails) {
        options_.openDetails(OrderDetailsPageArgs{order, std::nullopt});
    }
}

void OrdersListView::tapGroup(const DeliveryListEntry& entry, const CardHit& hit) {
    if (entry.parent) {
        // The header (and any sub-card) stands for the on-site parent.
        if (options_.desktop) {
            if (bloc_) bloc_->add(DeliverySelectOrder{*entry.parent});
        } else if (options_.openOnSite) {
            options_.openOnSite(OnSiteOrderDetailsArgs{*entry.parent});
        }
        return;
    }
    // Without a parent order only the sub-cards react; a tap on the header or the space between
    // them does nothing.
    if (hit.kind != CardHit::Kind::subOrder) return;
    for (const SubOrder& s : entry.group->subOrders) {
        if (s.id != hit.subOrderId) continue;
        if (bloc_) bloc_->add(DeliverySelectOrder{s});
        if (!options_.desktop && options_.openDetails) options_.openDetails(OrderDetailsPageArgs{std::nullopt, s});
        return;
    }
}

// Finds a viewport point that would hit the given order or sub-order at the current scroll
// position. It gives the default point (0, 0) when no row or sub-card matches.
QPoint OrdersListView::pointOf(OrderKind kind, qint64 id) const {
    const int row = model_->rowOf(DeliverySelection{kind, id});
    const DeliveryListEntry* e = model_->entryAt(row);
    if (!e) return {};
    const QRect card = DeliveryCardDelegate::cardRect(list_->visualRect(model_->index(row)));
    if (kind == OrderKind::order || !e->group) return card.center();
    const QRect local(0, 0, card.width(), card.height());
    // Probes down the card's middle every 4 pixels and steps 8 further in from the first match. A
    // sub-card starting at 50 is missed at 48, met at 52 and answered with 60.
    for (int y = 0; y < card.height(); y += 4) {
        const CardHit hit = OrderCardPainter::hit(delegate_->paintCache(), local, delegate_->groupInput(*e), QPoint(card.width() / 2, y), delegate_->look());
        if (hit.kind == CardHit::Kind::subOrder && hit.subOrderId == id) return card.topLeft() + QPoint(card.width() / 2, y + 8);
    }
    return {};
}

QStringList OrdersListView::textsAt(int row) const {
    const DeliveryListEntry* e = model_->entryAt(row);
    if (!e || e->kind == DeliveryListEntry::Kind::space) return {};
    if (e->kind == DeliveryListEntry::Kind::order)
        return OrderCardPainter::texts(delegate_->orderInput(*e), delegate_->look(), ticker_->clock());
    return OrderCardPainter::texts(delegate_->groupInput(*e), delegate_->look());
}

// Looks through all entries and not just those in view, so scrolling needs no new check. It runs
// on every change without remembering the last answer, so attach and detach are called repeatedly.
void OrdersListView::updateTicking() {
    bool pills = false;
    if (shown_ == Shown::list && list_->isVisible())
        for (const DeliveryListEntry& e : model_->entries())
            if (e.order && OrderCardPainter::showsPill(*e.order)) {
                pills = true;
                break;
            }
    if (pills) ticker_->attach(this);
    else ticker_->detach(this);
}

void OrdersListView::tick() {
    QWidget* viewport = list_->viewport();
    const QRect visible = viewport->rect();
    // Walks from the row at the viewport's top edge until one starts below the bottom edge; an
    // invalid index, from an empty list or past the last row, ends it too.
    for (QModelIndex index = list_->indexAt(QPoint(visible.width() / 2, 0)); index.isValid();
         index = index.sibling(index.row() + 1, 0)) {
        const QRect item = list_->visualRect(index);
        if (item.top() > visible.bottom()) break;
        const DeliveryListEntry* e = model_->entryAt(index.row());
        if (!e || !e->order) continue;
        const QRect card = DeliveryCardDelegate::cardRect(item);
        const QRect pill = OrderCardPainter::pillRect(delegate_->paintCache(), QRect(0, 0, card.width(), card.height()), delegate_->orderInput(*e),
                                                      delegate_->look(), ticker_->clock());
        // The pill is measured in the card's own coordinates, so it is moved to the card's place
        // before that small area is repainted.
        if (!pill.isEmpty()) viewport->update(pill.translated(card.topLeft()));
    }
}

}  // namespace delivery
