/*
 * Draws the point of sale's main screen: a top bar, a body of panes under it, and a reload overlay
 * and a busy scrim that can cover both. Taps become events of the orders, catalog and scanner
 * holders; the orders and catalog holders announce their new state through stateChanged, and the
 * page then redraws or passes the change on. The page keeps which main view is shown, and the body
 * compares that, its width and the active tab's view mode with what it last built, to rebuild just
 * what differs. Catalog category and search text travel both ways: changes go to the orders
 * holder, and a tab switch restores the tab's saved ones. Asynchronous work runs detached and
 * checks a QPointer after waiting, since the page may be gone by then.
 */
#include "features/point_of_sale/view/pages/pos_shell_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "core/helpers/detached.h"
#include "core/services/printing/thermal_printer_service_contract.h"
#include "features/point_of_sale/view/catalog_pane.h"
#include "features/point_of_sale/view/order_pane.h"
#include "features/point_of_sale/view/pos_catalog_bloc.h"
#include "features/point_of_sale/view/pos_customer_selection_flow.h"
#include "features/point_of_sale/view/pos_customers_bloc.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/pos_scanner_bloc.h"
#include "features/point_of_sale/view/state/pos_session_gate_bloc.h"
#include "features/point_of_sale/view/widgets/pos_delete_confirmation_modal.h"
#include "features/point_of_sale/view/widgets/pos_icon_view.h"
#include "features/point_of_sale/view/widgets/pos_order_drawer.h"
#include "features/point_of_sale/view/widgets/pos_order_tabs.h"
#include "features/point_of_sale/view/widgets/quick_actions_bar.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/app_bar/vanto_icon_button.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/drawer/app_compact_settings_drawer.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"
#include "ui_kit/widgets/frame/app_page_frame.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/setting_modal.h"

namespace {

// Where a pane of another screen will stand until it is given.
class PosPaneSlot : public QWidget {
public:
    // The name is both the text shown and the end of the object name, so "PaymentPane" gives a
    // slot findable as posSlot_PaymentPane.
    PosPaneSlot(const QString& name, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("posSlot_") + name);
        auto* column = new QVBoxLayout(this);
        auto* text = new KitText(name, TextRole::titleMedium, this);
        text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        text->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        column->addStretch(1);
        column->addWidget(text);
        column->addStretch(1);
    }
};

