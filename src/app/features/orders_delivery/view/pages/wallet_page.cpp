/*
 * Draws the wallet held by the delivery state holder and sends it the requests for more data.
 * Showing or resizing the view picks the compact or the wide layout and builds a fresh widget
 * tree; state changes then go through render(), which compares them with a copy of what was last
 * drawn and redraws the cards and the history. Requests run the other way: opening, pulling,
 * retrying and paging add events to the state holder, and the answer comes back as a state change.
 * The widget pointers refer to the current tree, so a rebuild has to replace them all.
 */
#include "features/orders_delivery/view/pages/wallet_page.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/shared/carousel_models.h"
#include "features/orders_delivery/view/widgets/shared/delivery_buttons.h"
#include "features/orders_delivery/view/widgets/shared/delivery_text.h"
#include "features/orders_delivery/view/widgets/shared/operation_follower.h"
#include "features/orders_delivery/view/widgets/wallet/wallet_amount_tile.h"
#include "features/orders_delivery/view/widgets/wallet/wallet_balance_line.h"
#include "features/orders_delivery/view/widgets/wallet/wallet_header.h"
#include "features/orders_delivery/view/widgets/wallet/wallet_transaction_list.h"
#include "ui_kit/widgets/app_bar/compact_app_bar.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/app_pagination_scroll_controller.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/gradient_progress_bar.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/feedback/app_pull_to_refresh.h"
#include "ui_kit/widgets/frame/app_page_frame.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

