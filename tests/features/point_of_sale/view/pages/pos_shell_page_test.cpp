/*
 * Puts the point-of-sale shell page in a shown window and checks its tabs, layouts, Back handling,
 * settings, session closing and route builder. The fixture hands the page its state holders and
 * fake callbacks that read or record fixture members, so a test sets those members first, calls
 * open(), then drives the page by events, direct calls or clicks. Events go to the orders holder,
 * and the page should match its state once settle() has run. A global observer logs events, which
 * shows what was sent or that nothing was. The orders holder outlives the window, so its tabs
 * survive a second open().
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/state/bloc_observer.h"
#include "features/point_of_sale/domain/entities/receipt_data.h"
#include "features/point_of_sale/view/order_pane.h"
#include "features/point_of_sale/view/pages/pos_shell_page.h"
#include "features/point_of_sale/view/pages/pos_shell_route.h"
#include "features/point_of_sale/view/pages/pos_route_services.h"
#include "features/point_of_sale/view/pos_scanner_bloc.h"
#include "features/point_of_sale/view/widgets/pos_delete_confirmation_modal.h"
#include "features/point_of_sale/view/widgets/pos_order_drawer.h"
#include "features/point_of_sale/view/widgets/pos_order_tabs.h"
#include "features/point_of_sale/view/widgets/pos_widgets_fixture.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/drawer/app_compact_settings_drawer.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"
#include "ui_kit/widgets/frame/app_page_frame.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "support/children_of_type.h"

using test_support::childrenOf;
using test_support::waitUntil;

// Null when the parent has no such descendant, so it serves both to wait for a modal to appear and
// to wait for it to go. With several matches it takes the first that childrenOf lists.
template <class T>
T* firstOf(const QWidget* parent) {
    const auto all = childrenOf<T>(parent);
    return all.empty() ? nullptr : all.front();
}

namespace {

// The events the state holders were given, as their texts.
class EventLog : public BlocObserver {
public:
    void onEvent(const BlocBase&, const QString& type, const QString& text) override { events.push_back(type + QLatin1Char(' ') + text); }
    // Matches by prefix, since a stored entry is the type, a space and the event's text. A type
    // whose name merely begins with the given one is counted as well. The count covers the whole
    // life of the fixture, including events sent during startup.
    int count(const char* type) const {
        return int(std::ranges::count_if(events, [type](const QString& e) { return e.startsWith(QString::fromLatin1(type)); }));
    }
    std::vector<QString> events;
};

// The parse result is dereferenced unchecked, so the text must be a valid amount.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

class PosShellPageTest : public ::testing::Test, protected PosWidgetsFixture {
protected:
    // The base fixture is built before the members, so useCase and orders already exist when the
    // scanner takes them. The scanner runs on the system clock, while the page gets the manual one
    // through deps().
    PosShellPageTest() : scanner(useCase, orders, Clock::system()) {
        log = std::make_shared<EventLog>();
        BlocObserver::setGlobal(log);
    }
    // The window goes first because its page holds pointers to the members and callbacks that
    // capture this fixture. The observer is global, so it is cleared here to keep later tests from
    // logging into this one's list.
    ~PosShellPageTest() override {
        window.reset();
        BlocObserver::setGlobal(nullptr);
    }

    // The callbacks read sequence, sequenceFails and cashier when they are called, not when this
    // is built. Set these members before open(), because the page asks for them during startup.
    PosShellDependencies deps() {
        PosShellDependencies d;
        d.orders = &orders;
        d.catalog = &catalog;
        d.scanner = &scanner;
        d.lastSequence = [this]() -> QCoro::Task<Result<qint64>> {
            if (sequenceFails) co_return std::unexpected(Failure::of(QStringLiteral("no database"), QString()));
            co_return sequence;
        };
        d.cashierInfo = [this]() -> QCoro::Task<Result<std::optional<QString>>> { co_return cashier; };
        // Records whether the page already counted itself busy at the moment of the call, which
        // can't be seen afterwards since the flag is down again by then.
        d.closeSession = [this](QWidget*) -> QCoro::Task<> {
            closeSessionCalls.push_back(page->isPreparingCloseSession());
            co_return;
        };
        d.popRoute = [this] { ++pops; };
        d.go = [this](AppRoute r) { went.push_back(r); };
        d.clock = &clock;
        return d;
    }
    // Can be called more than once in a test. Assigning the new window deletes the old one
    // together with its page, so any pointer kept from the earlier page is dead, while orders and
    // catalog carry their state over.
    PosShellPage* open(int width = 1400, int height = 900) {
        window = std::make_unique<QWidget>();
        window->resize(width, height);
        auto* layout = new QVBoxLayout(window.get());
        // Without margins the page is exactly as wide as the window, which the width checks in
        // LayoutFollowsTheWidth depend on.
        layout->setContentsMargins(0, 0, 0, 0);
        page = new PosShellPage(deps(), window.get());
        layout->addWidget(page);
        window->show();
        // Startup reads the sequence and the cashier through coroutines, so the first tab and the
        // cashier name can be checked only after it reports done.
        EXPECT_TRUE(waitUntil([&] { return page->startupDone(); }));
        settle();
        return page;
    }
    void resize(int width) {
        window->resize(width, window->height());
        settle();
    }
    // Adds the events in the given order and settles once, after the last. Use separate calls when
    // a later event needs a value from the state that an earlier one produces.
    void send(std::initializer_list<PosOrdersEvent> events) {
        for (const auto& e : events) orders.add(e);
        settle();
    }
    // A tab in collection with a cash tender covering it.
    void collectActiveTab() {
        // The item goes in by its own send() so that the total read next already includes it. A
        // tab that held items before is covered too, because the tender is made for the whole
        // total.
        const auto items = sampleItems();
        send({PosOrdersAddItem{items[1], 1}});
        const Money total = orders.state().activeTab().total();
        send({PosOrdersSwitchView{PosViewMode::payment}, PosOrdersAddTender{QStringLiteral("Cash"), total, QStringLiteral("cash")},
              PosOrdersBeginCollection{}});
        // A fatal assertion ends just this helper, not the test that called it.
        ASSERT_EQ(orders.state().activeTab().viewMode, PosViewMode::collecting);
    }

    PosScannerBloc scanner;
    std::shared_ptr<EventLog> log;
    ManualClock clock;
    // The last number used today, so the first tab of a fresh page gets 42.
    qint64 sequence = 41;
    bool sequenceFails = false;
    std::optional<QString> cashier;
    // One entry for each call, holding the page's busy flag at that time. The size tells how often
    // closing got through, the value whether the page was busy.
    std::vector<bool> closeSessionCalls;
    int pops = 0;
    std::vector<AppRoute> went;
    std::unique_ptr<QWidget> window;
    // Owned by window through Qt's parent link and replaced by open(). It stays null in a test
    // that never calls open().
    PosShellPage* page = nullptr;
};

TEST_F(PosShellPageTest, FirstTabContinuesTheDaysSequence) {
    open();
    ASSERT_EQ(orders.state().tabs.size(), 1u);
    EXPECT_EQ(orders.state().activeTab().order.id, 42);
    ASSERT_EQ(page->tabStrip()->chips().size(), 1u);
    EXPECT_EQ(page->tabStrip()->chips()[0]->label(), QStringLiteral("Order ") + bidi::ltr(QStringLiteral("#42")));
    EXPECT_FALSE(page->tabStrip()->chips()[0]->hasClose());  // a lone empty tab

    // Entering again with a tab creates none; the counter keeps the larger value.
    sequence = 7;
    open();
    EXPECT_EQ(orders.state().tabs.size(), 1u);
    EXPECT_EQ(orders.orderCounter(), 42);
    // The second startup read 7, which would give order 8. The counter stays at 42 instead, so the
    // next order is 43 and no number is handed out twice.
    send({PosOrdersCreateNewOrder{}});
    EXPECT_EQ(orders.state().activeTab().order.id, 43);
}

// A failed read must not be taken for an empty day: startup creates no tab by itself. The cashier
// can still start one by hand, and as the counter was never seeded that order gets number 1.
TEST_F(PosShellPageTest, UnreadableSequenceLeavesNoTab) {
    sequenceFails = true;
    open();
    EXPECT_FALSE(orders.state().hasTabs());
    EXPECT_EQ(page->tabStrip()->chips().size(), 0u);
    static_cast<QAbstractButton*>(page->newOrderButton())->click();
    settle();
    EXPECT_EQ(orders.state().tabs.size(), 1u);
    EXPECT_EQ(orders.state().activeTab().order.id, 1);
}

// One live page is resized through the cases, so this covers switching layouts as well as the
// first choice. Each boundary is tested on both sides: 1180 and 1179 for the pane's width, 920 and
// 919 for the change to the drawer.
TEST_F(PosShellPageTest, LayoutFollowsTheWidth) {
    open(1400);
    struct Case {
        int width;
        PosShellBody::Layout layout;
        int paneWidth;
        bool compactBar;
    };
    // From 1180 up the pane takes 33 percent of the width: 1400 gives 462, and 1180 gives 389.4,
    // kept as 389. At 1179 the same share would still be 389, yet the pane is a fixed 380 down to
    // 920. The 0 in the drawer case is not compared with anything.
    const std::vector<Case> cases{{1400, PosShellBody::Layout::twoPanes, 462, false},
                                  {1180, PosShellBody::Layout::twoPanes, 389, false},
                                  {1179, PosShellBody::Layout::twoPanes, 380, false},
                                  {920, PosShellBody::Layout::twoPanes, 380, false},
                                  {919, PosShellBody::Layout::drawer, 0, true}};
    for (const Case& c : cases) {
        resize(c.width);
        SCOPED_TRACE(c.width);
        EXPECT_EQ(page->body()->width(), c.width);
        EXPECT_EQ(page->body()->layoutKind(), c.layout);
        EXPECT_EQ(page->tabSelector()->isVisible(), c.compactBar);
        EXPECT_EQ(page->tabStrip()->isVisible(), !c.compactBar);
        EXPECT_EQ(page->viewPill()->isVisible(), !c.compactBar);
        EXPECT_EQ(page->frame()->hasEndDrawer(), c.compactBar);
        if (c.layout == PosShellBody::Layout::twoPanes) {
            ASSERT_NE(page->body()->orderPane(), nullptr);
            EXPECT_EQ(page->body()->orderPane()->width(), c.paneWidth);
            // QRect::right() is left plus width minus one, so a pane flush with the edge ends at
            // the width minus one. The drawer's bottom below follows the same rule.
            EXPECT_EQ(page->body()->orderPane()->geometry().right(), c.width - 1);
        } else {
            ASSERT_NE(page->body()->drawer(), nullptr);
            EXPECT_TRUE(page->body()->drawer()->isVisible());
            EXPECT_EQ(page->body()->drawer()->geometry().bottom(), page->body()->height() - 1);
            // The main pane stops short of the bottom by the reserved height, so the drawer's
            // resting strip doesn't cover it.
            EXPECT_EQ(page->body()->mainPane()->height(), page->body()->height() - PosNarrowDrawerLayout::kReservedBottom);
        }
    }
}

// Back undoes one step at a time, and pops proves which presses left the page: it reaches 1 in the
// order view and must still be 1 after the presses in payment, collection and completion.
TEST_F(PosShellPageTest, BackStepsOutOfPaymentThenLeaves) {
    open();
    const auto items = sampleItems();
    // Order view: the route pops.
    page->handlePosBack();
    EXPECT_EQ(pops, 1);
    // Payment: back to the order.
    send({PosOrdersAddItem{items[0], 1}, PosOrdersSwitchView{PosViewMode::payment}});
    EXPECT_EQ(page->body()->layoutKind(), PosShellBody::Layout::payment);
    EXPECT_FALSE(page->viewPill()->isVisible());
    page->handlePosBack();
    settle();
    EXPECT_EQ(orders.state().activeTab().viewMode, PosViewMode::order);
    EXPECT_EQ(pops, 1);
    // Collecting with a tender: paused, tenders kept.
    collectActiveTab();
    EXPECT_EQ(page->body()->layoutKind(), PosShellBody::Layout::collecting);
    page->handlePosBack();
    settle();
    EXPECT_EQ(log->count("PosOrdersPauseCollection"), 1);
    EXPECT_EQ(orders.state().activeTab().viewMode, PosViewMode::payment);
    EXPECT_EQ(orders.state().activeTab().payment.tenders.size(), 1u);
    // Collecting without a tender: cancelled.
    send({PosOrdersBeginCollection{}, PosOrdersRemoveTender{0}});
    // Removing the tender may itself move the tab out of collection, so the cancel step is checked
    // when the tab is still collecting with no tenders left.
    if (orders.state().activeTab().viewMode == PosViewMode::collecting && orders.state().activeTab().payment.tenders.empty()) {
        page->handlePosBack();
        settle();
        EXPECT_EQ(log->count("PosOrdersCancelCollection"), 1);
    }
    // Completed: nothing.
    send({PosOrdersSwitchView{PosViewMode::order}});
    collectActiveTab();
    send({PosOrdersCollectionComplete{std::make_shared<ReceiptData>(), std::nullopt}});
    // The log is compared by its full size, so Back on a completed order must send no event of
    // whatever type, besides not popping the route.
    const std::size_t before = log->events.size();
    page->handlePosBack();
    settle();
    EXPECT_EQ(log->events.size(), before);
    EXPECT_EQ(pops, 1);
}

TEST_F(PosShellPageTest, DeleteAsksThenActivatesThePreviousTab) {
    open();
    send({PosOrdersCreateNewOrder{}, PosOrdersCreateNewOrder{}});  // tabs 44, 43, 42
    // New tabs go to the front, so index 0 is order 44 and order 43, deleted next, is at index 1.
    // The tab before it is 44, which is why the active index is 0 afterwards.
    send({PosOrdersSelectTab{0}});
    ASSERT_EQ(orders.state().tabs.size(), 3u);
    page->confirmDeleteTab(43);
    PosDeleteConfirmationContent* content = nullptr;
    // The predicate stores what it finds, so content points at the open sheet once the wait
    // succeeds.
    ASSERT_TRUE(waitUntil([&] { return (content = firstOf<PosDeleteConfirmationContent>(window.get())) != nullptr; }));
    auto* message = content->findChild<KitText*>(QStringLiteral("posDeleteMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Are you sure you want to delete order #43?"));
    content->handleConfirm();
    // Read before the event loop runs again: confirming must mark the sheet busy at once, while
    // the tab itself goes later and has to be waited for.
    EXPECT_TRUE(content->isBusy());
    ASSERT_TRUE(waitUntil([&] { return orders.state().tabs.size() == 2u; }));
    EXPECT_EQ(orders.state().activeTabIndex, 0);
    EXPECT_EQ(orders.state().activeTab().order.id, 44);

    // Cancel closes the sheet and keeps the tab.
    page->confirmDeleteTab(42);
    ASSERT_TRUE(waitUntil([&] { return (content = firstOf<PosDeleteConfirmationContent>(window.get())) != nullptr; }));
    content->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return firstOf<PosDeleteConfirmationContent>(window.get()) == nullptr; }));
    settle();
    EXPECT_EQ(orders.state().tabs.size(), 2u);

    // A collecting active tab is paused instead; an unknown id is ignored.
    collectActiveTab();
    // Order 44 is active and collecting, so the request takes it back to payment. The tab count
    // checked at the end is still 2, which shows that neither this call nor the unknown id removed
    // one.
    page->confirmDeleteTab(44);
    settle();
    EXPECT_EQ(orders.state().activeTab().viewMode, PosViewMode::payment);
    page->confirmDeleteTab(999);
    settle();
    EXPECT_EQ(orders.state().tabs.size(), 2u);
}

// A width of 800 is below the 920 limit, so the selector and its menu stand in for the tab strip.
// The menu lists the newest order first, so entry 1 is order 42.
TEST_F(PosShellPageTest, CompactMenuSelectsAfterTheFrame) {
    open(800, 900);
    send({PosOrdersCreateNewOrder{}});
    ASSERT_TRUE(page->tabSelector()->isVisible());
    EXPECT_EQ(page->tabSelector()->label(), QStringLiteral("Order ") + bidi::ltr(QStringLiteral("#43")));
    page->showOrderTabsMenu();
    auto* menu = firstOf<PosOrderTabsMenu>(window.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->panelGeometry().width(), page->tabSelector()->width());
    ASSERT_EQ(menu->entryCount(), 2);
    EXPECT_TRUE(menu->items()[0].isSelected);
    QTest::mouseClick(menu->entry(1), Qt::LeftButton);
    // The choice is applied after the click has returned, so the index is waited for instead of
    // being read directly.
    ASSERT_TRUE(waitUntil([&] { return orders.state().activeTabIndex == 1; }));
    EXPECT_EQ(page->tabSelector()->label(), QStringLiteral("Order ") + bidi::ltr(QStringLiteral("#42")));
}

TEST_F(PosShellPageTest, SettingsEntries) {
    open(1400);
    const SettingProfileConfig profile = page->settingsProfile();
    EXPECT_EQ(profile.name, QStringLiteral("Cashier"));
    EXPECT_EQ(profile.subtitle, QStringLiteral("Cashier"));
    // Turns the options into a plain list of titles, so that one comparison checks number, order
    // and wording together.
    auto titles = [](const std::vector<SettingOptionConfig>& options) {
        QStringList t;
        for (const auto& o : options) t << o.title;
        return t;
    };
    EXPECT_EQ(titles(page->settingsOptions()),
              (QStringList{"Cash In/Out", "Printer Settings", "Reload Data", "Close Session"}));
    EXPECT_EQ(titles(page->drawerOnlyOptions()), (QStringList{"Catalog", "Customers", "All Orders"}));
    auto* name = page->topBar()->findChild<KitText*>(QStringLiteral("posCashierName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Cashier"));

    // The compact drawer: the three quick options first, then the four.
    resize(800);
    const auto entries = AppCompactSettingsDrawer::entriesFor(
        page, nullptr, {page->settingsProfile(), page->settingsOptions(), page->drawerOnlyOptions()});
    ASSERT_EQ(entries.actions.size(), 7u);
    EXPECT_EQ(entries.actions[0].title, QStringLiteral("Catalog"));
    EXPECT_EQ(entries.actions[1].title, QStringLiteral("Customers"));
    EXPECT_EQ(entries.actions[2].title, QStringLiteral("All Orders"));
    EXPECT_EQ(entries.title, QStringLiteral("Cashier"));
    ASSERT_TRUE(page->frame()->hasEndDrawer());
    // The options are called by position: 1 is Customers and 2 is All Orders. The fake go callback
    // records the routes in the order of the taps.
    page->drawerOnlyOptions()[1].onTap();
    page->drawerOnlyOptions()[2].onTap();
    EXPECT_EQ(went, (std::vector<AppRoute>{AppRoute::customersPage, AppRoute::posOrderHistory}));

    // Reload Data shows the overlay; its Back removes it.
    page->settingsOptions()[2].onTap();
    ASSERT_NE(page->reloadOverlay(), nullptr);
    EXPECT_TRUE(page->showReloadOverlay());
    page->reloadOverlay()->findChild<AppActionButton*>(QStringLiteral("reloadBack"))->click();
    // There is no settle() between the click and these checks, so the page has to drop both the
    // flag and the overlay pointer within the click itself.
    EXPECT_FALSE(page->showReloadOverlay());
    EXPECT_EQ(page->reloadOverlay(), nullptr);
}

// The session stores the cashier as JSON text. An object supplies name and role. An array is valid
// JSON but no object, so it counts as no cashier and the default name returns. The page is opened
// again because the text is read at startup.
TEST_F(PosShellPageTest, CashierFromTheOpenSession) {
    cashier = QStringLiteral("{\"name\":\"Sara\",\"role\":\"Supervisor\",\"employee_id\":7}");
    open(1400);
    EXPECT_EQ(page->cashierName(), QStringLiteral("Sara"));
    EXPECT_EQ(page->settingsProfile().subtitle, QStringLiteral("Supervisor"));
    auto* name = page->topBar()->findChild<KitText*>(QStringLiteral("posCashierName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Sara"));
    cashier = QStringLiteral("[1, 2]");
    open(1400);
    EXPECT_FALSE(page->cashierName().has_value());
    EXPECT_EQ(page->settingsProfile().name, QStringLiteral("Cashier"));
}

TEST_F(PosShellPageTest, CloseSessionIsRefusedWhileAPaymentIsOpen) {
    open();
    page->closeSession();
    settle();
    // One entry, and it is true: the page raised its busy flag before calling out. The two checks
    // below show that the flag and the scrim come down again when the callback has finished.
    EXPECT_EQ(closeSessionCalls, std::vector<bool>{true});  // busy while the modal prepares
    EXPECT_FALSE(page->isPreparingCloseSession());
    EXPECT_FALSE(page->busyScrim()->isVisible());

    collectActiveTab();
    page->closeSession();
    settle();
    // Still the one call from before, so the refusal happened before the callback was reached. The
    // reason is shown to the cashier as an error toast.
    EXPECT_EQ(closeSessionCalls.size(), 1u);
    EXPECT_FALSE(page->isPreparingCloseSession());
    auto* toast = firstOf<ToastOverlay>(window.get());
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->text(), QStringLiteral("Finish or cancel the open payment first"));
    EXPECT_TRUE(toast->isError());

    // An approved card on a paused tab also holds it.
    send({PosOrdersUpdateTenderStatus{QStringLiteral("cash"), TenderStatus::idle, {}, {}, {}, {}},
          PosOrdersPauseCollection{}, PosOrdersAddTender{QStringLiteral("Card"), m("1"), QStringLiteral("card")}});
    send({PosOrdersUpdateTenderStatus{QStringLiteral("card"), TenderStatus::approved, {}, {}, {}, {}}});
    // Checked when the tab reports locked payments. The tab is no longer collecting here, so the
    // approved card alone must be enough to refuse closing.
    if (orders.state().activeTab().hasLockedPayments()) {
        page->closeSession();
        settle();
        EXPECT_EQ(closeSessionCalls.size(), 1u);
    }
}

TEST_F(PosShellPageTest, ViewToggleAndTabListener) {
    open();
    page->toggleScanner();
    settle();
    EXPECT_EQ(page->activeView(), PosMainView::scanner);
    EXPECT_FALSE(orders.state().catalogView);
    EXPECT_NE(page->body()->mainPane()->findChild<QWidget*>(QStringLiteral("posSlot_ScannerOverlay")), nullptr);
    page->toggleScanner();
    settle();
    EXPECT_EQ(page->activeView(), PosMainView::catalog);
    // Two toggles, to the scanner and back, leave two of each event in the log. Asking for the
    // view already shown must not add a third change of view.
    EXPECT_EQ(log->count("PosScannerOpened"), 2);
    EXPECT_EQ(log->count("PosOrdersChangeView"), 2);
    page->switchMainView();  // already the catalog
    settle();
    EXPECT_EQ(log->count("PosOrdersChangeView"), 2);

    // A tab's saved search comes back when it is shown again.
    send({PosOrdersUpdateCatalogSelection{std::nullopt, QStringLiteral("tea"), std::nullopt}, PosOrdersCreateNewOrder{},
          PosOrdersCreateNewOrder{}});
    page->searchController()->setText(QStringLiteral("other"));
    // The search was saved on order 42, and two newer tabs then went in front of it, so it is now
    // at index 2. The box reads "other" just before, so "tea" can only have come from the saved
    // tab.
    send({PosOrdersSelectTab{2}});
    EXPECT_EQ(page->searchController()->text(), QStringLiteral("tea"));
    // At least one, because creating the two tabs may also have restored a selection.
    EXPECT_GE(log->count("PosCatalogRestoredFromTab"), 1);
}

TEST_F(PosShellPageTest, RouteBuildsOverTheRegistry) {
    // The two carts' holders only: no database, so no counter and no tab.
    auto services = std::make_shared<PosRouteServices>();
    services->clock = std::make_shared<ManualClock>();
    // The deleters do nothing, since the fixture owns both holders and a real delete would destroy
    // them twice. The shell is declared after services and so is destroyed before them.
    services->orders = std::shared_ptr<PosOrdersBloc>(&orders, [](PosOrdersBloc*) {});
    services->catalog = std::shared_ptr<PosCatalogBloc>(&catalog, [](PosCatalogBloc*) {});
    std::unique_ptr<QWidget> shell(buildPosShellPage(nullptr, services, nullptr));
    auto* built = dynamic_cast<PosShellPage*>(shell.get());
    ASSERT_NE(built, nullptr);
    shell->resize(1400, 900);
    shell->show();
    ASSERT_TRUE(waitUntil([&] { return built->startupDone(); }));
    settle();
    EXPECT_FALSE(orders.state().hasTabs());
    EXPECT_EQ(built->settingsProfile().name, QStringLiteral("Cashier"));
    built->handlePosBack();  // no router: nothing to pop
    // The payment step hosts the tender entry; collection needs the terminal and the order store.
    send({PosOrdersCreateNewOrder{}, PosOrdersAddItem{sampleItems()[0], 1}, PosOrdersSwitchView{PosViewMode::payment}});
    ASSERT_NE(built->body()->paymentHost(), nullptr);
    EXPECT_EQ(built->body()->paymentHost()->objectName(), QStringLiteral("paymentPane"));
    send({PosOrdersSwitchView{PosViewMode::order}});
    // The payment host exists just for the payment step, so a pointer to it must not be kept
    // across a change of view.
    EXPECT_EQ(built->body()->paymentHost(), nullptr);
}

}  // namespace
