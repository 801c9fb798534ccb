/*
 * Shows one order as a full-window mobile page and keeps it in step with the bloc's state. The
 * page snapshots the selection, dataset and operation flow, then on each stateChanged compares
 * them to decide whether to close, give operation feedback or render. Rendering hands the order to
 * one long-lived scaffold, which throws away and remakes its app bar, two tabs and action bar
 * rather than patching them. Edit mode and item selections therefore live in the scaffold, not in
 * the tabs. Callbacks that may outlive their widget go through QPointer.
 */
#include "features/orders_management/view/pages/orders_mobile_detail_page.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/widgets/detail/detail_client_section.h"
#include "features/orders_management/view/widgets/detail/detail_order_info_section.h"
#include "features/orders_management/view/widgets/detail/detail_pricing_footer.h"
#include "features/orders_management/view/widgets/detail/detail_sub_orders_section.h"
#include "features/orders_management/view/widgets/detail/main_order_details_modal.h"
#include "features/orders_management/view/widgets/detail/related_order_content.h"
#include "features/orders_management/view/widgets/detail/sub_order_details_drawer.h"
#include "features/orders_management/view/widgets/detail/order_qr_sections.h"
#include "features/orders_management/view/widgets/shared/order_detail_actions.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/layout/flow_layout.h"
#include "ui_kit/widgets/app_bar/compact_app_bar.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/display/app_gradient_background.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

namespace {

// Goes by wireStatus(), not the raw status field. The same test decides the hint in InfoTab and
// whether the action bar gets a check callback, so the two agree on which orders can be checked.
bool awaitsCheck(const OrderEntity& order) {
    const OrderStatus status = order.wireStatus();
    return status == OrderStatus::pending || status == OrderStatus::placed;
}

// Two nulls do not count as the same order. The type is compared too, so main order 12 and
// sub-order 12 are different orders even though their ids match.
bool sameOrder(const OrderPtr& a, const OrderPtr& b) { return a && b && a->id == b->id && a->type == b->type; }

// The owner's one child: a transparent scroll area over a column with the given margins; returns
// that column and its widget.
std::pair<QWidget*, QVBoxLayout*> scrolledColumn(QWidget* owner, QMargins margins) {
    // Made without a parent: setWidget() below hands it to the scroll area, which then owns it.
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(margins);
    auto* scroll = new QScrollArea(owner);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    // This has to follow setWidget(), which turns the widget's background filling on. Set earlier,
    // it would be undone and the column would paint over the page's gradient.
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scroll);
    return {content, stack};
}

// A page over the whole window that slides in from the end edge.
class FullPagePresentation : public ModalPresentation {
public:
    // Reduced motion is read once, when the page is pushed, and turns both durations into 0. The
    // panel covers the whole window, so the barrier is transparent and does not dismiss the page.
    FullPagePresentation() {
        enterDuration = std::chrono::milliseconds(AppMotion::reduceMotion() ? 0 : 220);
        exitDuration = std::chrono::milliseconds(AppMotion::reduceMotion() ? 0 : 180);
        barrierColor = QColor(0, 0, 0, 0);
        barrierDismissible = false;
        semanticLabel = QStringLiteral("Order Details");
    }
    QRect panelRect(QSize available, Qt::LayoutDirection, const HeightFor&) const override { return QRect(QPoint(), available); }
    ModalFrame frame(double t, bool closing, const QRect& panel, Qt::LayoutDirection direction) const override {
        const QEasingCurve slide(closing ? QEasingCurve::InCubic : QEasingCurve::OutCubic);
        const double sign = direction == Qt::RightToLeft ? -1 : 1;
        ModalFrame f;
        // The page travels a quarter of its width, not all of it. On a 400 pixel panel the offset
        // at t = 0 is 100 in left-to-right and -100 in right-to-left, and it reaches 0 at t = 1
        // while the opacity rises to full.
        f.offset = QPointF(sign * panel.width() * 0.25 * (1 - slide.valueForProgress(t)), 0);
        f.opacity = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t);
        return f;
    }
};

}  // namespace