// The outlined view pill of the wide bar: the view a tap switches to.
class ViewPill : public PosPillButton {
public:
    explicit ViewPill(std::function<void()> onTap) : PosPillButton(std::move(onTap), 0.45, 0) {
        setObjectName(QStringLiteral("posViewPill"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 0, 14, 0);
        row->setSpacing(6);
        // Made without a parent: the row is already installed on the pill, so adding the icon to
        // it makes the icon the pill's child.
        icon_ = new PosIconView(QStringLiteral("barcode"), 18, [](const QWidget* w) { return ctx::colorScheme(w).primary; });
        label_ = new KitText(QString(), TextRole::labelLarge, this);
        label_->setWeight(700);
        label_->setMaxLines(1);
        label_->setColor([](const QWidget* w) { return ctx::colorScheme(w).primary; });
        // Lets a press on the text fall through to the pill, which holds the tap handler.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon_, 0, Qt::AlignVCenter);
        row->addWidget(label_, 0, Qt::AlignVCenter);
    }
    // Shows the destination, not the current view: with the catalog showing, the pill carries the
    // barcode and "Scanner". The accessible name is set from the same text so that the two cannot
    // drift apart.
    void set(bool catalogView) {
        icon_->setIcon(catalogView ? QStringLiteral("barcode") : QStringLiteral("category"));
        label_->setText(catalogView ? ctx::tr2(this, QStringLiteral("Scanner"), QStringLiteral("الماسح الضوئي"))
                                    : ctx::tr2(this, QStringLiteral("Catalog"), QStringLiteral("المنتجات")));
        setAccessibleName(label_->text());
    }
    QString text() const { return label_->text(); }

private:
    PosIconView* icon_;
    KitText* label_;
};

// Black at 26 % over the page with a centred progress indicator.
class BusyScrim : public QWidget {
public:
    explicit BusyScrim(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("posBusyScrim"));
        auto* column = new QVBoxLayout(this);
        column->addWidget(new AppSpinner(36, 3, QColor(Qt::white), this), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // int(0.26 * 255) is 66, the alpha out of 255.
        p.fillRect(rect(), QColor(0, 0, 0, int(0.26 * 255)));
    }
    // Accepting the press ends it here; the default handler would ignore it and let it travel on
    // to the parent page.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

// A missing key and a JSON null both give no value, while an empty string stays an empty string.
// Other scalars are turned into text, so a number 5 reads as "5"; an array or object has no text
// form and reads as empty.
std::optional<QString> textOf(const QJsonObject& object, const char* key) {
    const QJsonValue v = object.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (v.isString()) return v.toString();
    return v.toVariant().toString();
}

}  // namespace

// The clock is taken from deps_, not from the parameter, which has been moved from by then.
PosShellPage::PosShellPage(PosShellDependencies dependencies, QWidget* parent)
    : QWidget(parent), deps_(std::move(dependencies)), clock_(Clock::required(deps_.clock, "PosShellPage")) {
    setObjectName(QStringLiteral("posShellPage"));
    Scope::provide<PosOrdersBloc>(this, deps_.orders);
    Scope::provide<PosCatalogBloc>(this, deps_.catalog);
    // Customers, scanner, session gate and printer are optional and provided only when given.
    // Orders and catalog are used without a check from here on, so both must be set.
    if (deps_.customers) Scope::provide<PosCustomersBloc>(this, deps_.customers);
    if (deps_.scanner) Scope::provide<PosScannerBloc>(this, deps_.scanner);
    if (deps_.sessionGate) Scope::provide<PosSessionGateBloc>(this, deps_.sessionGate);
    if (deps_.printer) Scope::provide<ThermalPrinterServiceContract>(this, deps_.printer);

    // Start-up: the search text, the two catalogs, the view, then the two readings run on.
    searchCtrl_ = std::make_unique<TextController>();
    if (deps_.customers) deps_.customers->add(PosCustomersStarted{});
    deps_.catalog->add(PosCatalogStarted{});
    const PosOrdersState& orders = deps_.orders->state();
    // Must be set before the body is made: PosShellBody's constructor calls refresh(), which reads
    // activeView() to choose the main pane to build.
    activeView_ = orders.catalogView ? PosMainView::catalog : PosMainView::scanner;
    // The three last values start from the present state, so the first notification is not
    // mistaken for a change. Otherwise a first orders update would overwrite the search text and
    // catalog filter with the tab's saved ones.
    lastActiveTabIndex_ = orders.activeTabIndex;
    lastCategoryId_ = deps_.catalog->state().selectedCategoryId;
    lastSearchQuery_ = deps_.catalog->state().searchQuery;

    frame_ = new AppPageFrame(this);
    buildTopBar();
    body_ = new PosShellBody(*this, deps_, searchCtrl_.get(), frame_);
    frame_->setBody(body_);
    // Created after the frame, so it stacks above it; later siblings such as the reload overlay
    // need an explicit raise().
    scrim_ = new BusyScrim(this);
    scrim_->hide();

    // Connected once the body and the bar exist, because both handlers lead to code that uses them
    // without a null check.
    connect(deps_.orders, &BlocBase::stateChanged, this, [this] { onOrdersState(); });
    connect(deps_.catalog, &BlocBase::stateChanged, this, [this] { onCatalogState(); });
    renderTopBar(deps_.orders->state());
    refreshCompactChrome();

    // These come last because a task runs at once up to its first wait: with no cashier reader,
    // loadCashierInfo goes straight through and rebuilds the bar while still inside this
    // constructor.
    detached(initOrderCounter());
    detached(loadCashierInfo());
}

PosShellPage::~PosShellPage() = default;

QCoro::Task<> PosShellPage::initOrderCounter() {
    QPointer<PosShellPage> self(this);
    // A copy held in the coroutine's frame, so the callable outlives the page if the page is
    // destroyed during the read.
    std::function<QCoro::Task<Result<qint64>>()> read = deps_.lastSequence;
    std::optional<qint64> sequence;
    if (read) {
        const Result<qint64> last = co_await read();
        if (last) sequence = *last;  // else no counter and no tab; New Order still works
    }
    // From here members are reached through self, as the wait above may have outlasted the page.
    if (!self) co_return;
    if (sequence) {
        self->deps_.orders->add(PosOrdersInitCounter{*sequence});
        // Tabs that already exist in the orders holder are kept; a first order is opened only when
        // there are none, and only after the counter was sent.
        if (!self->deps_.orders->state().hasTabs()) self->deps_.orders->add(PosOrdersCreateNewOrder{});
    }
    // Set on failure too: it means the reading has ended, not that a counter was found.
    self->counterDone_ = true;
}

// Reads the stored cashier text and takes the name and role from it. A missing reader, a failed
// read, an empty result or text that is not a JSON object all end the same way: no name, no role,
// and the bar still refreshed.
QCoro::Task<> PosShellPage::loadCashierInfo() {
    QPointer<PosShellPage> self(this);
    std::function<QCoro::Task<Result<std::optional<QString>>>()> read = deps_.cashierInfo;
    std::optional<QString> info;
    if (read) {
        const Result<std::optional<QString>> stored = co_await read();
        if (stored) info = *stored;
    }
    if (!self) co_return;
    std::optional<QString> name, role;
    if (info) {
        const QJsonDocument doc = QJsonDocument::fromJson(info->toUtf8());
        if (doc.isObject()) {
            name = textOf(doc.object(), "name");
            role = textOf(doc.object(), "role");
        }
    }
    self->cashierName_ = name;
    self->cashierRole_ = role;
    self->cashierDone_ = true;
    // The bar was first built before the name was known; buildSettingsButton puts the current
    // cashierName_ into the pill when it runs again.
    self->bar_->rebuild();
    // Without the reset, refreshCompactChrome would find the mode unchanged and return, leaving a
    // drawer with the old profile.
    self->compactChrome_.reset();
    self->refreshCompactChrome();
}

// Makes the bar once. The parts whose look depends on state or width are kept as members, so
// renderTopBar can update them in place.
void PosShellPage::buildTopBar() {
    const bool compact = !ctx::isWide(this);
    newOrder_ = WideAppBar::buildIconButton(
        QStringLiteral("plus"), [this] { deps_.orders->add(PosOrdersCreateNewOrder{}); },
        ctx::tr2(this, QStringLiteral("New Order"), QStringLiteral("طلب جديد")), compact);
    newOrder_->setObjectName(QStringLiteral("posNewOrder"));

    // Holds both forms of the tab list, the strip and the selector; renderTopBar shows one of them
    // according to the width.
    tabsSlot_ = new QWidget;
    tabsSlot_->setObjectName(QStringLiteral("posOrderTabs"));
    auto* tabsRow = new QHBoxLayout(tabsSlot_);
    tabsRow->setContentsMargins(12, 0, 12, 0);
    tabsRow->setSpacing(0);
    // Selecting goes by position, but deleting goes by order id, which confirmDeleteTab looks up
    // again in the current tabs.
    strip_ = new PosOrderTabStrip([this](int index) { deps_.orders->add(PosOrdersSelectTab{index}); },
                                  [this](qint64 id) { confirmDeleteTab(id); }, tabsSlot_);
    selector_ = new PosOrderTabSelector([this] { showOrderTabsMenu(); }, tabsSlot_);
    tabsRow->addWidget(strip_, 1);
    tabsRow->addWidget(selector_, 0, Qt::AlignCenter);

    pillSlot_ = new QWidget;
    auto* pillRow = new QHBoxLayout(pillSlot_);
    pillRow->setContentsMargins(0, 0, 8, 0);
    pill_ = new ViewPill([this] { toggleScanner(); });
    pillRow->addWidget(pill_);

    WideAppBar::Options o;
    o.showBack = true;
    o.onBack = [this] { handlePosBack(); };
    o.leading = {newOrder_};
    o.titleWidget = tabsSlot_;
    o.actions = {pillSlot_};
    o.showNotifications = false;
    o.showSettings = true;
    o.compactMenuIcon = true;
    // Taken while the constructor runs, before the cashier is known; openSettings gathers profile
    // and options afresh for its modal.
    o.settingsProfile = settingsProfile();
    o.settingsOptions = settingsOptions();
    o.settingsButtonBuilder = [this](QWidget*, std::function<void()> tap, bool narrow) {
        return buildSettingsButton(narrow, std::move(tap));
    };
    o.logoVariant = WideAppBarLogoVariant::tenant;
    bar_ = new WideAppBar(std::move(o), frame_);
    bar_->setObjectName(QStringLiteral("posTopBar"));
    frame_->setAppBar(bar_);
}

// The tap offered by the bar is left unnamed and unused; both forms of the button call
// openSettings instead.
QWidget* PosShellPage::buildSettingsButton(bool compact, std::function<void()>) {
    // The tap reads the profile and the options as they are now (the cashier loads later).
    if (compact) {
        auto* menu = WideAppBar::buildIconButton(QStringLiteral("menu-2"), [this] { openSettings(); },
                                                 ctx::tr2(this, QStringLiteral("Menu"), QStringLiteral("القائمة")), true);
        menu->setObjectName(QStringLiteral("appBarSettings"));
        return menu;
    }
    return pos_settings::cashierPill(this, cashierName_, [this] { openSettings(); });
}

void PosShellPage::openSettings() {
    // On a compact page the end drawer serves as the menu; on a wide one, or with no drawer
    // installed, the modal opens.
    if (!ctx::isWide(this) && frame_->hasEndDrawer()) {
        frame_->openEndDrawer();
        return;
    }
    // A language switch from the menu reopens it with the cashier's entries in the new language.
    QPointer<PosShellPage> self(this);
    auto rebuild = [self] {
        return self ? SettingModal::Options{self->settingsProfile(), self->settingsOptions(), std::nullopt, {}}
                    : SettingModal::Options{};
    };
    SettingModal::Options o{settingsProfile(), settingsOptions(), std::nullopt, rebuild};
    // The lambda captures nothing and takes its values as parameters on purpose. Parameters are
    // moved into the coroutine's frame, while captures would live in this temporary lambda and be
    // gone when the coroutine resumes.
    detached([](QPointer<QWidget> at, SettingModal::Options options) -> QCoro::Task<> {
        if (at) co_await SettingModal::show(at, std::move(options));
    }(QPointer<QWidget>(bar_), std::move(o)));
}

// Serves both forms of the menu: an open drawer is closed first, and only without one is the
// topmost modal popped.
void PosShellPage::closeMenu() {
    if (frame_->isDrawerOpen()) {
        frame_->closeDrawer();
        return;
    }
    if (ModalHost* host = ModalHost::maybeOf(this); host && host->top()) host->pop();
}

void PosShellPage::refreshCompactChrome() {
    const bool compact = !ctx::isWide(this);
    // compactChrome_ is empty until the first build and after a reset, and an empty value equals
    // neither true nor false, so the drawer is then rebuilt whatever the width.
    if (compactChrome_ == compact) return;
    // Returning before compactChrome_ is updated keeps the mismatch on record, so a later call
    // with the drawer closed still does the replacement.
    if (frame_->isDrawerOpen()) return;  // replaced on the next change
    compactChrome_ = compact;
    // Installed on wide pages as well; openSettings checks the width before using it.
    frame_->setEndDrawer(WideAppBar::buildAppCompactSettingsDrawer(this, settingsProfile(), settingsOptions(),
                                                                   drawerOnlyOptions()));
}

// Binds the menu entries to the page. Entries whose dependency was not supplied, such as printer
// settings or navigation, do nothing when tapped.
PosSettingsActions PosShellPage::settingsActions() {
    PosSettingsActions a;
    a.closeMenu = [this] { closeMenu(); };
    a.cashInOut = [this] { showCustomSnackBarOverlay(this, ctx::tr2(this, QStringLiteral("Coming soon"), QStringLiteral("قريبًا"))); };
    a.printerSettings = [this] {
        if (std::function<QCoro::Task<>(QWidget*)> open = deps_.printerSettings)
            detached([](QPointer<QWidget> at, std::function<QCoro::Task<>(QWidget*)> show) -> QCoro::Task<> {
                if (at) co_await show(at);
            }(QPointer<QWidget>(this), std::move(open)));
    };
    a.reloadData = [this] { handleReloadData(); };
    a.closeSession = [this] { closeSession(); };
    a.showCatalog = [this] { switchMainView(); };
    a.go = [this](AppRoute route) {
        if (deps_.go) deps_.go(route);
    };
    return a;
}

SettingProfileConfig PosShellPage::settingsProfile() const { return pos_settings::profile(this, cashierName_, cashierRole_); }
std::vector<SettingOptionConfig> PosShellPage::settingsOptions() { return pos_settings::options(this, settingsActions()); }
std::vector<SettingOptionConfig> PosShellPage::drawerOnlyOptions() {
    return pos_settings::drawerOnlyOptions(this, settingsActions());
}

void PosShellPage::onOrdersState() {
    const PosOrdersState& state = deps_.orders->state();
    // Compares positions, so redraws within the same tab leave the search field alone. Going from
    // tab 0 to tab 1 puts tab 1's saved query in the field and sends its category and query to the
    // catalog.
    if (state.hasTabs() && lastActiveTabIndex_ != state.activeTabIndex) {
        const CatalogViewState& saved = state.activeTab().catalog;
        searchCtrl_->setText(saved.searchQuery);
        deps_.catalog->add(PosCatalogRestoredFromTab{saved.selectedCategoryId, std::nullopt, saved.searchQuery,
                                                     saved.preSearchCategoryId, std::nullopt});
    }
    // Recorded even when there are no tabs, so the next comparison is made against the latest
    // index.
    lastActiveTabIndex_ = state.activeTabIndex;
    body_->refresh();
    renderTopBar(state);
}

void PosShellPage::onCatalogState() {
    const PosCatalogState& s = deps_.catalog->state();
    // The catalog also reports changes that touch neither category nor query; those stop here and
    // send nothing to the orders holder.
    if (s.selectedCategoryId == lastCategoryId_ && s.searchQuery == lastSearchQuery_) return;
    // Remembered before the event is added, so a further catalog notification with the same values
    // is stopped by the check above.
    lastCategoryId_ = s.selectedCategoryId;
    lastSearchQuery_ = s.searchQuery;
    // The counterpart of the restore in onOrdersState: the category held before the search goes
    // along with the current choice.
    deps_.orders->add(PosOrdersUpdateCatalogSelection{s.selectedCategoryId, s.searchQuery, deps_.catalog->preSearchCategoryId()});
}

void PosShellPage::renderTopBar(const PosOrdersState& state) {
    const bool compact = !ctx::isWide(this);
    strip_->setVisible(!compact);
    selector_->setVisible(compact);
    // Only the form that shows gets the state; the hidden one goes stale. Any change of width must
    // therefore be followed by this method, as resizeEvent does.
    if (compact) selector_->setState(state);
    else strip_->setState(state);
    // While the active tab is in payment or collecting, the body covers the main pane, so the pill
    // for switching that pane is hidden.
    const bool paying = state.hasTabs() && (state.activeTab().viewMode == PosViewMode::payment ||
                                            state.activeTab().viewMode == PosViewMode::collecting);
    // The cast holds because buildTopBar makes pill_ as a ViewPill; the type lives in this file's
    // unnamed namespace.
    static_cast<ViewPill*>(pill_)->set(state.catalogView);
    pill_->setVisible(!compact && !paying);
    // Set on each render so that the tooltip follows a language change.
    static_cast<VantoIconButton*>(newOrder_)->setToolTip(ctx::tr2(this, QStringLiteral("New Order"), QStringLiteral("طلب جديد")));
}

void PosShellPage::setShowReloadOverlay(bool show) {
    // A repeated request is dropped, so a second reload tap cannot stack another overlay.
    if (show == showReloadOverlay_) return;
    showReloadOverlay_ = show;
    if (show) {
        overlay_ = new ReloadDataOverlay(deps_.reload, [this] { setShowReloadOverlay(false); }, clock_, this);
        overlay_->setGeometry(rect());
        overlay_->show();
        overlay_->raise();
        // Raising the overlay would otherwise put it over a scrim that is blocking the page.
        if (scrim_->isVisible()) scrim_->raise();
    } else if (overlay_) {
        // The member is cleared first, so resizeEvent no longer touches the overlay. Deletion is
        // deferred because the close callback was handed to the overlay itself, and it may still
        // be running that code.
        ReloadDataOverlay* gone = overlay_;
        overlay_ = nullptr;
        gone->hide();
        gone->deleteLater();
    }
}

void PosShellPage::setPreparingCloseSession(bool preparing) {
    isPreparingCloseSession_ = preparing;
    scrim_->setGeometry(rect());
    scrim_->setVisible(preparing);
    if (preparing) scrim_->raise();
}

// The page's own activeView_ flips first, so refresh() sees that it differs from the built view
// and replaces the main pane. The orders holder is told afterwards; the pill is drawn from its
// catalogView.
void PosShellPage::toggleScanner() {
    activeView_ = activeView_ == PosMainView::catalog ? PosMainView::scanner : PosMainView::catalog;
    body_->refresh();
    deps_.orders->add(PosOrdersChangeView{});
    if (deps_.scanner) deps_.scanner->add(PosScannerOpened{});
}

void PosShellPage::switchMainView() {
    // PosOrdersChangeView names no target view, so it is sent only when the view really changes
    // here.
    if (activeView_ == PosMainView::catalog) return;
    activeView_ = PosMainView::catalog;
    body_->refresh();
    deps_.orders->add(PosOrdersChangeView{});
}

void PosShellPage::handleReloadData() { setShowReloadOverlay(true); }

// Goes back one step at a time: collecting is paused or cancelled, payment returns to the order,
// and only otherwise is the route left. With a receipt on a collecting tab, back does nothing.
void PosShellPage::handlePosBack() {
    const PosOrdersState& state = deps_.orders->state();
    if (state.hasTabs()) {
        const SectionState& tab = state.activeTab();
        if (tab.viewMode == PosViewMode::collecting) {
            if (tab.hasReceipt()) return;
            // Collection with tenders entered is paused; with an empty tender list it is
            // cancelled.
            if (!tab.payment.tenders.empty()) deps_.orders->add(PosOrdersPauseCollection{});
            else deps_.orders->add(PosOrdersCancelCollection{});
            return;
        }
        if (tab.viewMode == PosViewMode::payment) {
            deps_.orders->add(PosOrdersSwitchView{PosViewMode::order});
            return;
        }
    }
    if (deps_.popRoute) deps_.popRoute();
}

// Asks before removing a tab, but first applies the rules for tabs that may not go: one with a
// receipt or locked payments is left alone, and one that is collecting is at most paused, when it
// is the active tab.
void PosShellPage::confirmDeleteTab(qint64 orderId) {
    const PosOrdersState& state = deps_.orders->state();
    int index = -1;
    for (std::size_t i = 0; i < state.tabs.size(); ++i)
        if (state.tabs[i].order.id == orderId) index = int(i);
    // The order may have left the tabs since the strip or the menu was drawn.
    if (index < 0) return;
    const SectionState& tab = state.tabs[std::size_t(index)];
    if (tab.hasReceipt()) return;
    if (tab.viewMode == PosViewMode::collecting) {
        if (index == state.activeTabIndex) deps_.orders->add(PosOrdersPauseCollection{});
        return;
    }
    if (tab.hasLockedPayments()) return;
    const QString id = QString::number(orderId);
    // The confirmation holds the orders holder and the id as text, not the page or the tab
    // reference, since tabs can change while the question is open.
    QPointer<PosOrdersBloc> orders(deps_.orders);
    std::function<QCoro::Task<>()> onConfirm = [orders, id]() -> QCoro::Task<> {
        if (orders) orders->add(PosOrdersRemoveTab{id});
        co_return;
    };
    // The isolated "#" and number keep their left-to-right order inside the Arabic sentence.
    detached(PosDeleteConfirmationModal(
        this, ctx::tr2(this, QStringLiteral("Delete Order"), QStringLiteral("حذف الطلب")),
        ctx::tr2(this, QStringLiteral("Are you sure you want to delete order #") + id + QStringLiteral("?"),
                 QStringLiteral("هل أنت متأكد أنك تريد حذف الطلب رقم ") + bidi::ltr(QLatin1Char('#') + id) + QStringLiteral("؟")),
        ctx::tr2(this, QStringLiteral("Delete"), QStringLiteral("حذف")), std::move(onConfirm)));
}

void PosShellPage::showOrderTabsMenu() {
    const PosOrdersState& state = deps_.orders->state();
    if (!state.hasTabs()) return;
    // The rule is worked out once from the whole state, then combined with each tab's own
    // condition below.
    const bool deletable = pos_tabs::deletableRule(state);
    std::vector<OrderTabPopupItem> items;
    for (std::size_t i = 0; i < state.tabs.size(); ++i) {
        const SectionState& tab = state.tabs[i];
        OrderTabPopupItem item{pos_tabs::label(this, tab.order.id), int(i) == state.activeTabIndex,
                               OrderTabMenuAction::select(int(i)), std::nullopt};
        if (pos_tabs::offersDelete(tab, deletable)) item.onDelete = OrderTabMenuAction::deletion(int(i));
        items.push_back(std::move(item));
    }
    QPointer<PosShellPage> self(this);
    PosOrderTabsMenu::open(selector_, std::move(items), [self](std::optional<OrderTabMenuAction> action) {
        if (!self || !action) return;
        const OrderTabMenuAction chosen = *action;
        // After the menu's frame, and only while the page stands.
        QTimer::singleShot(0, self, [self, chosen] {
            if (!self) return;
            // The state is read again because the menu was built from an earlier one. The index of
            // a deletion is checked against the present tabs, and confirmDeleteTab then applies
            // its own rules.
            const PosOrdersState& now = self->deps_.orders->state();
            if (chosen.isDelete) {
                if (chosen.index >= 0 && chosen.index < int(now.tabs.size()))
                    self->confirmDeleteTab(now.tabs[std::size_t(chosen.index)].order.id);
            } else {
                self->deps_.orders->add(PosOrdersSelectTab{chosen.index});
            }
        });
    });
}

void PosShellPage::closeSession() {
    // A tab that collects or holds an approved card could not be finalised once the session is closed.
    for (const SectionState& tab : deps_.orders->state().tabs) {
        // Looks at all tabs, not just the active one. A tab back in the order view still blocks
        // closing if it has locked payments, while a tab with a receipt does not.
        if (!tab.hasReceipt() && (tab.viewMode == PosViewMode::collecting || tab.hasLockedPayments())) {
            showCustomSnackBarOverlay(this,
                                      ctx::tr2(this, QStringLiteral("Finish or cancel the open payment first"),
                                               QStringLiteral("أكمل الدفع المفتوح أو ألغِه أولاً")),
                                      true);
            return;
        }
    }
    // The scrim must go up before the task starts: without a closeSession callable the task
    // finishes at once and hides it, and the reverse order would leave the scrim showing.
    setPreparingCloseSession(true);
    detached(runCloseSession());
}

QCoro::Task<> PosShellPage::runCloseSession() {
    QPointer<PosShellPage> self(this);
    std::function<QCoro::Task<>(QWidget*)> show = deps_.closeSession;
    if (show) co_await show(this);  // its failures end as the sheet's message, never thrown
    if (self) self->setPreparingCloseSession(false);
}

void PosShellPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The frame, overlay and scrim are not in a layout, so their geometry is set by hand at each
    // resize.
    frame_->setGeometry(rect());
    if (overlay_) overlay_->setGeometry(rect());
    scrim_->setGeometry(rect());
    // The new width may have crossed the compact limit, which changes both the drawer and which
    // form of the tab list shows.
    refreshCompactChrome();
    renderTopBar(deps_.orders->state());
}

