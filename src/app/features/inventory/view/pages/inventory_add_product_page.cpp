/*
 * Lets the user find a product by text or barcode and add it to inventory, on one widget that
 * switches between a search view and a scan view. Searches and barcode lookups go to the shared
 * bloc, and its state changes come back through onState, which matches add results to the adds
 * sent from the review tile and redraws through render. Scanned codes enter through onScanned,
 * which decides whether a review or an error is shown. The theme callback rebuilds frame, search
 * row and content in that order. Leaving the page stops the scanner and resets the source catalog
 * held by the bloc.
 */
#include "features/inventory/view/pages/inventory_add_product_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/widgets/added_header.h"
#include "features/inventory/view/widgets/add_product_result_list.h"
#include "features/inventory/view/widgets/add_product_tile.h"
#include "features/inventory/view/widgets/desktop_barcode_scanner.h"
#include "features/inventory/view/widgets/inventory_scan_listening_banner.h"
#include "features/inventory/view/widgets/inventory_texts.h"
#include "features/inventory/view/widgets/recent_scan_chip.h"
#include "features/inventory/view/widgets/scan_feedback_banner.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/drawer/app_compact_settings_drawer.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/frame/app_page_frame.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/app_modal_shell.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

namespace {

// Needs a widget to pick the language. The text serves both as the sheet's subtitle and as the
// prompt shown before a search.
QString promptText(const QWidget* c) {
    return ctx::tr2(c, QStringLiteral("Search or scan a product to add it to inventory"),
                    QStringLiteral("ابحث عن منتج أو امسح الباركود لإضافته إلى المخزون"));
}

}  // namespace

// services_ is filled first, since the bloc pointer and the clock are both read from it.
InventoryAddProductPage::InventoryAddProductPage(InventoryPageServices services, bool modal, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      bloc_(services_.bloc.get()),
      clock_(Clock::required(services_.clock, "InventoryAddProductPage")),
      modal_(modal) {
    setObjectName(QStringLiteral("inventoryAddProductPage"));
    setFocusPolicy(Qt::StrongFocus);
    search_ = new TextController(QString(), this);
    // An add result already in the shared state when the page opens is taken as seen, so onState
    // does not treat it as new.
    if (bloc_) lastAction_ = bloc_->state().addProductAction;

    auto* body = new QWidget;
    column_ = new QVBoxLayout(body);
    // In a sheet the body has no margins of its own; a routed page gets 24 at the sides and 20
    // above and below.
    column_->setContentsMargins(modal ? 0 : 24, modal ? 0 : 20, modal ? 0 : 24, modal ? 0 : 20);
    column_->setSpacing(16);
    contentHost_ = new QVBoxLayout;
    contentHost_->setContentsMargins(0, 0, 0, 0);
    column_->addLayout(contentHost_, 1);

    body_ = body;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!modal) {
        auto* frame = new AppPageFrame(this);
        WideAppBar::Options bar;
        bar.showBack = true;
        QPointer<InventoryAddProductPage> self(this);
        bar.onBack = [self] {
            if (self) self->back();
        };
        bar.logoVariant = WideAppBarLogoVariant::tenant;
        bar.showNotifications = false;
        bar.showSettings = true;
        frame->setAppBar(new WideAppBar(std::move(bar), frame));
        frame->setBody(body);
        layout->addWidget(frame);
        frame_ = frame;
    }
    if (bloc_) {
        // Connected once contentHost_ exists, because a state change in search mode goes straight
        // to render, which puts widgets into that layout.
        connect(bloc_, &BlocBase::stateChanged, this, [this] { onState(); });
        bloc_->resetSourceCatalog();
    }
    ThemeFollower::install(this, [this] {
        buildFrame();
        buildSearchRow();
        // Forgetting the drawn language gets past the early return in renderSearch, so the prompt,
        // spinner or message is made again even though the catalog has not changed.
        shownLanguage_.clear();
        render();
    });
}

