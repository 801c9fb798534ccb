/*
 * Shows the stock of the bloc in one of two layouts and feeds search text, typed or scanned, back
 * to it. The constructor sets up the frame and asks for data; the first show and later resizes go
 * through layoutChanged(), which rebuilds the body when the width class flips. In the narrow
 * layout renderNarrow() turns each new bloc state into a list, a message or a skeleton, while the
 * wide body gets the bloc itself. Inline listening is on exactly while stopListening_ is set, and
 * starting or stopping it rebuilds the body too.
 */
#include "features/inventory/view/pages/inventory_screen.h"

#include <QResizeEvent>
#include <any>
#include <QTimer>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/routing/app_router.h"
#include "features/inventory/view/pages/inventory_add_product_page.h"
#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/widgets/desktop_barcode_scanner.h"
#include "features/inventory/view/widgets/inventory_filter_controls.h"
#include "features/inventory/view/widgets/inventory_header_row.h"
#include "features/inventory/view/widgets/inventory_scan_listening_banner.h"
#include "features/inventory/view/widgets/inventory_single_pane_body.h"
#include "features/inventory/view/widgets/inventory_texts.h"
#include "features/inventory/view/widgets/inventory_two_pane_card.h"
#include "features/inventory/view/widgets/inventory_view.h"
#include "core/helpers/detached.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/drawer/app_compact_settings_drawer.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/feedback/app_pull_to_refresh.h"
#include "ui_kit/widgets/frame/app_page_frame.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

namespace {

// Uses the device width, not the widget's own: 599 gives 20, 600 gives 29 and 1024 gives 35.
int sideInset(const QWidget* w) {
    const int width = ctx::deviceSizeWidth(w);
    if (width < 600) return 20;
    if (width < 1024) return 29;
    return 35;
}

}  // namespace