namespace {

constexpr double kTriggerFraction = 0.95;
constexpr double kMinMovement = 85;
constexpr std::chrono::milliseconds kLoadMoreDelay{500};

// A box drawn with the outline-variant border.
class OutlinedBox final : public QWidget {
public:
    OutlinedBox() { setAttribute(Qt::WA_StyledBackground, false); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The colour is looked up at each paint, so a changed scheme needs no more than a repaint.
        p.setPen(QPen(ctx::colorScheme(this).outlineVariant, 1));
        p.setBrush(Qt::NoBrush);
        // A one-wide pen is centred on its path, so the half-pixel inset keeps the whole stroke
        // inside: a 100 by 50 box is outlined from (0.5, 0.5) to (99.5, 49.5) instead of losing
        // half the line at the edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};

QString twoDecimals(Money amount) { return amount.text(2); }

}  // namespace

// With 200 to collect and 50 collected this gives "50.00", "of 200.00", "25%" and a remainder of
// 150.00. When more was collected than the total, say 130 of 100, the difference of -30 is
// replaced by zero so that no negative amount shows. The figures are wrapped one by one, apart
// from the words, because the Arabic text around them runs right to left.
WalletTrackerText WalletTrackerText::of(const WalletBalance& balance, bool arabic) {
    const WalletFigures figures = WalletFigures::of(balance);
    Money remaining = figures.total - figures.collected;
    if (remaining.micros() < 0) remaining = Money();
    WalletTrackerText t;
    t.percentValue = figures.percent;
    t.collected = bidi::ltr(twoDecimals(figures.collected));
    t.ofTotal = (arabic ? QStringLiteral("من ") : QStringLiteral("of ")) + bidi::ltr(twoDecimals(figures.total));
    t.percent = bidi::ltr(QString::number(figures.percent) + u'%');
    t.remaining = (arabic ? QStringLiteral("المبلغ المتبقي: ") : QStringLiteral("Remaining Amount: ")) +
                  bidi::ltr(twoDecimals(remaining));
    return t;
}

// The header declares deps_ before bloc_, so bloc_ is read from the member that has already been
// filled and not from the moved-from parameter; swapping the two declarations would break this.
WalletView::WalletView(WalletPageDeps deps, QWidget* parent)
    : QWidget(parent), deps_(std::move(deps)), bloc_(deps_.bloc) {
    setObjectName(QStringLiteral("walletView"));
    // The page itself takes the focus when shown, not its first button.
    setFocusPolicy(Qt::ClickFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Passing this as the context ends the connection together with the view. Changes that arrive
    // before the first build are dropped by onState(); build() draws the current state itself.
    if (bloc_) connect(bloc_.data(), &BlocBase::stateChanged, this, [this] { onState(); });
    // Every opening reloads the first page and the totals.
    reload();
    // Nothing is built at this point: the layout depends on the width, so it waits for the first
    // show, and retranslate() returns early until then.
    ThemeFollower::install(this, [this] { retranslate(); });
}

WalletView::~WalletView() = default;

// The balance line exists only in the wide layout, so this is null in the compact one.
KitText* WalletView::balanceText() const { return balance_ ? balance_->text() : nullptr; }

// The paging marks go back to their start before the request. Without clearing askedAtCount_, a
// list that had asked at 10 rows and reloads to 10 rows again would not ask for its second page.
void WalletView::reload() {
    if (pagination_) pagination_->reset();
    askedAtCount_ = 0;
    if (bloc_) bloc_->add(DeliveryLoadWallet{});
}

// Replaces the whole tree, on the first show and whenever the layout changes. Deleting the frame
// takes its child widgets along, so the pointers into it are cleared at once: renderHistory() and
// renderCards() delete skeleton_, feedback_ and bar_ themselves and would otherwise delete them a
// second time. The null header_, transfer_ and balance_ also tell later code which layout is up.
void WalletView::build(bool wide) {
    wide_ = wide;
    built_ = true;
    delete frame_;
    list_ = nullptr;
    pagination_ = nullptr;
    skeleton_ = feedback_ = nullptr;
    header_ = nullptr;
    transfer_ = nullptr;
    balance_ = nullptr;
    balanceCaption_ = collected_ = total_ = percent_ = remaining_ = nullptr;
    bar_ = nullptr;
    card_ = cash_ = nullptr;
    barSlot_ = nullptr;

    auto* frame = new AppPageFrame;
    frame_ = frame;
    frame->setObjectName(QStringLiteral("walletFrame"));
    layout()->addWidget(frame);
    // The callback is copied into the handler, which therefore does not reach into the view while
    // the page is being left.
    const std::function<void()> pop = deps_.pop;
    auto back = [pop] {
        if (pop) pop();
    };
    // Only the wide bar is set here. The compact bar carries a translated title, so retranslate()
    // makes it, called near the end of this method.
    if (wide) {
        WideAppBar::Options bar;
        bar.onBack = back;
        bar.showBack = true;
        bar.showNotifications = false;
        bar.searchLayout = true;
        bar.showLanguageButton = true;
        bar.showThemeButton = true;
        bar.showSettings = true;
        bar.logoVariant = WideAppBarLogoVariant::tenant;
        frame->setAppBar(new WideAppBar(std::move(bar)));
    }
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("walletBody"));
    if (wide) {
        auto* row = new QHBoxLayout(body_);
        row->setContentsMargins(24, 16, 24, 0);
        row->setSpacing(24);
        // The stretch factors share the width 5 to 7. In a body 1224 wide, 48 of margins and 24 of
        // spacing leave 1152, which gives 480 to the summary and 672 to the history, as far as the
        // widgets' size limits allow.
        row->addWidget(buildWideColumn(), 5);
        row->addWidget(buildHistoryPane(), 7);
    } else {
        auto* column = new QVBoxLayout(body_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        QPointer<WalletView> self(this);
        // The header must exist before buildHistoryPane() runs, because that method ties the
        // list's scroll bar to header_ if it is set. Without a state holder it starts from an
        // empty section.
        header_ = new WalletHeader(bloc_ ? bloc_->state().wallet : WalletSection{}, [self] {
            if (self && self->deps_.openTransfer) self->deps_.openTransfer();
        }, this);
        column->addWidget(header_);
        column->addWidget(buildHistoryPane(), 1);
        // A gap of 5% of the device height, cut to whole pixels: 812 gives 40.6 and so 40.
        column->addSpacing(int(ctx::deviceSizeHeight(this) * 0.05));
    }
    frame->setBody(body_);
    frame->show();
    retranslate();
    render(true);
}

// Makes the wide summary with empty texts. retranslate() fills in the caption and the button
// label, renderCards() the figures, so the labels follow the language and the figures follow the
// state.
QWidget* WalletView::buildWideColumn() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* balanceCard = new OutlinedBox;
    balanceCard->setObjectName(QStringLiteral("walletBalanceCard"));
    auto* balanceColumn = new QVBoxLayout(balanceCard);
    balanceColumn->setContentsMargins(16, 16, 16, 16);
    balanceColumn->setSpacing(10);
    balanceCaption_ = new KitText({}, TextRole::bodyMedium);
    balanceCaption_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    balanceColumn->addWidget(balanceCaption_);
    balance_ = new WalletBalanceLine(this, QStringLiteral("walletBalance"));
    balanceColumn->addWidget(balance_);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    card_ = walletCardTile(this);
    cash_ = walletCashTile(this);
    tiles->addWidget(card_, 1);
    tiles->addWidget(cash_, 1);
    balanceColumn->addLayout(tiles);
    column->addWidget(balanceCard);

    auto* tracker = new OutlinedBox;
    tracker->setObjectName(QStringLiteral("walletTrackerCard"));
    auto* trackerColumn = new QVBoxLayout(tracker);
    trackerColumn->setContentsMargins(16, 16, 16, 16);
    trackerColumn->setSpacing(12);
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    first->addWidget(new SarIcon(18));
    collected_ = new KitText({}, TextRole::titleMedium);
    collected_->setObjectName(QStringLiteral("walletTrackerCollected"));
    collected_->setWeight(700);
    first->addWidget(collected_);
    first->addStretch(1);
    total_ = new KitText({}, TextRole::bodyMedium);
    total_->setObjectName(QStringLiteral("walletTrackerTotal"));
    total_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    first->addWidget(total_);
    trackerColumn->addLayout(first);
    // An empty row that holds the place between the two text lines; renderCards() puts a new
    // progress bar into it on each render.
    barSlot_ = new QHBoxLayout;
    barSlot_->setContentsMargins(0, 0, 0, 0);
    trackerColumn->addLayout(barSlot_);
    auto* last = new QHBoxLayout;
    percent_ = new KitText({}, TextRole::bodyMedium);
    percent_->setObjectName(QStringLiteral("walletTrackerPercent"));
    percent_->setWeight(600);
    last->addWidget(percent_);
    last->addStretch(1);
    remaining_ = new KitText({}, TextRole::bodyMedium);
    remaining_->setObjectName(QStringLiteral("walletTrackerRemaining"));
    remaining_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    last->addWidget(remaining_);
    trackerColumn->addLayout(last);
    column->addWidget(tracker);

    QPointer<WalletView> self(this);
    // The guarded pointer makes a press harmless once the view is gone, and openTransfer is
    // checked at the time of the press, so it may be left unset.
    transfer_ = new AppActionButton({}, [self] {
        if (self && self->deps_.openTransfer) self->deps_.openTransfer();
    }, styledButton(std::nullopt, QStringLiteral("arrows-exchange")));
    transfer_->setObjectName(QStringLiteral("walletTransfer"));
    column->addWidget(transfer_);
    column->addStretch(1);
    auto* scroll = seeThroughScrollArea(content);
    scroll->setObjectName(QStringLiteral("walletSummary"));
    return scroll;
}

// Prepares the column in which renderHistory() shows the rows, a skeleton or a feedback state. The
// list stays for the life of the tree and starts hidden; the other two are made when needed.
QWidget* WalletView::buildHistoryPane() {
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("walletHistory"));
    paneColumn_ = new QVBoxLayout(pane);
    paneColumn_->setContentsMargins(0, 0, 0, 0);
    paneColumn_->setSpacing(0);
    list_ = new WalletTransactionList;
    list_->hide();
    paneColumn_->addWidget(list_, 1);
    QPointer<OrdersDeliveryBloc> bloc = bloc_;
    AppPaginationScrollController::Options options;
    options.triggerFraction = kTriggerFraction;
    options.minMovement = kMinMovement;
    options.delay = kLoadMoreDelay;
    options.clock = deps_.clock;
    // Asks the live state and not the copy last drawn, so a page that has just been requested or
    // received counts at once. A state holder that is gone means there is nothing more to load.
    options.hasMore = [bloc] { return bloc && bloc->state().wallet.transactions.canLoadMore(); };
    pagination_ = new AppPaginationScrollController([bloc] {
        if (bloc) bloc->add(DeliveryLoadMoreWallet{});
    }, std::move(options), list_);
    pagination_->attach(list_);
    new AppPullToRefresh(list_, [this] { reload(); }, list_);
    // Only the compact layout has a header here, since build() clears header_ first. The header is
    // the connection's context, so the link ends with it, and the scroll position is passed on as
    // the amount to shrink.
    if (header_) {
        WalletHeader* header = header_;
        connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, header, [header](int value) { header->setShrinkOffset(value); });
    }
    return pane;
}