bool PosShellPage::event(QEvent* event) {
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::LanguageChange) {
        if (deps_.orders) {
            // The drawer's texts are fixed when it is built, so a language change has to force a
            // rebuild even though the width is the same.
            compactChrome_.reset();
            // Put off to the next turn of the event loop, after the change event itself has been
            // handled; as the timer's context, the page cancels it if destroyed first.
            QTimer::singleShot(0, this, [this] {
                refreshCompactChrome();
                renderTopBar(deps_.orders->state());
            });
        }
    }
    return QWidget::event(event);
}

PosShellBody::PosShellBody(PosShellPage& page, PosShellDependencies& deps, TextController* search, QWidget* parent)
    : QWidget(parent), page_(page), deps_(deps), search_(search) {
    setObjectName(QStringLiteral("posShellBody"));
    refresh();
}

// Searches the present main pane, so it is null while the scanner view is built.
CatalogPane* PosShellBody::catalogPane() const { return main_ ? main_->findChild<CatalogPane*>() : nullptr; }

// The body's own width decides whether the pane is proportional, but the share is taken of the
// device width: 1600 gives 528.
int PosShellBody::orderPaneWidth() const {
    if (width() >= PosShellPage::kWideFrom) return int(0.33 * ctx::deviceSizeWidth(this));
    return PosShellPage::kFixedOrderPaneWidth;
}

