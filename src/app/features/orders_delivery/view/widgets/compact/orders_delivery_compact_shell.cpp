/*
 * Builds the compact order list screen and keeps it in step with the page's bloc. The constructor
 * makes the carousel behind the sheet and the sheet's content, then retranslate() and render()
 * fill them from the language and the state. User input leaves as bloc events or as calls to the
 * page's services, and new state comes back through stateChanged into render(). The carousel, its
 * page bars and the swipe handling in eventFilter() share page_index_, which changes in
 * setCarouselPage(). Focus in the search field raises the sheet.
 */
#include "features/orders_delivery/view/widgets/compact/orders_delivery_compact_shell.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "features/orders_delivery/view/pages/orders_delivery_page.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/list/orders_list_view.h"
#include "features/orders_delivery/view/widgets/wide/delivery_list_pane.h"
#include "features/orders_delivery/view/widgets/overlays/partial_order_assign.h"
#include "features/orders_delivery/view/widgets/shared/order_actions_and_wallet_info_carousel.h"
#include "ui_kit/layout/draggable_sheet_layout.h"
#include "ui_kit/widgets/app_bar/compact_app_bar.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_pull_to_refresh.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include <QListView>
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

namespace {

// The carousel's two page bars: the current one 25 wide at 80 % primary, the other 12 at 20 %.
class PageBars : public QWidget {
public:
    // The height is the 7 px bar plus 4 px above and below it, which is why paintEvent() draws at
    // y = 4.
    PageBars(const int* index, QWidget* parent) : QWidget(parent), index_(index) { setFixedHeight(7 + 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor primary = ctx::colorScheme(this).primary;
        // Both bars and the 6 px gap make 43 px whichever bar is current, so the pair stays
        // centred. In a width of 343 with page 0, x starts at 150: the wide bar covers 150 to 175
        // and the narrow one 181 to 193.
        const int total = 25 + 12 + 6;
        int x = (width() - total) / 2;
        for (int i = 0; i < 2; ++i) {
            const int w = i == *index_ ? 25 : 12;
            QColor c = primary;
            c.setAlphaF(i == *index_ ? 0.8 : 0.2);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            // Right to left mirrors each bar about the widget's centre. In the same 343 px the
            // first bar then starts at 343 - 150 - 25 = 168, to the right of the second at 150.
            const int at = layoutDirection() == Qt::RightToLeft ? width() - x - w : x;
            p.drawRoundedRect(QRectF(at, 4, w, 7), 3.5, 3.5);
            x += w + 6;
        }
    }

private:
    // Borrowed from the shell and read at paint time, so a new page shows only after update() is
    // called on the bars.
    const int* index_;
};

}  // namespace

OrdersDeliveryCompactShell::OrdersDeliveryCompactShell(OrdersDeliveryPage* page, QWidget* parent)
    : QWidget(parent ? parent : page), page_(page), text_(new TextController(QString(), this)) {
    setObjectName(QStringLiteral("ordersDeliveryCompactShell"));
    OrdersDeliveryBloc& bloc = page->bloc();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    controller_ = new DraggableSheetController(this);
    // buildSheet() must have run before retranslate() and render() are called, since both use the
    // search bar, chips and list without a null check.
    sheet_ = new DraggableSheetLayout(buildBackground(), [this](QWidget* parent) { return buildSheet(parent); }, controller_,
                                      DraggableSheetMetrics{}, this);
    column->addWidget(sheet_, 1);
    connect(&bloc, &BlocBase::stateChanged, this, [this] { render(page_->bloc().state()); });
    ThemeFollower::install(this, [this] { retranslate(); });
    // Shows the state the bloc already holds; the connection above reports later changes only.
    render(bloc.state());
    // Sent after connecting, so the state changes it causes reach render().
    bloc.add(DeliveryListActiveOrders{});
}

OrdersDeliveryCompactShell::~OrdersDeliveryCompactShell() {
    // Child widgets are deleted by the QWidget base destructor, after this body. Detaching here
    // ends the field's events to the shell before its own members go.
    if (search_ && search_->field()) search_->field()->removeEventFilter(this);
}

QWidget* OrdersDeliveryCompactShell::buildBackground() {
    auto* back = new QWidget;
    back->setObjectName(QStringLiteral("deliveryCarouselArea"));
    auto* column = new QVBoxLayout(back);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const OrdersDeliveryState& state = page_->bloc().state();
    // The callbacks below can be called after the page or shell is gone, so they hold QPointers
    // and then do nothing. Each service is also tested, because an unset std::function throws when
    // called.
    QPointer<OrdersDeliveryPage> guard(page_);
    QPointer<OrdersDeliveryCompactShell> self(this);
    OrderActionSlider::Actions actions;
    actions.details = [guard] {
        if (guard && guard->services().openWallet) guard->services().openWallet();
    };
    actions.transfer = [guard] {
        if (guard && guard->services().openTransfer) guard->services().openTransfer();
    };
    actions.scanOrder = [guard] {
        if (guard && guard->services().openScan) guard->services().openScan(false);
    };
    actions.subOrder = [self] {
        if (self) PartialOrderAssignModal::show(self, self->page_->bloc());
    };
    carousel_ = new QStackedWidget(back);
    carousel_->setObjectName(QStringLiteral("deliveryCarousel"));
    actions_ = new OrderActionSlider(state, actions, page_, carousel_);
    statistics_ = new OrdersStatisticsSlider(state, carousel_);
    carousel_->addWidget(actions_);
    carousel_->addWidget(statistics_);
    // The filter sees presses made on the stack itself and those its pages ignore, which Qt passes
    // up to the parent. A press that a button in a page accepts does not start a swipe.
    carousel_->installEventFilter(this);
    // 34 % of the device height but at least 180: a height of 700 gives 238, while 500 would give
    // 170 and so gets 180. It is worked out once, when the shell is built.
    carousel_->setFixedHeight(std::max(180, int(ctx::deviceSizeHeight(page_) * 0.34)));
    column->addWidget(carousel_);
    bars_ = new PageBars(&page_index_, back);
    bars_->setObjectName(QStringLiteral("deliveryCarouselBars"));
    bars_->installEventFilter(this);
    column->addWidget(bars_);
    column->addStretch(1);
    return back;
}

QWidget* OrdersDeliveryCompactShell::buildSheet(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("deliverySheetContent"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(10);
    QPointer<OrdersDeliveryBloc> holder(&page_->bloc());
    filter_ = new DeliveryFilterButton(page_->bloc(), AppFilterButton::Form::iconOnly);
    filter_->setObjectName(QStringLiteral("deliveryCompactFilter"));
    AppSearchBar::Options search;
    search.debounce = std::chrono::milliseconds(0);
    search.clock = page_->services().clock;
    search.trailing = {filter_};
    // Typing and submitting send the same event, with outer spaces removed: " 1024 " searches for
    // "1024".
    const auto send = [holder](const QString& text) {
        if (holder) holder->add(DeliverySearchOrder{text.trimmed()});
    };
    search.onChanged = send;
    search.onSubmitted = send;
    search.onCleared = [holder] {
        if (holder) holder->add(DeliveryReturnLocalList{});
    };
    search.onTap = [this] { onFieldTapped(); };
    search_ = new AppSearchBar(text_, search, box);
    search_->setObjectName(QStringLiteral("deliveryCompactSearch"));
    // Lets eventFilter() see the field gain focus, which opens the sheet.
    search_->field()->installEventFilter(this);
    column->addWidget(search_);

    chips_ = new QScrollArea(box);
    // chips_ is declared as a plain QWidget, so code that needs the scroll area casts it back. The
    // cast holds because the line above is where chips_ is set.
    auto* chipScroll = static_cast<QScrollArea*>(chips_);
    chipScroll->setObjectName(QStringLiteral("deliveryStatusChips"));
    chipScroll->setFrameShape(QFrame::NoFrame);
    // The row stretches to the viewport when it is narrower and scrolls when it is wider; both
    // scroll bars stay hidden.
    chipScroll->setWidgetResizable(true);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->viewport()->setAutoFillBackground(false);
    chipScroll->setAutoFillBackground(false);
    // 4.5 % of the device height but at least 40: a height of 1100 gives 49, and 800 would give 36
    // and so gets 40.
    chipScroll->setFixedHeight(std::max(40, int(ctx::deviceSizeHeight(page_) * 0.045)));
    column->addWidget(chips_);
    searchLabel_ = new KitText(QString(), TextRole::titleSmall, box);
    searchLabel_->setObjectName(QStringLiteral("deliverySearchResultLabel"));
    searchLabel_->setWeight(600);
    searchLabel_->hide();
    column->addWidget(searchLabel_);

    OrdersListView::Options list;
    list.desktop = false;
    list.clock = page_->services().clock;
    QPointer<OrdersDeliveryPage> guard(page_);
    list.openDetails = [guard](OrderDetailsPageArgs args) {
        if (guard && guard->services().openDetails) guard->services().openDetails(std::move(args));
    };
    list.openOnSite = [guard](OnSiteOrderDetailsArgs args) {
        if (guard && guard->services().openOnSite) guard->services().openOnSite(std::move(args));
    };
    list.onRetry = [guard] {
        if (guard) guard->refresh();
    };
    list_ = new OrdersListView(page_->bloc(), std::move(list), box);
    column->addWidget(list_, 1);
    // The search state is read at the moment of the pull, so the callback needs no update when a
    // search starts or ends.
    pull_ = new AppPullToRefresh(list_->list(), [guard] {
        if (guard && !guard->bloc().state().activeSearch) guard->refresh();
    }, this);
    return box;
}

// Makes a new app bar each time, because its title is passed in through the constructor's options,
// and resets the other translated texts in place.
void OrdersDeliveryCompactShell::retranslate() {
    CompactAppBar::Options bar;
    bar.title = ctx::tr2(this, QStringLiteral("Order Delivery"), QStringLiteral("توصيل الطلبات"));
    bar.centerTitle = true;
    bar.showBack = true;
    QPointer<OrdersDeliveryPage> guard(page_);
    bar.onBack = [guard] {
        if (guard && guard->services().goLanding) guard->services().goLanding();
    };
    auto* next = new CompactAppBar(std::move(bar), this);
    next->setObjectName(QStringLiteral("deliveryCompactAppBar"));
    // The constructor installed a QVBoxLayout, so the cast holds. The first run puts the bar at
    // index 0, above the sheet; later runs swap the new bar into the old one's place.
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (appBar_) {
        column->replaceWidget(appBar_, next);
        // Deletion waits for the event loop, so a bar that is still handling an event is not
        // destroyed under it.
        appBar_->deleteLater();
    } else {
        column->insertWidget(0, next);
    }
    appBar_ = next;
    const QString label = ctx::tr2(this, QStringLiteral("Search by orderId or Customer name"),
                                   QStringLiteral("ابحث برقم الطلب أو اسم العميل"));
    search_->field()->setAccessibleName(label);
    search_->setToolTip(label);
    search_->field()->setPlaceholderText(AppSearchBar::standardHint(this));
    searchLabel_->setText(ctx::tr2(this, QStringLiteral("Search result"), QStringLiteral("نتائج البحث")));
    // Chip labels depend on the language, which is not among the values renderChips() compares.
    // Without this reset it would return early and keep the old labels.
    chipsRendered_ = false;
    renderChips(page_->bloc().state());
}

// Passes one state to every part. The chips and the "Search result" label swap places, so exactly
// one of them is set visible, and the chip row is kept current even while hidden.
void OrdersDeliveryCompactShell::render(const OrdersDeliveryState& state) {
    list_->render(state);
    actions_->setState(state);
    statistics_->setState(state);
    chips_->setVisible(!state.activeSearch);
    searchLabel_->setVisible(state.activeSearch);
    renderChips(state);
}

// Rebuilds the whole row, but only if the statuses, the selection or the failure flag differ from
// the last build. Other state changes leave the existing chips and the scroll position alone.
void OrdersDeliveryCompactShell::renderChips(const OrdersDeliveryState& state) {
    const bool failed = state.activeOrders.asError() != nullptr;
    if (chipsRendered_ && state.statuses == chipStatuses_ && state.filteredStatus == chipSelected_ && failed == chipsFailed_)
        return;
    chipsRendered_ = true;
    chipsFailed_ = failed;
    chipStatuses_ = state.statuses;
    chipSelected_ = state.filteredStatus;
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    // An empty status list shows three placeholders while there is no error. With an error the
    // loop in the other branch adds nothing and the row stays blank.
    if (chipStatuses_.isEmpty() && !chipsFailed_) {  // no skeletons beside a failure
        for (int i = 0; i < 3; ++i) l->addWidget(AppSkeleton::chip(84));
    } else {
        const QString lang = ctx::locale(this);
        // Selection is matched by the label in the current language, not by comparing whole
        // entries.
        const QString selected = chipSelected_.value(lang).toString();
        for (const StatusEntry& status : chipStatuses_) {
            const QString label = status.value(lang).toString();
            // The lambda keeps its own copy of the status, because the loop's reference points
            // into chipStatuses_, which the next rebuild replaces.
            auto* chip = new AppFilterChip(label, label == selected, [this, status] { tapChip(status); });
            chip->setObjectName(QStringLiteral("deliveryStatusChip"));
            // The property holds the English name whatever language the label uses.
            chip->setProperty("status", status.value(QStringLiteral("en")).toString());
            l->addWidget(chip);
        }
    }
    l->addStretch(1);
    auto* scroll = static_cast<QScrollArea*>(chips_);
    // The old row is taken out first because setWidget() would delete it at once. If a tap leads
    // to a rebuild, the tapped chip is in that row and its handler is still running, hence
    // deleteLater() below.
    QWidget* old = scroll->takeWidget();
    scroll->setWidget(row);
    row->setAutoFillBackground(false);  // the scroll area fills what it holds
    if (old) old->deleteLater();
}

void OrdersDeliveryCompactShell::tapChip(const StatusEntry& status) {
    if (search_->field()->hasFocus()) return;
    text_->clear();
    page_->bloc().add(DeliveryFilteredStatus{status, false});
}

void OrdersDeliveryCompactShell::onFieldTapped() {
    // Text of spaces only counts as empty, so it resets the selection too; with "12" in the field
    // the tap changes nothing.
    if (!text_->text().trimmed().isEmpty()) return;
    page_->bloc().add(DeliveryInitialize{false, {OrderTarget::selectedStatus}});
}

void OrdersDeliveryCompactShell::openFilters() { filter_->open(); }

void OrdersDeliveryCompactShell::openSheet() {
    if (!controller_->isAttached()) {
        // Not laid out yet: look again after the next frame while the field still has focus.
        QPointer<OrdersDeliveryCompactShell> self(this);
        // The queued call runs when control returns to the event loop and enters openSheet()
        // again. It therefore repeats until the controller is attached, the shell is hidden or the
        // field loses focus.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && self->isVisible() && self->search_->field()->hasFocus()) self->openSheet();
            },
            Qt::QueuedConnection);
        return;
    }
    // The limit sits just under the 0.98 target, so a sheet that is already up, say at 0.975, is
    // not animated again, while one at 0.5 rises.
    if (controller_->size() < 0.97)
        controller_->animateTo(0.98, std::chrono::milliseconds(250), QEasingCurve::OutCubic);
}