// Puts the texts in again in the current language. The compact bar is replaced as a whole because
// its title is one of its options; the wide bar is left as build() made it.
void WalletView::retranslate() {
    if (!built_) return;
    if (!wide_) {
        CompactAppBar::Options bar;
        bar.title = ctx::tr2(this, QStringLiteral("Wallet"), QStringLiteral("المحفظة"));
        const std::function<void()> pop = deps_.pop;
        bar.onBack = [pop] {
            if (pop) pop();
        };
        bar.showBack = true;
        bar.centerTitle = true;
        frame_->setAppBar(new CompactAppBar(std::move(bar)));
    }
    // These two exist only in the wide layout.
    if (balanceCaption_) balanceCaption_->setText(ctx::tr2(this, QStringLiteral("Balance"), QStringLiteral("الرصيد")));
    if (transfer_) transfer_->setLabel(ctx::tr2(this, QStringLiteral("Transfer"), QStringLiteral("تحويل")));
    // Forced, because the state may be unchanged while the drawn texts and colours are not.
    render(true);
}

void WalletView::onState() {
    if (!built_) return;
    render(false);
}

// Compares the state with the copy last drawn, so changes elsewhere in the delivery state do not
// rebuild anything here. A forced call skips that test.
void WalletView::render(bool force) {
    if (!built_ || !bloc_) return;
    const OrdersDeliveryState& state = bloc_->state();
    const bool walletChanged = !rendered_ || !(state.wallet == shownWallet_);
    // Only the wide tracker shows this balance, so a change to it alone redraws nothing in the
    // compact layout.
    const bool balanceChanged = wide_ && (!rendered_ || !(state.walletBalance == shownBalance_));
    if (!force && !walletChanged && !balanceChanged) return;
    // Has to be read before shownWallet_ is overwritten below. It lets the paging be reset once,
    // on the step into loading, and not again on further renders during the same load.
    const bool wasLoading = rendered_ && shownWallet_.transactions.isLoading();
    shownWallet_ = state.wallet;
    shownBalance_ = state.walletBalance;
    rendered_ = true;
    // A first page asked by the state holder itself (after a hand-over) starts the paging afresh.
    if (shownWallet_.transactions.isLoading() && !wasLoading && pagination_) {
        pagination_->reset();
        askedAtCount_ = 0;
    }
    renderCards();
    renderHistory();
}