// May be called at any time: it works out the layout from state and width, then rebuilds only what
// no longer matches. Payment and collecting take precedence over the width.
void PosShellBody::refresh() {
    const PosOrdersState& state = deps_.orders->state();
    const PosViewMode mode = state.hasTabs() ? state.activeTab().viewMode : PosViewMode::order;
    if (mode == PosViewMode::payment) layout_ = Layout::payment;
    else if (mode == PosViewMode::collecting) layout_ = Layout::collecting;
    else layout_ = width() >= PosShellPage::kTwoPanesFrom ? Layout::twoPanes : Layout::drawer;

    if (layout_ == Layout::payment || layout_ == Layout::collecting) {
        // The pane is kept while its kind stays the same, so a resize or state change does not
        // discard it. Moving from payment to collecting replaces it.
        if (paymentKind_ != layout_) {
            if (payment_) {
                payment_->hide();
                payment_->deleteLater();
            }
            const bool paying = layout_ == Layout::payment;
            const std::function<QWidget*(QWidget*)>& make = paying ? deps_.paymentPane : deps_.collectionPane;
            // An absent factory and one that returns null are treated alike: the named slot stands
            // in.
            payment_ = make ? make(this) : nullptr;
            if (!payment_)
                payment_ = new PosPaneSlot(paying ? QStringLiteral("PaymentPane") : QStringLiteral("PaymentCollectionPane"), this);
            paymentKind_ = layout_;
        }
    } else if (payment_) {
        payment_->hide();
        payment_->deleteLater();
        payment_ = nullptr;
        paymentKind_.reset();
    }
    // Taken from the width rather than layout_, which says nothing about the width while paying.
    // The main pane is thus kept up to date behind the payment pane.
    const bool narrow = width() < PosShellPage::kTwoPanesFrom;
    if (builtNarrow_ != narrow || builtView_ != page_.activeView()) rebuildMain(narrow);
    relayout();
}