// Works per language: a theme change alone leaves the frame as it is. The routed page keeps its
// frame and gets a new end drawer, while the sheet replaces its whole shell because title and
// subtitle are fixed when it is made.
void InventoryAddProductPage::buildFrame() {
    const QString language = inventory_texts::textLanguage(this);
    if (language == frameLanguage_) return;
    frameLanguage_ = language;
    if (!modal_) {
        auto* frame = static_cast<AppPageFrame*>(frame_.data());
        if (frame) frame->setEndDrawer(ctx::isWide(this) ? nullptr : WideAppBar::buildAppCompactSettingsDrawer(this));
        return;
    }
    // The sheet's own header, in the page's language; the body moves over.
    body_->setParent(nullptr);
    // The body has to be detached before this line, since deleting a Qt parent deletes its
    // children too. On the first pass frame_ is null and the delete does nothing.
    delete frame_;
    AppModalShell::Options shell;
    shell.title = ctx::tr2(this, QStringLiteral("Add Product"), QStringLiteral("إضافة منتج"));
    shell.subtitle = promptText(this);
    shell.showClose = true;
    QPointer<InventoryAddProductPage> self(this);
    shell.onClose = [self] {
        if (self) self->back();
    };
    shell.expand = true;
    auto* frame = new AppModalShell(body_, std::move(shell), this);
    frame->setObjectName(QStringLiteral("addProductShell"));
    layout()->addWidget(frame);
    // setParent hides a widget, so the body that was detached above must be shown again
    // explicitly.
    body_->show();
    frame_ = frame;
}

// closing_ is set first because QPointers to this page are still valid while this destructor runs;
// a lookup resuming at that moment sees the flag and leaves. Stopping and resetting here covers
// closings that did not go through back().
InventoryAddProductPage::~InventoryAddProductPage() {
    closing_ = true;
    errorTimer_.reset();
    stopListening();
    if (bloc_) bloc_->resetSourceCatalog();
}

// Makes a new button and bar for the current mode instead of updating the old ones. The typed text
// survives because it lives in search_, which belongs to the page. In scan mode the field is
// disabled, has no clear button, and the button becomes a stop button in the error colour.
void InventoryAddProductPage::buildSearchRow() {
    const bool scan = mode_ == Mode::scan;
    AppToolbarIconButton::Options look;
    look.iconSize = 20;
    look.color = scan ? ThemeColor([](const QWidget* w) { return ctx::colorScheme(w).error; })
                      : ThemeColor([](const QWidget* w) { return ctx::colorScheme(w).primary; });
    QPointer<InventoryAddProductPage> self(this);
    scanButton_ = new AppToolbarIconButton(scan ? QStringLiteral("player-stop") : QStringLiteral("barcode"),
                                           scan ? inventory_texts::cancel(this) : inventory_texts::scanABarcode(this),
                                           [self] {
                                               if (!self) return;
                                               // With a camera the button opens the camera scanner
                                               // route and mode_ stays as it is; without one it
                                               // toggles keyboard scanning on this page.
                                               if (self->services_.useCamera) {
                                                   if (AppRouter* router = inventory_texts::routerOf(self))
                                                       detached([](QPointer<AppRouter> r) -> QCoro::Task<> {
                                                           // The router comes in as a parameter because
                                                           // parameters are kept in the coroutine's own frame,
                                                           // while captures would die with the temporary lambda
                                                           // at the first suspension.
                                                           if (r) co_await r->push(AppRoute::inventoryAddScanner);
                                                       }(router));
                                                   return;
                                               }
                                               self->setMode(self->mode_ == Mode::scan ? Mode::search : Mode::scan);
                                           },
                                           look);
    scanButton_->setObjectName(QStringLiteral("addProductScanButton"));
    AppSearchBar::Options options;
    options.semanticLabel = ctx::tr2(this, QStringLiteral("search"), QStringLiteral("بحث"));
    options.hintText = ctx::tr2(this, QStringLiteral("Search by product name, SKU, or barcode"),
                                QStringLiteral("ابحث باسم المنتج أو SKU أو الباركود"));
    options.debounce = std::chrono::milliseconds(250);
    options.onChanged = [self](const QString& text) {
        if (!self || !self->bloc_) return;
        self->bloc_->sourceCatalogSearchChanged(text);
        // The reset comes after the empty text is reported, so clearing the field ends with the
        // catalog reset. Submitting a text goes to the bloc without this step.
        if (text.isEmpty()) self->bloc_->resetSourceCatalog();
    };
    options.onSubmitted = [self](const QString& text) {
        if (self && self->bloc_) self->bloc_->sourceCatalogSearchChanged(text);
    };
    options.trailing = {scanButton_};
    options.enabled = !scan;
    options.showClearButton = !scan;
    options.clock = &clock_;
    auto* bar = new AppSearchBar(search_, std::move(options));
    bar->setObjectName(QStringLiteral("addProductSearchBar"));
    // The first bar goes in at index 0, above the content; later ones take the old one's place.
    // The old bar is deleted later, not at once, because this can run inside the click handler of
    // the scan button it carries.
    if (searchBar_) {
        column_->replaceWidget(searchBar_, bar);
        searchBar_->deleteLater();
    } else {
        column_->insertWidget(0, bar);
    }
    searchBar_ = bar;
}