// The compact header takes the whole section and does its own drawing; the rest of the method
// needs widgets that only buildWideColumn() makes.
void WalletView::renderCards() {
    const WalletSection& wallet = shownWallet_;
    if (header_) header_->setWallet(wallet);
    if (!wide_) return;
    showWalletFigures(wallet, balance_, card_, cash_, WalletTileForm::shortest);
    const WalletTrackerText tracker = WalletTrackerText::of(shownBalance_, arabicTexts(this));
    collected_->setText(tracker.collected);
    total_->setText(tracker.ofTotal);
    percent_->setText(tracker.percent);
    remaining_->setText(tracker.remaining);
    // The bar takes the scheme's colours when made: made again on each render.
    delete bar_;
    const ColorScheme& scheme = ctx::colorScheme(this);
    bar_ = new GradientProgressBar(tracker.percentValue, {scheme.primary, scheme.inversePrimary}, scheme.surfaceContainerHighest);
    bar_->setObjectName(QStringLiteral("walletTrackerBar"));
    bar_->setFixedHeight(8);
    // Deleting the old bar also removed it from this row, so the row holds one bar at a time.
    barSlot_->addWidget(bar_);
}

// Chooses one of four views: error, skeleton, empty state or rows. The previous feedback and
// skeleton are deleted first, and each of the first three branches hides and empties the list, so
// two views never stand in the column together.
void WalletView::renderHistory() {
    const PagedAsync<Transaction>& transactions = shownWallet_.transactions;
    const bool arabic = arabicTexts(this);
    QPointer<WalletView> self(this);
    auto retry = [self] {
        if (self) self->reload();
    };
    delete feedback_;
    feedback_ = nullptr;
    delete skeleton_;
    skeleton_ = nullptr;
    const int screenHeight = ctx::deviceSizeHeight(this);
    if (const auto* error = transactions.asError()) {
        list_->hide();
        list_->setTransactions({}, false);
        // A message that is blank after trimming gives way to the general one, so the error state
        // is not shown without words.
        QString message = failureMessageIn(error->failure, arabic).trimmed();
        if (message.isEmpty()) message = ctx::tr2(this, QStringLiteral("Something went wrong!"), QStringLiteral("حدث خطأ ما !"));
        AppFeedbackState::Options options;
        options.isError = true;
        options.onRetry = retry;
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, int(screenHeight * 0.04), 0, 0);
        auto* state = new AppFeedbackState(message, QStringLiteral(":/widgets/animations/empty_box_lottie.json"), options);
        state->setObjectName(QStringLiteral("walletError"));
        // The list and its own pull to refresh are hidden in this state, so the feedback widget
        // gets one too.
        new AppPullToRefresh(state, retry, state);
        column->addWidget(state, 1);
        feedback_ = holder;
        paneColumn_->addWidget(holder, 1);
        return;
    }
    // Errors were handled above, so this takes whatever else is not loaded, not just a running
    // load.
    if (!transactions.isLoaded()) {
        list_->hide();
        list_->setTransactions({}, false);
        auto* rows = new QWidget;
        auto* column = new QVBoxLayout(rows);
        column->setContentsMargins(16, 8, 16, 8);
        column->setSpacing(10);
        for (int i = 0; i < 3; ++i) column->addWidget(AppSkeleton::box(12, std::nullopt, 64));
        column->addStretch(1);
        skeleton_ = AppSkeleton::wrap(rows);
        skeleton_->setObjectName(QStringLiteral("walletSkeleton"));
        paneColumn_->addWidget(skeleton_, 1);
        return;
    }
    const QList<Transaction> items = transactions.itemsOrEmpty();
    if (items.isEmpty()) {
        list_->hide();
        list_->setTransactions({}, false);
        AppFeedbackState::Options options;
        options.animationHeight = screenHeight * 0.1;
        auto* state = new AppFeedbackState(ctx::tr2(this, QStringLiteral("No wallet transactions yet"),
                                                    QStringLiteral("لم يتم إجراء أي تحويلات بعد")),
                                           QStringLiteral(":/widgets/animations/empty_box_lottie.json"), options);
        state->setObjectName(QStringLiteral("walletEmpty"));
        new AppPullToRefresh(state, retry, state);
        feedback_ = state;
        paneColumn_->addWidget(state, 1);
        return;
    }
    // The progress row stays while a further page loads, so the list's extent holds still.
    list_->setTransactions(items, transactions.meta() && transactions.meta()->hasMore);
    list_->show();
    // Several renders may happen before the event loop runs again; the flag makes them share one
    // check. The check is queued so that it runs after the shown rows have had their place in the
    // layout settled.
    if (!askQueued_) {
        askQueued_ = true;
        QMetaObject::invokeMethod(this, [self] {
            if (self) self->askIfUnscrollable();
        }, Qt::QueuedConnection);
    }
}