namespace orders_mobile {

// The labels start empty, as restyle() supplies their texts, roles and colours. Both tabs have
// stretch 1 and so share the width equally.
MobileDetailTabBar::MobileDetailTabBar(std::function<void(int)> onSelect, QWidget* parent)
    : QWidget(parent), onSelect_(std::move(onSelect)) {
    setObjectName(QStringLiteral("mobileDetailTabBar"));
    setFixedHeight(46);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < 2; ++i) {
        tabs_[i] = new QWidget(this);
        tabs_[i]->setObjectName(i == 0 ? QStringLiteral("mobileDetailTab_info") : QStringLiteral("mobileDetailTab_items"));
        tabs_[i]->setCursor(Qt::PointingHandCursor);
        // The tabs are plain widgets with no click signal, so this bar watches their mouse events
        // in eventFilter().
        tabs_[i]->installEventFilter(this);
        auto* inner = new QHBoxLayout(tabs_[i]);
        inner->setContentsMargins(6, 0, 6, 0);
        labels_[i] = new KitText(QString(), TextRole::titleSmall, tabs_[i]);
        labels_[i]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        inner->addWidget(labels_[i]);
        row->addWidget(tabs_[i], 1);
    }
    ThemeFollower::install(this, [this] { restyle(); });
}

// The index must be 0 or 1, because paintEvent() uses it unchecked to pick a tab. Choosing the
// current tab again does nothing.
void MobileDetailTabBar::setCurrent(int index) {
    if (index == current_) return;
    current_ = index;
    restyle();
    update();
}

// Depends on both the language and the current tab, so it runs on theme follower calls as well as
// from setCurrent().
void MobileDetailTabBar::restyle() {
    const bool ar = ctx::isAr(this);
    labels_[0]->setText(ar ? QStringLiteral("معلومات الطلب") : QStringLiteral("Order Information"));
    labels_[1]->setText(ar ? QStringLiteral("عناصر الطلب") : QStringLiteral("Order Items"));
    for (int i = 0; i < 2; ++i) {
        const bool selected = i == current_;
        labels_[i]->setRole(selected ? TextRole::titleSmall : TextRole::bodyMedium);
        labels_[i]->setColor(selected ? ThemeColor([](const QWidget* w) { return ctx::colorScheme(w).primary; })
                                      : ThemeColor([](const QWidget* w) { return ctx::colorScheme(w).outline; }));
    }
}

void MobileDetailTabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = ctx::colorScheme(this);
    QColor line = scheme.outlineVariant;
    line.setAlphaF(0.6);
    p.fillRect(QRect(0, height() - 1, width(), 1), line);
    // The marker takes its place from the laid-out tab, so it follows a mirrored row without extra
    // code. At the fixed height of 46 the divider is row 45 and the marker rows 44 and 45,
    // covering the divider under the selected tab. In a bar 300 wide, tab 1 is marked from x = 150
    // when it lies on the right.
    const QRect tab = tabs_[current_]->geometry();
    p.fillRect(QRect(tab.left(), height() - 2, tab.width(), 2), scheme.primary);
}