void PosShellBody::rebuildMain(bool narrow) {
    builtNarrow_ = narrow;
    builtView_ = page_.activeView();
    // The old pane may hold the button whose tap brought us here.
    if (main_) {
        main_->hide();
        main_->deleteLater();
    }
    // Has no parent yet: it goes either into the drawer layout or directly under the body, at the
    // end of this method.
    main_ = new QWidget;
    main_->setObjectName(QStringLiteral("posMainPane"));
    auto* column = new QVBoxLayout(main_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (page_.activeView() == PosMainView::scanner) {
        column->addWidget(deps_.scannerView ? deps_.scannerView(main_, narrow) : new PosPaneSlot(QStringLiteral("ScannerOverlay"), main_), 1);
    } else {
        CatalogPane::Options o;
        o.isNarrow = narrow;
        if (narrow) o.onToggleScanner = [page = QPointer<PosShellPage>(&page_)] {
            if (page) page->toggleScanner();
        };
        o.bootstrapPhase = deps_.bootstrapPhase;
        o.clock = deps_.clock;
        o.onReload = [page = QPointer<PosShellPage>(&page_)] {
            if (page) page->handleReloadData();
        };
        column->addWidget(new CatalogPane(*deps_.catalog, *deps_.orders, search_, o, main_), 1);
        if (!narrow) column->addWidget(new QuickActionsBar(deps_.go, main_));
    }
    // The callback is kept by panes that outlive this call, so it watches the page through a
    // QPointer and does nothing once the page or the clock is missing.
    auto selectCustomer = [page = QPointer<PosShellPage>(&page_), clock = deps_.clock] {
        if (page && clock) detached(PosCustomerSelectionFlow::onSelectCustomerTap(page, *clock));
    };
    if (narrow) {
        // The drawer and its layout are made once; later rebuilds swap just the main pane inside,
        // so the drawer itself survives a view switch.
        if (!drawer_) {
            drawer_ = new PosOrderDrawer(*deps_.orders, selectCustomer);
            narrow_ = new PosNarrowDrawerLayout(main_, drawer_, this);
        } else {
            static_cast<PosNarrowDrawerLayout*>(narrow_)->setMainPane(main_);
        }
    } else {
        // Setting the parent leaves the widget hidden; relayout() shows it when two panes are
        // wanted.
        main_->setParent(this);
        if (!orderPane_) {
            orderPane_ = new OrderPane(*deps_.orders, false, this);
            orderPane_->setOnSelectCustomer(selectCustomer);
        }
    }
}

// Places what refresh() has built and shows one arrangement at a time: payment, drawer or two
// panes. The others are hidden, not destroyed, so they can come back without a rebuild.
void PosShellBody::relayout() {
    const QRect all = rect();
    const bool paying = layout_ == Layout::payment || layout_ == Layout::collecting;
    if (payment_) {
        payment_->setGeometry(all);
        payment_->setVisible(paying);
        payment_->raise();
    }
    const bool twoPanes = !paying && layout_ == Layout::twoPanes;
    const bool drawer = !paying && layout_ == Layout::drawer;
    if (narrow_) {
        narrow_->setVisible(drawer);
        if (drawer) narrow_->setGeometry(all);
    }
    if (orderPane_) orderPane_->setVisible(twoPanes);
    // Applies only when the pane sits directly under the body. Inside the drawer layout it follows
    // that layout's own visibility.
    if (main_ && main_->parentWidget() == this) main_->setVisible(twoPanes);
    if (twoPanes && main_ && orderPane_) {
        // Limits the order pane to the body, so the width left for the main pane cannot turn
        // negative.
        const int w = std::min(orderPaneWidth(), all.width());
        const bool rtl = ctx::isRtl(this);
        // The order pane stands at the trailing edge. With a body of 1200 and w of 400, it starts
        // at 800 and the main pane spans 16 to 784 after its margins; right to left, it starts at
        // 0 and the main pane spans 416 to 1184.
        const QRect pane(rtl ? 0 : all.width() - w, 0, w, all.height());
        const QRect rest(rtl ? w : 0, 0, all.width() - w, all.height());
        orderPane_->setGeometry(pane);
        main_->setGeometry(rest.adjusted(16, 16, -16, -16));
    }
}

void PosShellBody::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A full refresh rather than a relayout, since the new width may call for the other
    // arrangement and a different main pane.
    refresh();
}