// Loads further pages when the rows are too few to scroll, as scrolling could then never ask for
// them. The flag is cleared first so that later renders can queue a new check even if this one
// stops early, for example because the list has been hidden meanwhile.
void WalletView::askIfUnscrollable() {
    askQueued_ = false;
    if (!list_ || !list_->isVisible() || !pagination_ || !bloc_) return;
    const PagedAsync<Transaction>& transactions = bloc_->state().wallet.transactions;
    const int count = int(transactions.itemsOrEmpty().size());
    // Once per page shown: a failed further page, which leaves the rows, asks nothing again.
    if (count <= askedAtCount_ || !transactions.canLoadMore()) return;
    // Lays the rows out now, so that the scroll range tested next is that of the new rows.
    list_->doItemsLayout();
    // The count is noted only if a page was really asked for. Having asked at 10 rows, a failure
    // leaves 10 and stops here next time, while a new page that makes it 20 may ask again.
    if (pagination_->askIfUnscrollable(true)) askedAtCount_ = count;
}

// A hidden view does not build; showEvent() checks the width when it appears. While visible, only
// crossing between the two layouts rebuilds the tree.
void WalletView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!isVisible()) return;
    const bool wide = ctx::isWide(this);
    if (!built_ || wide != wide_) build(wide);
}

void WalletView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    const bool wide = ctx::isWide(this);
    QWidget* focused = QApplication::focusWidget();
    // Takes the focus if nobody has it, if its holder is hidden or if it sits on a child of this
    // view. A visible widget elsewhere keeps it.
    if (!focused || !focused->isVisible() || isAncestorOf(focused)) setFocus();
    if (!built_ || wide != wide_) {
        build(wide);
        // build() has already rendered, and its body is new and showing.
        return;
    }
    // The compact body comes back when the page is current again.
    if (body_) body_->show();
    // Forced so that rows which were hidden with the page queue their paging check again;
    // askIfUnscrollable() gives up on a list that is not visible.
    render(true);
}

// A spontaneous hide comes from the window system, such as minimising the window, and leaves the
// body alone; only a hide made by the application empties the compact page.
void WalletView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Another route on top: the compact body is empty until the page is current again.
    if (!wide_ && body_ && event->spontaneous() == false) body_->hide();
}

WalletPage::WalletPage(WalletPageDeps deps, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("walletPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Made without a parent; adding it to the layout hands it to this page, which then owns it.
    content_ = new WalletView(std::move(deps));
    column->addWidget(content_);
}

}  // namespace delivery