// Switches between the views; asking for the current mode does nothing. Both directions drop the
// item under review and empty the search text, so a scanned code does not linger as a query and a
// typed one does not linger under the scanner. The list of recent scans is kept.
void InventoryAddProductPage::setMode(Mode mode) {
    if (mode == mode_) return;
    const Mode previous = mode_;
    // Set before the text and catalog are cleared, because a state change arriving in between
    // makes onState choose by mode_.
    mode_ = mode;
    reviewed_.reset();
    if (mode == Mode::scan) {
        if (!search_->isEmpty()) {
            search_->clear();
            if (bloc_) bloc_->resetSourceCatalog();
        }
        startListening();
    } else {
        stopListening();
        if (previous == Mode::scan && !search_->isEmpty()) {
            search_->clear();
            if (bloc_) bloc_->resetSourceCatalog();
        }
    }
    buildSearchRow();
    shownLanguage_.clear();
    render();
    // The page itself takes the keyboard focus, so it does not stay in the search field.
    setFocus();
}

// stopListening_ doubles as the listening flag: it holds the scanner's stop function while
// listening and is empty otherwise. That makes a second call harmless, and without a scanner the
// page simply does not listen.
void InventoryAddProductPage::startListening() {
    if (isListening() || !services_.scanner) return;
    QPointer<InventoryAddProductPage> self(this);
    stopListening_ = services_.scanner->listenSilently(
        this,
        [self](QString code) -> QCoro::Task<> {
            if (self) co_await self->onScanned(std::move(code));
        },
        [self] {
            if (self) self->setMode(Mode::search);
        });
}

void InventoryAddProductPage::stopListening() {
    if (!stopListening_) return;
    // The function is moved out and the member emptied before the call. If stopping led back here
    // through the cancel callback and setMode, the nested call would find nothing to stop and
    // return. The explicit null is needed because a moved-from std::function has no guaranteed
    // value.
    std::function<void()> stop = std::move(stopListening_);
    stopListening_ = nullptr;
    stop();
}

// Looks up one code at a time; codes that arrive during a lookup are dropped, not queued.
QCoro::Task<> InventoryAddProductPage::onScanned(QString code) {
    if (processing_ || !bloc_) co_return;
    const std::chrono::milliseconds now = clock_.elapsed();
    // The same code is ignored for 2000 ms after it was last accepted. Accepted at 5000 ms, it is
    // dropped at 6500 ms and accepted again at 7000 ms. A dropped repeat does not extend the
    // window, and a different code is not held back by it.
    if (lastCode_ == code && lastScanAt_ && now - *lastScanAt_ < kRepeatWindow) co_return;
    lastCode_ = code;
    lastScanAt_ = now;
    processing_ = true;
    setFocus();
    search_->setText(code);
    bloc_->sourceCatalogSearchChanged(code);
    QPointer<InventoryAddProductPage> self(this);
    QPointer<InventoryBloc> bloc = bloc_;
    const std::optional<InventoryItemEntity> item = co_await bloc->findItemByBarcode(code);
    // The page may have been destroyed during the wait, so this check must come before any member
    // is touched.
    if (!self || self->closing_) co_return;
    processing_ = false;
    if (!item) {
        showScanError(code);
    } else {
        // The found item replaces an earlier review, and the error goes together with its timer so
        // that no later timeout redraws the tile.
        reviewed_ = item;
        scanError_.reset();
        errorTimer_.reset();
        render();
    }
    setFocus();
}