// A tap does not change current_ here. It reports the index to the owner, whose showTab() turns
// the stack and then calls setCurrent(), so the stack and the bar move together. The handled
// release is consumed.
bool MobileDetailTabBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < 2; ++i)
            if (watched == tabs_[i]) {
                if (onSelect_) onSelect_(i);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

// The order must not be null. The sections are picked once, here, from the order's status and
// details; a changed order is shown by making a new tab in MobileDetailScaffold::rebuildTabs().
InfoTab::InfoTab(OrderPtr order, std::optional<OrderStatusDef> statusDef, std::optional<OrderConfigEntity> config, bool editing,
                 const OrdersDetailPaneDeps& deps, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("mobileInfoTab"));
    const auto [content, stack] = scrolledColumn(this, QMargins(0, 13, 0, 0));
    stack->setSpacing(12);
    const auto add = [this, stack](QWidget* section) {
        stack->addWidget(section);
        sections_.append(section);
    };
    const OrderEntity& o = *order;
    const MainOrderDetails* main = o.mainDetails();
    const SubOrderDetails* sub = o.subDetails();
    if (awaitsCheck(o) && editing && main) {
        // The hint's badge is made again in the current language on each switch.
        auto* hint = new QWidget(content);
        hint->setObjectName(QStringLiteral("availabilityHintHolder"));
        auto* row = new QVBoxLayout(hint);
        row->setContentsMargins(0, 0, 0, 0);
        ThemeFollower::install(hint, [hint, row] {
            emptyLayout(row);
            const QString text = ctx::tr2(hint, QStringLiteral("Check if order items are available right now."),
                                          QStringLiteral("تحقق من توفر عناصر الطلب."));
            const AppColors& colors = ctx::colors(hint);
            QColor background = colors.infoContainer;
            background.setAlphaF(0.5);
            auto* badge = VantoBadge::custom(colors.info, background, colors.onInfoContainer, text, TextRole::labelMedium, hint);
            badge->setObjectName(QStringLiteral("availabilityHint"));
            row->addWidget(badge, 0, Qt::AlignLeading);
        });
        // The hint goes straight into the column and is kept in hint_, so it is not counted among
        // sections_.
        hint_ = hint;
        stack->addWidget(hint);
    }
    // The section needs a ticker by reference, so without one it is left out.
    if (deps.ticker) add(new DetailOrderInfoSection(order, statusDef, *deps.ticker, content));
    // The driver section appears for a completed main order, or for a sub-order as soon as it has
    // a driver, whatever that sub-order's status.
    if ((main && o.wireStatus() == OrderStatus::complete) || (sub && sub->isDriverAssigned()))
        add(new DetailDriverSection(order, content));
    // A copy, which the callbacks below capture by value. deps is a reference to the caller's
    // object, and the callbacks run long after this constructor has returned.
    const RelatedOrderDeps related{deps.actions.bloc, deps.actions.clock, deps.actions.viewer};
    if (sub && sub->parent) {
        // The callback opens the related order with this tab as its context. The tab can be
        // replaced by a rebuild, so the callback does nothing once the tab is gone.
        const QPointer<InfoTab> self(this);
        add(new SubOrderParentSection(order, config,
                                      [self, related, config](int parentId, OrderPtr parent) {
                                          if (self) showMainOrderDetail(self, related, config, parentId, parent);
                                      },
                                      deps.actions.clock, content));
    }
    // An absent link and an empty one both count as no waybill. The pickup code is the fallback: a
    // sub-order shows either the waybill or, if it has QR data, the code, but not both.
    const bool hasWaybill = sub && sub->waybillFileLink && !sub->waybillFileLink->isEmpty();
    if (hasWaybill) add(new SubOrderWaybillSection(order, deps.actions.viewer, content));
    if (sub && !hasWaybill && o.qrData) add(new OrderPickupQrSection(order, deps.actions.viewer, content));
    if (main) {
        add(new DetailClientSection(main->customer, false, content));
        const bool hasInvoice = main->invoiceFileLink && !main->invoiceFileLink->isEmpty();
        // A main order shows its pickup code under narrower terms than a sub-order: it must be
        // ready for pickup, have no invoice link and carry QR data.
        if (o.wireStatus() == OrderStatus::readyForPickup && !hasInvoice && o.qrData)
            add(new OrderPickupQrSection(order, deps.actions.viewer, content));
        if (!main->subOrders.isEmpty()) {
            const QPointer<InfoTab> self(this);
            add(new DetailSubOrdersSection(main->subOrders, config, false,
                                           [self, related, config](OrderPtr subOrder) {
                                               if (self) showSubOrderDetail(self, related, config, subOrder);
                                           },
                                           deps.actions.clock, content));
        }
        add(new DetailPricingFooter(*main, o.items, false, content));
    }
    // Takes up the spare height, so that a few short sections stay at the top instead of spreading
    // out.
    stack->addStretch(1);
}

// The order must not be null. The two callbacks are passed on to the items section; onRevert is
// empty when the tab is not being edited.
ItemsTab::ItemsTab(OrderPtr order, bool editing, DetailItemsSection::OnChanged onChanged, std::function<void()> onRevert,
                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("mobileItemsTab"));
    const auto [content, stack] = scrolledColumn(this, QMargins(0, 0, 0, 12));
    items_ = new DetailItemsSection(order->items, editing, std::move(onChanged), std::move(onRevert), content);
    stack->addWidget(items_);
    stack->addStretch(1);
}