// The bloc and clock are read from services_, not from the parameter, which has been moved from by
// then; services_ must therefore stay declared before bloc_ and clock_.
InventoryScreen::InventoryScreen(InventoryPageServices services, std::optional<QString> initialQuery, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      bloc_(services_.bloc.get()),
      clock_(Clock::required(services_.clock, "InventoryScreen")) {
    setObjectName(QStringLiteral("inventoryScreen"));
    search_ = new TextController(QString(), this);
    const QString initial = initialQuery.value_or(QString()).trimmed();
    // A query from the route wins over the one the bloc still holds. The text is set before the
    // changed signal is connected, so searchIsEmpty_ is initialised by hand below.
    if (!initial.isEmpty()) search_->setText(initial);
    else if (bloc_ && !bloc_->state().stockQuery().isEmpty()) search_->setText(bloc_->state().stockQuery());
    searchIsEmpty_ = search_->isEmpty();
    connect(search_, &TextController::changed, this, [this](const QString& text) {
        const bool empty = text.isEmpty();
        // Acts only when the text turns empty or stops being empty: typing "a" hides the scan
        // button, and going on to "ab" does nothing.
        if (empty == searchIsEmpty_) return;
        searchIsEmpty_ = empty;
        if (scanButton_) scanButton_->setVisible(searchIsEmpty_ || isListening());
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new AppPageFrame(this);
    layout->addWidget(frame_);
    body_ = new QWidget(frame_);
    frame_->setBody(body_);
    // buildBody() and buildHeader() cast this layout to QVBoxLayout without a check, so its type
    // must not change.
    new QVBoxLayout(body_);

    if (bloc_) {
        // Changes that come before the narrow pane exists have no effect, as renderNarrow()
        // returns at once; buildBody() later draws the state current at that time.
        connect(bloc_, &BlocBase::stateChanged, this, [this] { renderNarrow(); });
        if (!initial.isEmpty()) bloc_->searchChanged(initial);
        else bloc_->started();
    }
    ThemeFollower::install(this, [this] {
        // A cleared language no longer matches the current one, so renderNarrow() gets past its
        // "nothing changed" test and redraws texts for the same stock.
        shownLanguage_.clear();
        // wide_ is empty until the first show, when there is no header to rebuild yet.
        if (wide_) buildHeader();
        if (searchBar_) {
            searchBar_->field()->setPlaceholderText(AppSearchBar::standardHint(this));
            searchBar_->field()->setAccessibleName(ctx::tr2(this, QStringLiteral("search"), QStringLiteral("بحث")));
        }
        renderNarrow();
    });
}

// The scanner is shared and may outlive this screen, so listening is ended here. The function is
// moved out first, which makes isListening() false while it runs.
InventoryScreen::~InventoryScreen() {
    if (stopListening_) {
        std::function<void()> stop = std::move(stopListening_);
        stopListening_ = nullptr;
        stop();
    }
}

void InventoryScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show builds the layout; resizes before it are skipped through shownOnce_, and
    // later shows keep what is there.
    if (shownOnce_) return;
    shownOnce_ = true;
    if (AppSessionScope* scope = AppSessionScope::maybeOf(this))
        connect(scope, &AppSessionScope::snapshotChanged, this, [this] {
            // The snapshot decides which header actions are permitted, so a new one needs a new
            // header.
            if (wide_) buildHeader();
        });
    layoutChanged();
}

void InventoryScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (shownOnce_) layoutChanged();
}

void InventoryScreen::layoutChanged() {
    const bool wide = ctx::isWide(this);
    // An empty wide_ lets the first call through. After that, resizing within the same width class
    // returns here and keeps the widgets.
    if (wide_ && *wide_ == wide) return;
    wide_ = wide;
    WideAppBar::Options bar;
    bar.searchLayout = true;
    bar.logoVariant = WideAppBarLogoVariant::tenant;
    bar.showBack = true;
    QPointer<InventoryScreen> self(this);
    bar.onBack = [self] {
        if (!self) return;
        if (AppRouter* router = inventory_texts::routerOf(self)) router->go(AppRoute::landing);
    };
    bar.showLanguageButton = true;
    bar.showThemeButton = true;
    bar.showSettings = true;
    bar.showNotifications = wide;
    auto* appBar = new WideAppBar(std::move(bar), frame_);
    appBar->setObjectName(QStringLiteral("inventoryAppBar"));
    if (QWidget* old = frame_->appBar()) old->deleteLater();
    frame_->setAppBar(appBar);
    frame_->setEndDrawer(wide ? nullptr : WideAppBar::buildAppCompactSettingsDrawer(this));
    buildBody();
    if (wide) {
        // Queued so that it runs after the current event, with the new body in place. A table
        // needs a numbered page: stock already loaded with real pagination is kept, while anything
        // else, such as a list loaded without it, asks for page 1.
        QMetaObject::invokeMethod(this, [self] {
            if (!self || !self->bloc_) return;
            const InventoryScopeState::Loaded* loaded = self->bloc_->state().stock.asLoaded();
            if (!loaded || loaded->pagination == kEmptyPagination) self->bloc_->goToPage(1);
        }, Qt::QueuedConnection);
    }
}

// A session scope, once found, has the last word: if its snapshot is null the answer is false,
// without trying chrome. No snapshot means no permission.
bool InventoryScreen::permission(bool addProduct) const {
    AppSessionSnapshotPtr snapshot;
    if (AppSessionScope* scope = AppSessionScope::maybeOf(this)) snapshot = scope->snapshot();
    else snapshot = chrome::snapshotOf(this);
    if (!snapshot) return false;
    return addProduct ? snapshot->canCreateMovingStockOrder() : snapshot->canAddLocationStock();
}

// Swaps an existing header in place, so the rest of the body stays untouched. After buildBody()
// has emptied the column header_ is null, and the new header goes in at index 0, above whatever
// follows.
void InventoryScreen::buildHeader() {
    InventoryHeaderRow::Options options;
    options.isWide = wide_.value_or(true);
    options.canAddProduct = permission(true);
    options.canCreateOrder = permission(false);
    QPointer<InventoryScreen> self(this);
    options.onAdd = [self] {
        if (self) self->onAdd();
    };
    options.onCreateOrder = [] {};
    auto* header = new InventoryHeaderRow(std::move(options), body_);
    if (header_) {
        body_->layout()->replaceWidget(header_, header);
        header_->deleteLater();
    } else {
        static_cast<QVBoxLayout*>(body_->layout())->insertWidget(0, header);
    }
    header_ = header;
}

// Needs wide_ to be set. The whole bar is built anew whenever listening starts or ends: during
// listening the button becomes a stop button in the error colour, and the field is disabled and
// loses its clear button.
void InventoryScreen::buildSearchBar() {
    const bool listening = isListening();
    AppToolbarIconButton::Options look;
    look.iconSize = listening ? 22 : 20;
    look.color = listening ? ThemeColor([](const QWidget* w) { return ctx::colorScheme(w).error; })
                           : ThemeColor([](const QWidget* w) { return ctx::colorScheme(w).primary; });
    QPointer<InventoryScreen> self(this);
    scanButton_ = new AppToolbarIconButton(listening ? QStringLiteral("player-stop") : QStringLiteral("barcode"),
                                           listening ? inventory_texts::cancel(this) : inventory_texts::scanABarcode(this),
                                           [self] {
                                               if (self) self->scanBarcode();
                                           },
                                           look);
    scanButton_->setObjectName(QStringLiteral("inventoryScanButton"));
    // While listening the button stays visible even with text in the field, as it is then the way
    // to stop.
    scanButton_->setVisible(searchIsEmpty_ || listening);
    AppSearchBar::Options options;
    options.semanticLabel = ctx::tr2(this, QStringLiteral("search"), QStringLiteral("بحث"));
    options.hintText = AppSearchBar::standardHint(this);
    options.debounce = std::chrono::milliseconds(250);
    options.onChanged = [self](const QString& text) {
        if (self && self->bloc_) self->bloc_->searchChanged(text);
    };
    options.onSubmitted = options.onChanged;
    options.onCleared = [self] {
        if (self && self->bloc_) self->bloc_->clearSearch();
    };
    options.trailing = {scanButton_};
    if (!*wide_ && bloc_) options.trailing.push_back(new InventoryFilterButton(*bloc_, clock_));
    options.enabled = !listening;
    options.showClearButton = !listening;
    options.clock = &clock_;
    searchBar_ = new AppSearchBar(search_, std::move(options));
    searchBar_->setObjectName(QStringLiteral("inventorySearchBar"));
    if (list_) list_->resetPaging();
}

// Null when not listening, which the panes receive as "no banner".
QWidget* InventoryScreen::scanBanner() {
    if (!isListening()) return nullptr;
    QPointer<InventoryScreen> self(this);
    auto* banner = new InventoryScanListeningBanner([self] {
        if (self) self->stopInlineListening();
    });
    banner->setObjectName(QStringLiteral("inventoryListeningBanner"));
    return banner;
}

// Needs wide_ to be set. The search text survives a rebuild because search_ belongs to the screen
// and not to the bar.
void InventoryScreen::buildBody() {
    auto* column = static_cast<QVBoxLayout*>(body_->layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        // A rebuild can start from a click on the scan button, which sits inside these widgets.
        // deleteLater() keeps them alive until that click has been handled; the layout item is
        // ours after takeAt() and goes at once.
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    // These point at widgets now due for deletion. A null header_ also makes buildHeader() insert
    // instead of replacing.
    header_ = nullptr;
    twoPane_ = nullptr;
    singlePane_ = nullptr;
    list_ = nullptr;
    const int inset = sideInset(this);
    column->setContentsMargins(inset, 16, inset, 16);
    column->setSpacing(16);
    // The search bar comes first because the pane constructors below take searchBar_.
    buildSearchBar();
    buildHeader();
    if (*wide_) {
        twoPane_ = new InventoryTwoPaneBody(*bloc_, clock_, searchBar_, body_);
        twoPane_->setScanBanner(scanBanner());
        column->addWidget(twoPane_, 1);
    } else {
        singlePane_ = new InventorySinglePaneBody(searchBar_, new InventoryActiveFiltersBar(*bloc_), body_);
        singlePane_->setScanBanner(scanBanner());
        column->addWidget(singlePane_, 1);
        // Forgets what the old pane showed, so the new, empty one is filled even when the stock
        // has not changed.
        shownStock_ = InventoryScopeState();
        shownLanguage_.clear();
        renderNarrow();
    }
}

QWidget* InventoryScreen::narrowContent() const { return singlePane_ ? singlePane_->content() : nullptr; }

// Does nothing in the wide layout, where singlePane_ is null. Stock, language and existing content
// are all compared, so a bloc change that touches other parts of the state leaves the pane alone.
void InventoryScreen::renderNarrow() {
    if (!singlePane_ || !bloc_) return;
    const InventoryScopeState& stock = bloc_->state().stock;
    const QString language = inventory_texts::textLanguage(this);
    if (stock == shownStock_ && language == shownLanguage_ && singlePane_->content()) return;
    // Read before shownStock_ is overwritten, as it describes the previous state.
    const bool wasLoaded = shownStock_.isLoaded();
    shownStock_ = stock;
    shownLanguage_ = language;
    QPointer<InventoryBloc> bloc = bloc_;
    if (const InventoryScopeState::Loaded* loaded = stock.asLoaded()) {
        if (!loaded->items.isEmpty()) {
            // From one loaded state to the next the same list widget is kept and only its items
            // change, as when loadMore() brings another page. After a skeleton, message or error a
            // new list is made.
            if (!list_ || !wasLoaded) {
                list_ = new InvetoryView([bloc] {
                    if (bloc) bloc->loadMore();
                }, clock_);
                new AppPullToRefresh(list_, [bloc] {
                    if (bloc) bloc->started();
                });
                singlePane_->setContent(list_);
            }
            // The flag is inverted: true means there is more to load.
            list_->setItems(loaded->items, !loaded->hasReachedMax);
            return;
        }
        // setContent() puts the message in the list's place, so the pointer is dropped and the
        // next non-empty result creates a new list.
        list_ = nullptr;
        const bool searched = !loaded->query.isEmpty();
        auto* feedback = new AppFeedbackState(searched ? inventory_texts::noItemsFound(this) : inventory_texts::noStockedItems(this),
                                              searched ? QStringLiteral(":/widgets/animations/no_search_result.json")
                                                       : QStringLiteral(":/widgets/animations/empty_box_lottie.json"));
        feedback->setObjectName(QStringLiteral("inventoryListFeedback"));
        singlePane_->setContent(feedback);
        return;
    }
    list_ = nullptr;
    if (const InventoryScopeState::Error* error = stock.asError()) {
        AppFeedbackState::Options options;
        options.isError = true;
        options.onRetry = [bloc] {
            if (bloc) bloc->started();
        };
        // The failure's own text in the current language is preferred; an empty one falls back to
        // a general wording.
        const QString own = ctx::isAr(this) ? error->failure.ar : error->failure.en;
        auto* feedback = new AppFeedbackState(own.isEmpty() ? inventory_texts::noStockedItems(this) : own,
                                              QStringLiteral(":/widgets/animations/error.json"), options);
        feedback->setObjectName(QStringLiteral("inventoryListError"));
        singlePane_->setContent(feedback);
        return;
    }
    // Reached by every state that is neither loaded nor an error.
    auto* skeleton = AppSkeleton::list(this, 4, [this](int) { return AppSkeleton::card(this, 100, false); }, 4);
    skeleton->setObjectName(QStringLiteral("inventoryListSkeleton"));
    singlePane_->setContent(skeleton);
}

void InventoryScreen::scanBarcode() {
    if (services_.useCamera) {
        // The screen is passed as an argument, not captured: the lambda object is gone after this
        // statement, while the coroutine keeps copies of its parameters across the co_await.
        detached([](QPointer<InventoryScreen> self) -> QCoro::Task<> {
            AppRouter* router = self ? inventory_texts::routerOf(self) : nullptr;
            if (!router) co_return;
            const std::any result = co_await router->push(AppRoute::inventoryScanner);
            // The screen may have been destroyed while the scanner page was open, so the guard is
            // tested again.
            if (!self) co_return;
            // The pointer form of any_cast gives null for an empty result, as when the scanner was
            // closed without a code, where the reference form would throw.
            if (const QString* code = std::any_cast<QString>(&result)) self->applyScannedBarcode(*code);
        }(this));
        return;
    }
    if (isListening()) stopInlineListening();
    else startInlineListening();
}

// A missing or blank code leaves the current search alone. Otherwise " 123 " becomes "123" in the
// field, and the bloc is told directly instead of relying on the bar's delayed callback.
void InventoryScreen::applyScannedBarcode(std::optional<QString> code) {
    if (!code) return;
    const QString trimmed = code->trimmed();
    if (trimmed.isEmpty()) return;
    search_->setText(trimmed);
    if (bloc_) bloc_->searchChanged(trimmed);
    if (searchBar_) searchBar_->field()->setFocus();
}

void InventoryScreen::startInlineListening() {
    if (isListening() || !services_.scanner) return;
    // An old search is dropped in both the field and the bloc, so listening starts from the
    // unfiltered stock.
    if (!search_->isEmpty()) {
        search_->clear();
        if (bloc_) bloc_->clearSearch();
    }
    QPointer<InventoryScreen> self(this);
    // The returned function ends the listening and also serves as the listening flag, so it must
    // be stored before buildBody() reads isListening(). The callbacks hold a guarded pointer,
    // since the shared scanner may outlive the screen.
    stopListening_ = services_.scanner->listenSilently(
        this,
        [self](QString code) -> QCoro::Task<> {
            if (self) self->applyScannedBarcode(code);
            co_return;
        },
        [self] {
            if (self) self->stopInlineListening();
        });
    buildBody();
}

// Also called when nothing is listening, and then changes nothing. The earlier state is noted
// first because stopListening_ is cleared before stop() runs; if stop() leads back here, that
// inner call sees no listening and neither clears nor rebuilds again.
void InventoryScreen::stopInlineListening() {
    const bool was = isListening();
    if (stopListening_) {
        std::function<void()> stop = std::move(stopListening_);
        stopListening_ = nullptr;
        stop();
    }
    // Ending the listening also drops the text in the field, including a code applied while it was
    // on.
    if (was && !search_->isEmpty()) {
        search_->clear();
        if (bloc_) bloc_->clearSearch();
    }
    if (was) buildBody();
}

void InventoryScreen::onAdd() {
    // The add page receives the same services, scanner included, so this screen gives up listening
    // first.
    stopInlineListening();
    if (!bloc_) return;
    bloc_->resetSourceCatalog();
    if (ctx::isWide(this)) {
        // Created without a parent, so nobody owns the page until the side sheet takes it; the
        // coroutine deletes it if the screen is already gone.
        auto* page = new InventoryAddProductPage(services_, true);
        detached([](QPointer<InventoryScreen> self, QWidget* content, QString label) -> QCoro::Task<> {
            if (!self) {
                delete content;
                co_return;
            }
            co_await AppModal::sideSheet(self, content, std::move(label), 1.0 / 3.0, SideSheetModalOptions{});
        }(this, page, ctx::tr2(this, QStringLiteral("Add Product"), QStringLiteral("إضافة منتج"))));
        return;
    }
    if (AppRouter* router = inventory_texts::routerOf(this)) detached([](QPointer<AppRouter> r) -> QCoro::Task<> {
        if (r) co_await r->push(AppRoute::inventoryAddProduct);
    }(router));
}