// The old timer is dropped first, so a second unknown code gets its own full 4000 ms. The review
// is cleared as well, because renderScan shows a reviewed item in preference to an error.
void InventoryAddProductPage::showScanError(const QString& code) {
    errorTimer_.reset();
    reviewed_.reset();
    scanError_ = code;
    QPointer<InventoryAddProductPage> self(this);
    errorTimer_ = clock_.singleShot(kErrorShown, [self] {
        if (!self) return;
        self->scanError_.reset();
        self->render();
    });
    render();
}

void InventoryAddProductPage::onState() {
    if (!bloc_) return;
    const InventoryState& state = bloc_->state();
    // Compared with the last one seen, so that unrelated state changes do not count one result
    // twice.
    if (state.addProductAction != lastAction_) {
        lastAction_ = state.addProductAction;
        const qint64 id = lastAction_.itemId;
        auto it = reviewAdds_.find(id);
        // A result belongs to this page's reviews only if an add for that item is still awaited.
        // Two adds of item 7 give a count of 2; the first answer lowers it to 1, the second to 0
        // and removes the entry. Adds sent from the search list have no entry and are passed over
        // here.
        if (lastAction_.kind != InventoryAddProductState::Kind::initial && it != reviewAdds_.end() && it->count > 0) {
            // Copied before the erase below, which would invalidate the entry it comes from.
            const InventoryItemEntity item = it->item;
            if (--it->count == 0) reviewAdds_.erase(it);
            if (lastAction_.kind == InventoryAddProductState::Kind::success) {
                // A later scan may have put another item under review; that one stays open. A
                // failed add uses up its count but leaves the review in place.
                if (reviewed_ && reviewed_->itemId == id) reviewed_.reset();
                recent_.prepend(RecentScan{item, lastAction_.quantity});
                if (mode_ == Mode::scan) render();
            }
            if (mode_ == Mode::scan) setFocus();
        }
    }
    // Scan content is not redrawn on every state change, since renderScan would replace the review
    // tile while the user is working in it.
    if (mode_ == Mode::search) render();
}

void InventoryAddProductPage::showContent(QWidget* widget) {
    // Deleted later because the call can come from a button inside the old content, such as the
    // banner's dismiss action.
    if (content_ && content_ != widget) content_->deleteLater();
    // Checked while content_ still names the old widget, so results_ does not keep pointing at a
    // list about to be deleted.
    if (content_ == results_ && widget != results_) results_ = nullptr;
    content_ = widget;
    if (widget) contentHost_->addWidget(widget, 1);
}

void InventoryAddProductPage::render() {
    if (!bloc_) return;
    if (mode_ == Mode::scan) return renderScan();
    renderSearch();
}

// Non-empty results keep one list widget and give it new rows on each state change. The other
// views are single widgets made again when the catalog or the language differs from what was last
// drawn.
void InventoryAddProductPage::renderSearch() {
    const InventoryState& state = bloc_->state();
    const QString language = inventory_texts::textLanguage(this);
    const InventoryScopeState& catalog = state.sourceCatalog;
    if (const InventoryScopeState::Loaded* loaded = catalog.asLoaded(); loaded && !loaded->items.isEmpty()) {
        if (!results_ || content_ != results_) {
            results_ = new AddProductResultList(*bloc_, clock_);
            showContent(results_);
        }
        shownCatalog_ = catalog;
        shownLanguage_ = language;
        results_->setRows(loaded->items, state.addingItems, loaded->isLoadingMore);
        return;
    }
    // Without this, an unrelated state change would replace the spinner or message with a fresh
    // copy.
    if (catalog == shownCatalog_ && language == shownLanguage_ && content_) return;
    shownCatalog_ = catalog;
    shownLanguage_ = language;
    if (catalog.isLoading()) {
        auto* holder = new QWidget;
        auto* center = new QVBoxLayout(holder);
        center->addWidget(new AppSpinner(32), 0, Qt::AlignCenter);
        holder->setObjectName(QStringLiteral("addProductLoading"));
        return showContent(holder);
    }
    if (const InventoryScopeState::Error* error = catalog.asError()) {
        AppFeedbackState::Options options;
        options.isError = true;
        QPointer<InventoryBloc> bloc = bloc_;
        options.onRetry = [bloc] {
            if (bloc) bloc->retrySourceCatalog();
        };
        // The failure's own text in the page's language is preferred; if that is empty, the
        // general "no items" text stands in.
        const QString own = ctx::isAr(this) ? error->failure.ar : error->failure.en;
        auto* feedback = new AppFeedbackState(own.isEmpty() ? inventory_texts::noItemsFound(this) : own,
                                              QStringLiteral(":/widgets/animations/error.json"), options);
        feedback->setObjectName(QStringLiteral("addProductError"));
        return showContent(feedback);
    }
    // Non-empty lists returned earlier, so a loaded catalog that gets here has no items.
    if (catalog.isLoaded()) {
        auto* feedback = new AppFeedbackState(inventory_texts::noItemsFound(this), QStringLiteral(":/widgets/animations/no_search_result.json"));
        feedback->setObjectName(QStringLiteral("addProductNoResults"));
        return showContent(feedback);
    }
    auto* prompt = new AppFeedbackState(promptText(this), QStringLiteral(":/widgets/animations/search.json"));
    prompt->setObjectName(QStringLiteral("addProductPrompt"));
    showContent(prompt);
}