CompactActionBar::CompactActionBar(OrderActionDeps deps, QWidget* parent) : QWidget(parent), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("compactActionBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    holder_ = new QWidget(this);
    column->addWidget(holder_);
    if (deps_.bloc) {
        // Taken before connecting, so that a later state is compared with the flow the bar was
        // built from.
        flow_ = deps_.bloc->state().scope().action;
        connect(deps_.bloc.data(), &BlocBase::stateChanged, this, [this] {
            if (!deps_.bloc) return;
            const OperationFlow& flow = deps_.bloc->state().scope().action;
            // The bloc reports other changes too, such as a new selection. Leaving here avoids
            // remaking the buttons when the operation flow is the same.
            if (flow == flow_) return;
            flow_ = flow;
            rebuild();
        });
    }
    ThemeFollower::install(this, [this] { rebuild(); });
}

// Rebuilds even for the same order, since the editing flag and the callback may have changed and
// the buttons are made from them.
void CompactActionBar::setOrder(OrderPtr order, bool editing, std::function<void()> onCheckAvailability) {
    order_ = std::move(order);
    editing_ = editing;
    onCheck_ = std::move(onCheckAvailability);
    rebuild();
}

void CompactActionBar::rebuild() {
    ++buildCount_;
    if (QLayout* old = holder_->layout()) {
        emptyLayout(old);
        // The old layout must be deleted before a new one is made: a widget that already has a
        // layout does not accept another.
        delete old;
    }
    buttons_.clear();
    buttons_ = orderActionButtons(this, order_, editing_, true, flow_, onCheck_, deps_);
    // With no buttons the whole bar hides, its padding and top border included, and the tabs get
    // the room.
    setVisible(!buttons_.isEmpty());
    if (buttons_.isEmpty()) return;
    // One or two buttons share the full width equally. From three on they keep their own widths in
    // a wrapping flow, which the stretches on both sides centre.
    if (buttons_.size() <= 2) {
        auto* row = new QHBoxLayout(holder_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        for (QWidget* button : buttons_) {
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            row->addWidget(button, 1);
        }
    } else {
        auto* row = new QHBoxLayout(holder_);
        row->setContentsMargins(0, 0, 0, 0);
        auto* wrap = new QWidget(holder_);
        auto* flow = new FlowLayout(wrap, 10, 8);
        for (QWidget* button : buttons_) flow->addWidget(button);
        row->addStretch(1);
        row->addWidget(wrap);
        row->addStretch(1);
    }
}

void CompactActionBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ColorScheme& scheme = ctx::colorScheme(this);
    p.fillRect(rect(), ctx::isDark(this) ? scheme.surface : QColor(Qt::white));
    // A soft shadow cast upwards, then the thin top border.
    for (int i = 0; i < 4; ++i) {
        QColor shade = scheme.shadow;
        // The shade fades downwards over rows 1 to 4: the alpha is 0.06 for i = 0, then 0.045,
        // 0.03 and 0.015. Row 0 is left to the border.
        shade.setAlphaF(0.06 * (4 - i) / 4.0);
        p.fillRect(QRect(0, 1 + i, width(), 1), shade);
    }
    QColor line = scheme.outlineVariant;
    line.setAlphaF(0.6);
    p.fillRect(QRect(0, 0, width(), 1), line);
}