// Losing focus does nothing, so the sheet stays where it is.
void OrdersDeliveryCompactShell::onFocus(bool focused) {
    if (focused) openSheet();
}

void OrdersDeliveryCompactShell::setCarouselPage(int index) {
    // Callers may step past either end: a forward swipe on page 1 asks for 2, is clamped to 1 and
    // returns on the next line.
    index = std::clamp(index, 0, 1);
    if (index == page_index_) return;
    page_index_ = index;
    carousel_->setCurrentIndex(index);
    bars_->update();
}

// Watches the field, the carousel and the bars without consuming their events: the base
// implementation returns false, so each widget still handles them itself.
bool OrdersDeliveryCompactShell::eventFilter(QObject* watched, QEvent* event) {
    if (search_ && watched == search_->field()) {
        if (event->type() == QEvent::FocusIn) onFocus(true);
    } else if (watched == carousel_) {
        if (event->type() == QEvent::MouseButtonPress) {
            pressed_ = true;
            pressX_ = static_cast<QMouseEvent*>(event)->position().x();
        } else if (event->type() == QEvent::MouseButtonRelease && pressed_) {
            pressed_ = false;
            // Only the distance between press and release counts. From 200 to 150 gives -50, past
            // the 40 px limit, so the next page shows; right to left flips the sign and the same
            // drag goes back. A shorter drag changes nothing.
            double dx = static_cast<QMouseEvent*>(event)->position().x() - pressX_;
            if (layoutDirection() == Qt::RightToLeft) dx = -dx;
            if (dx < -40) setCarouselPage(page_index_ + 1);
            else if (dx > 40) setCarouselPage(page_index_ - 1);
        }
    } else if (watched == bars_ && event->type() == QEvent::MouseButtonRelease) {
        // Swaps the two pages, 0 to 1 and 1 to 0, wherever on the bars the release falls.
        setCarouselPage(1 - page_index_);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace delivery