// Builds the whole scan view anew: the listening banner, then either the review tile or the error,
// then the recent scans.
void InventoryAddProductPage::renderScan() {
    shownCatalog_ = InventoryScopeState();
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("addProductScan"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QPointer<InventoryAddProductPage> self(this);
    auto* banner = new InventoryScanListeningBanner([self] {
        if (self) self->setMode(Mode::search);
    });
    banner->setObjectName(QStringLiteral("addProductListeningBanner"));
    column->addWidget(banner);
    // The previous tile goes away with the old content, so the pointer is cleared before a new one
    // may be made.
    reviewTile_ = nullptr;
    if (reviewed_) {
        AddProductTile::Options options;
        options.lockExpanded = true;
        options.showCard = true;
        options.onCompleted = [](qint64) {};  // the answer comes through the holder
        // Held by value because reviewed_ may be reset or replaced before the tile reports that it
        // sent the add.
        const InventoryItemEntity sent = *reviewed_;
        options.onSent = [self, sent] {
            if (!self) return;
            // The first send creates the entry with a count of 0 and raises it to 1; onState
            // lowers it again when the answer comes.
            ReviewAdd& entry = self->reviewAdds_[sent.itemId];
            entry.item = sent;
            ++entry.count;
        };
        reviewTile_ = new AddProductTile(*bloc_, *reviewed_, std::move(options), inner);
        reviewTile_->setObjectName(QStringLiteral("review-%1").arg(sent.itemId));
        column->addWidget(reviewTile_);
    } else if (scanError_) {
        ScanFeedbackBanner::Options options;
        options.tone = ScanFeedbackTone::error;
        options.title = inventory_texts::noItemsFound(this);
        options.detail = *scanError_;
        options.icon = QStringLiteral("search-off");
        options.onDismiss = [self] {
            if (!self) return;
            self->errorTimer_.reset();
            self->scanError_.reset();
            self->render();
        };
        auto* error = new ScanFeedbackBanner(std::move(options), inner);
        error->setObjectName(QStringLiteral("addProductScanError"));
        column->addWidget(error);
    }
    if (!recent_.isEmpty()) {
        // The header counts entries, not units: adding 3 and then 2 of the same item makes two
        // chips and a count of 2.
        column->addWidget(new AddedHeader(inventory_texts::added(this), int(recent_.size()), {}, inner));
        for (const RecentScan& r : recent_) {
            auto* chip = new RecentScanChip(r.item, r.quantity, std::nullopt, false, inner);
            chip->setObjectName(QStringLiteral("recentScan"));
            column->addWidget(chip);
        }
    }
    column->addStretch();
    scroll->setWidget(inner);
    results_ = nullptr;
    showContent(scroll);
}

// Stops the scanner and resets the catalog before leaving. A sheet pops the modal route around it;
// a routed page asks the router to pop.
void InventoryAddProductPage::back() {
    stopListening();
    if (bloc_) bloc_->resetSourceCatalog();
    if (modal_) {
        if (ModalRoute* route = ModalRoute::enclosing(this)) route->pop();
        return;
    }
    if (AppRouter* router = inventory_texts::routerOf(this)) router->maybePop();
}