// The bar slot, tab bar, stack and action bar are all created before rebuildTabs() and
// rebuildBar() run, because those two fill them and use them without null checks.
MobileDetailScaffold::MobileDetailScaffold(OrderPtr order, std::optional<OrderConfigEntity> config, bool readOnly,
                                           OrdersDetailPaneDeps deps, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), order_(std::move(order)), config_(std::move(config)), readOnly_(readOnly), deps_(std::move(deps)),
      onBack_(std::move(onBack)) {
    setObjectName(QStringLiteral("mobileDetailScaffold"));
    auto* body = new QWidget;
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    barSlot_ = new QWidget(body);
    auto* slot = new QVBoxLayout(barSlot_);
    slot->setContentsMargins(0, 0, 0, 0);
    column_->addWidget(barSlot_);
    auto* tabsHolder = new QWidget(body);
    auto* tabsColumn = new QVBoxLayout(tabsHolder);
    tabsColumn->setContentsMargins(20, 0, 20, 0);
    tabsColumn->setSpacing(10);
    tabBar_ = new MobileDetailTabBar([this](int index) { showTab(index); }, tabsHolder);
    tabsColumn->addWidget(tabBar_);
    stack_ = new QStackedWidget(tabsHolder);
    tabsColumn->addWidget(stack_, 1);
    column_->addWidget(tabsHolder, 1);
    actionBar_ = new CompactActionBar(deps_.actions, body);
    column_->addWidget(actionBar_);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AppGradientBackground(body, AppGradientBackground::Kind::page, {}, this));
    rebuildTabs();
    rebuildBar();
    ThemeFollower::install(this, [this] { retranslate(); });
}

// Edit mode and selections survive a fresh copy of the same order but not a change to another one.
// The current tab is kept in both cases, as rebuildTabs() reads it before clearing the stack.
void MobileDetailScaffold::setOrder(OrderPtr order, std::optional<OrderConfigEntity> config, bool readOnly) {
    if (!sameOrder(order, order_)) {
        editing_ = false;
        selections_.clear();
    }
    order_ = std::move(order);
    config_ = std::move(config);
    readOnly_ = readOnly;
    // Editing ends once the order no longer offers the check, or the copy is stale.
    if (editing_ && (readOnly_ || !orderActionsFor(*order_).contains(OrderAction::checkAvailability))) {
        editing_ = false;
        selections_.clear();
    }
    rebuildTabs();
    rebuildBar();
}

int MobileDetailScaffold::currentTab() const { return stack_->currentIndex(); }

// The one place that turns the tab, for taps, swipes and rebuilds alike, so the stack and the tab
// bar cannot drift apart. The index must be 0 or 1.
void MobileDetailScaffold::showTab(int index) {
    stack_->setCurrentIndex(index);
    tabBar_->setCurrent(index);
}

// One button, two steps. The first call enters edit mode and turns to the items tab; the second
// sends the selections gathered since then to the bloc and leaves edit mode. Without a bloc the
// second call just ends editing.
void MobileDetailScaffold::checkAvailability() {
    if (!order_ || readOnly_) return;
    if (!editing_) {
        editing_ = true;
        rebuildTabs();
        showTab(1);
        return;
    }
    if (deps_.actions.bloc) confirmItemAvailability(*deps_.actions.bloc, *order_, selections_);
    editing_ = false;
    rebuildTabs();
}

void MobileDetailScaffold::printTicket() {
    // printing_ stops a second print from starting while one is still running. It is checked here
    // as well as in rebuildBar(), which gives the button no callback during a print.
    if (printing_ || readOnly_ || !order_ || !deps_.actions.printTicket) return;
    // The task is not awaited: a QCoro coroutine starts at once and runs on to its end after the
    // task object is dropped.
    [[maybe_unused]] auto task = runPrint();
}

QCoro::Task<> MobileDetailScaffold::runPrint() {
    printing_ = true;
    rebuildBar();
    // The page can be closed, or shown another order, while the printer is awaited. The order and
    // the printer are therefore held in locals, and no member is touched afterwards until self has
    // been checked.
    const QPointer<MobileDetailScaffold> self(this);
    const OrderPtr order = order_;
    const OrderTicketPrinter printer = deps_.actions.printTicket;
    co_await printer(this, order);
    if (!self) co_return;
    printing_ = false;
    rebuildBar();
}

// Replaces both tabs and then updates the action bar, so it must run after any change to order_,
// config_, editing_ or readOnly_. With a null order the stack is left empty and the action bar
// keeps what it had.
void MobileDetailScaffold::rebuildTabs() {
    const int index = stack_->currentIndex();
    while (stack_->count() > 0) {
        QWidget* w = stack_->widget(0);
        stack_->removeWidget(w);
        // removeWidget() leaves the tab a child of the stack, so it is hidden at once. Deletion
        // waits for the event loop, because the rebuild may have been started from within the tab.
        w->hide();
        w->deleteLater();
    }
    if (!order_) return;
    std::optional<OrderStatusDef> definition;
    if (config_) definition = config_->statusFor(order_->type == OrderType::subOrder, order_->status);
    info_ = new InfoTab(order_, definition, config_, editing_, deps_, stack_);
    std::function<void()> revert;
    if (editing_)
        revert = [this] {
            editing_ = false;
            selections_.clear();
            // The revert comes from a widget inside the items tab. Rebuilding on the next turn of
            // the event loop lets that call return before its tab is replaced, and the timer is
            // dropped if the scaffold goes first.
            QTimer::singleShot(0, this, [this] { rebuildTabs(); });
        };
    // The selections are copied out to the scaffold on each change, since checkAvailability()
    // reads them there when the user confirms.
    items_ = new ItemsTab(order_, editing_, [this](const QList<ItemAvailability>& s) { selections_ = s; }, std::move(revert), stack_);
    stack_->addWidget(info_);
    stack_->addWidget(items_);
    // Swipes are watched on the viewport of the scroll area that scrolledColumn() placed directly
    // in each tab. Scroll areas nested deeper in a section are not matched.
    for (QWidget* tab : {static_cast<QWidget*>(info_), static_cast<QWidget*>(items_)})
        for (QScrollArea* area : tab->findChildren<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
            area->viewport()->installEventFilter(this);
    // An emptied stack has started again at its first page, so the earlier tab is restored here.
    // On the first build the index read was -1, which becomes 0.
    showTab(std::max(0, index));
    std::function<void()> check;
    if (!readOnly_ && awaitsCheck(*order_)) check = [this] { checkAvailability(); };
    // A read-only page gives the action bar no order and no check callback, so that nothing can be
    // started on a stale copy.
    actionBar_->setOrder(readOnly_ ? OrderPtr() : order_, editing_, std::move(check));
}

void MobileDetailScaffold::rebuildBar() {
    // The bar may be replaced from a press on one of its own buttons, as printing does, so it is
    // hidden now and deleted later. The two action buttons are made anew with the bar.
    if (appBar_) {
        appBar_->hide();
        appBar_->deleteLater();
    }
    print_ = nullptr;
    document_ = nullptr;
    CompactAppBar::Options options;
    options.showBack = true;
    options.onBack = [this] {
        if (onBack_) onBack_();
    };
    options.centerTitle = true;
    const bool ar = ctx::isAr(this);
    options.title = ar ? QStringLiteral("تفاصيل الطلب") : QStringLiteral("Order Details");
    // Printing is offered while the order is being processed and the copy is current. The document
    // button below has no such limits and stays on a read-only page.
    if (order_ && !readOnly_ && order_->wireStatus() == OrderStatus::processing) {
        AppToolbarIconButton::Options look;
        look.iconSize = 20;
        look.color = [](const QWidget* w) { return ctx::colorScheme(w).primary; };
        std::function<void()> press;
        if (!printing_) press = [this] { printTicket(); };
        print_ = new AppToolbarIconButton(QStringLiteral("printer"), ar ? QStringLiteral("طباعة التذكرة") : QStringLiteral("Print Ticket"),
                                          press, look);
        print_->setObjectName(QStringLiteral("mobileDetailPrint"));
        options.actions.push_back(print_);
    }
    if (order_) {
        if (const std::optional<QString> link = orderDocumentLink(*order_)) {
            AppToolbarIconButton::Options look;
            look.iconSize = 20;
            look.color = [](const QWidget* w) { return ctx::colorScheme(w).primary; };
            // The callback keeps its own copies of the order, link and viewer, so it opens the
            // document this button was made for even if order_ changes.
            const OrderPtr order = order_;
            const QString url = *link;
            const DocumentViewerDeps viewer = deps_.actions.viewer;
            const QPointer<MobileDetailScaffold> self(this);
            document_ = new AppToolbarIconButton(
                QStringLiteral("receipt"), ar ? QStringLiteral("الفاتورة") : QStringLiteral("Invoice"),
                [self, order, url, viewer] {
                    if (self) DocumentViewer::open(self, order, orderDocumentTitle(ctx::isAr(self), *order), url, viewer);
                },
                look);
            document_->setObjectName(QStringLiteral("mobileDetailDocument"));
            options.actions.push_back(document_);
        }
    }
    auto* bar = new CompactAppBar(std::move(options), barSlot_);
    bar->setObjectName(QStringLiteral("mobileDetailBar"));
    barSlot_->layout()->addWidget(bar);
    appBar_ = bar;
}

// The press and release positions are global, so scrolling the content in between does not distort
// the distance. Events are passed on, not consumed, and the view underneath still handles them.
bool MobileDetailScaffold::eventFilter(QObject* watched, QEvent* event) {
    // A horizontal swipe over a tab turns to the other one.
    if (event->type() == QEvent::MouseButtonPress) {
        swipeFrom_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease && swipeFrom_) {
        const QPoint delta = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - *swipeFrom_;
        swipeFrom_.reset();
        // The movement must be long enough and clearly horizontal, more than twice as wide as
        // high. A move of (-100, 60) is rejected as a scroll, because 100 is not above 120.
        if (std::abs(delta.x()) >= kSwipeDistance && std::abs(delta.x()) > 2 * std::abs(delta.y())) {
            // Towards the reading start shows the next tab.
            const bool forward = (delta.x() < 0) == (layoutDirection() == Qt::LeftToRight);
            // In left-to-right, a leftward swipe on tab 0 gives forward and tab 1; in
            // right-to-left the same swipe gives -1, which is clamped to 0, so nothing turns.
            const int next = std::clamp(currentTab() + (forward ? 1 : -1), 0, 1);
            if (next != currentTab()) showTab(next);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MobileDetailScaffold::retranslate() {
    // The bar's tooltips and the title follow the language; the tabs rebuild their texts.
    rebuildBar();
}

}  // namespace orders_mobile

using orders_mobile::MobileDetailScaffold;

OrdersMobileDetailPage::OrdersMobileDetailPage(QPointer<OrdersBloc> bloc, OrdersDetailPaneDeps deps, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("ordersMobileDetailPage"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // The caller may leave the actions' bloc unset; they then use the page's own.
    if (!deps_.actions.bloc) deps_.actions.bloc = bloc_;
    if (bloc_) {
        // The snapshot is taken before connecting. An operation flow that was already there when
        // the page opened is thus not reported as new by the next state change.
        const OrdersState& state = bloc_->state();
        selectedId_ = state.scope().selectedOrderId;
        dataset_ = state.activeDataset;
        flow_ = state.scope().action;
        connect(bloc_.data(), &BlocBase::stateChanged, this, [this] {
            if (bloc_) onState(bloc_->state());
        });
        render(state);
    } else {
        render(OrdersState{});
    }
}

// Returns null without a context. The page is made without a parent and is passed to the modal
// host found from the context.
QPointer<ModalRoute> OrdersMobileDetailPage::push(QWidget* context, QPointer<OrdersBloc> bloc, OrdersDetailPaneDeps deps) {
    if (!context) return nullptr;
    auto* page = new OrdersMobileDetailPage(std::move(bloc), std::move(deps));
    return ModalHost::of(context).push(std::make_unique<FullPagePresentation>(), page, context);
}

void OrdersMobileDetailPage::onState(const OrdersState& state) {
    // Selection: a cleared id closes the page once it is on top.
    const std::optional<int> id = state.scope().selectedOrderId;
    // Closing needs a change from an id to none: 7 then empty closes the page, while empty then
    // empty does not. A new id cancels a close that is still waiting.
    const bool cleared = selectedId_ && !id;
    selectedId_ = id;
    if (cleared) {
        closePending_ = true;
        closeWhenOnTop();
    } else if (id) {
        closePending_ = false;
    }
    // Operation outcomes of the same dataset, each once.
    const OperationFlow& flow = state.scope().action;
    const bool sameDataset = state.activeDataset == dataset_;
    // Both comparisons must come before the members are overwritten. The members are then updated
    // before the feedback, so the same outcome is not shown again by the next state. A flow that
    // arrives along with a dataset change is recorded without feedback.
    const bool flowChanged = flow != flow_;
    dataset_ = state.activeDataset;
    flow_ = flow;
    if (sameDataset && flowChanged) {
        const QPointer<OrdersMobileDetailPage> self(this);
        showOrderOperationFeedback(this, flow, [self] {
            if (self) self->closePage();
        });
    }
    render(state);
}

void OrdersMobileDetailPage::render(const OrdersState& state) {
    const OrderPtr selected = state.scope().selectedOrder();
    // A selection that no longer resolves leaves the last copy on screen read-only, so no operation
    // goes out for an order whose state is unknown.
    const bool stale = !selected && state.scope().selectedOrderId.has_value() && lastShown_;
    const bool wasStale = scaffold_ && scaffold_->isReadOnly();
    // Skips states that change nothing shown here, since a render remakes the tabs and would lose
    // their scroll position. built_ lets the first call through, when the members may already
    // equal the state.
    if (built_ && selected == selected_ && state.config == config_ && stale == wasStale) return;
    built_ = true;
    selected_ = selected;
    config_ = state.config;
    const OrderPtr shown = selected ? selected : lastShown_;
    // Happens only before a first order has arrived. lastShown_ is never cleared afterwards, so
    // the spinner does not come back.
    if (!shown) {
        if (!progress_) {
            auto* holder = new QWidget(this);
            holder->setObjectName(QStringLiteral("mobileDetailProgress"));
            auto* centre = new QVBoxLayout(holder);
            centre->addStretch(1);
            centre->addWidget(new AppSpinner(32, 3, std::nullopt, holder), 0, Qt::AlignCenter);
            centre->addStretch(1);
            column_->addWidget(holder);
            progress_ = holder;
        }
        return;
    }
    if (progress_) {
        progress_->hide();
        progress_->deleteLater();
        progress_ = nullptr;
    }
    lastShown_ = shown;
    if (scaffold_) {
        // The scaffold is reused, which keeps the current tab, any editing and a running print
        // across updates.
        scaffold_->setOrder(shown, config_, stale);
    } else {
        const QPointer<OrdersMobileDetailPage> self(this);
        scaffold_ = new MobileDetailScaffold(shown, config_, stale, deps_, [self] {
            if (self) self->closePage();
        }, this);
        column_->addWidget(scaffold_);
    }
}

// Routes that are already closing do not count as being above. With the page and an open dialog
// this is false, and once the dialog starts to close it is true. It is also false when the page's
// own route is closing.
bool OrdersMobileDetailPage::isOnTop() const {
    ModalRoute* route = ModalRoute::enclosing(this);
    ModalHost* host = ModalHost::maybeOf(this);
    if (!route || !host || route->isClosing()) return false;
    const std::vector<ModalRoute*> routes = host->routes();
    const auto mine = std::find(routes.begin(), routes.end(), route);
    if (mine == routes.end()) return false;
    for (auto it = mine + 1; it != routes.end(); ++it)
        if (!(*it)->isClosing()) return false;
    return true;
}

void OrdersMobileDetailPage::closeWhenOnTop() {
    // The pending flag may have been cleared by a new selection while this was waiting, so a late
    // call must not close the page.
    if (!closePending_) return;
    if (isOnTop()) {
        closePending_ = false;
        closePage();
        return;
    }
    // Try again when the route above ends.
    ModalHost* host = ModalHost::maybeOf(this);
    ModalRoute* top = host ? host->top() : nullptr;
    // watched_ prevents a second connection to the same route when further states arrive. If
    // several routes lie above, each retry waits for the one then on top.
    if (!top || top == ModalRoute::enclosing(this) || top == watched_) return;
    watched_ = top;
    const QPointer<OrdersMobileDetailPage> self(this);
    connect(top, &ModalRoute::finished, this, [self] {
        // The retry runs on the next turn of the event loop, after the other handlers of the
        // finished signal, so that the host's routes are read once the ending has been dealt with.
        QTimer::singleShot(0, self, [self] {
            if (self) self->closeWhenOnTop();
        });
    });
}

// Reached from the back button, from operation feedback and from a cleared selection. Two of these
// can come from a single state, and the isClosing() check lets just the first one pop the route.
void OrdersMobileDetailPage::closePage() {
    if (ModalRoute* route = ModalRoute::enclosing(this); route && !route->isClosing()) route->pop();
}
