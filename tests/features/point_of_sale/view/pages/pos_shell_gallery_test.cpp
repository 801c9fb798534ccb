/*
 * Renders the shell page in each combination of the gallery's themes and languages, saves a
 * picture of each state and runs the gallery checker on most of them. The page gets stubbed
 * dependencies: the reload watchers hand their callbacks to the test, which plays the phases and
 * progress itself, and time comes from a manual clock. The first test takes one page through its
 * menus, sheets, reload overlay and narrow layout, each layer being closed before the next opens.
 * The second switches language and theme under a live page.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <stdexcept>

#include "app_setup/settings/setting_menu_content.h"
#include "features/point_of_sale/support/gallery_texts.h"
#include "features/point_of_sale/view/pages/pos_shell_page.h"
#include "features/point_of_sale/support/progress_rows.h"
#include "features/point_of_sale/view/widgets/pos_delete_confirmation_modal.h"
#include "features/point_of_sale/view/widgets/pos_order_drawer.h"
#include "features/point_of_sale/view/widgets/pos_order_tabs.h"
#include "features/point_of_sale/view/widgets/pos_widgets_fixture.h"
#include "support/children_of_type.h"
#include "support/gallery_check.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/frame/app_page_frame.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

using namespace std::chrono_literals;
using test_support::waitUntil;

namespace {


// The blocs and samples come from the widgets fixture, so each case starts with its own. The
// parameter picks the theme and language and also names the saved pictures.
class PosShellGalleryTest : public ::testing::TestWithParam<GalleryCase>, protected PosWidgetsFixture {
protected:
    PosShellDependencies deps() {
        PosShellDependencies d;
        d.orders = &orders;
        d.catalog = &catalog;
        d.lastSequence = []() -> QCoro::Task<Result<qint64>> { co_return 2; };
        d.cashierInfo = []() -> QCoro::Task<Result<std::optional<QString>>> {
            co_return std::optional<QString>(QStringLiteral("{\"name\":\"Sara\",\"role\":\"Supervisor\"}"));
        };
        // Keeps the page's callback instead of watching a database. The test can call phase and
        // progress only after the page has subscribed, since calling an empty std::function
        // throws.
        d.reload.watchPhase = [this](QObject*, std::function<void(const QString&)> onValue) {
            phase = std::move(onValue);
            return db::WatchSubscription();
        };
        d.reload.watchProgress = [this](QObject*, std::function<void(const ReloadDataSource::ProgressRows&)> onValue) {
            progress = std::move(onValue);
            return db::WatchSubscription();
        };
        // Reloading always ends in an error, so the completed state is played through the
        // callbacks, and the failed one comes from a reload that is really started.
        d.reload.reloadAll = []() -> QCoro::Task<Result<void>> {
            co_return std::unexpected(Failure::of(QStringLiteral("offline"), QStringLiteral("offline")));
        };
        d.clock = &clock;
        return d;
    }
    // Layers over the page are checked on their own: the checker reads one flat surface.
    void shoot(QWidget& window, const QString& stem, bool check = true, const QWidget* layer = nullptr) {
        settle();
        // While the fade of a theme change lies over the window, the picture would mix old and new
        // colours.
        ASSERT_TRUE(test_support::waitUntil([&] { return window.findChildren<QWidget*>(QStringLiteral("themeChangeFade")).isEmpty(); }));
        const QString dir = QStringLiteral(VANTO_TEST_ARTIFACTS) + QStringLiteral("/pos_shell");
        // Saved before the checks, so a case that fails them still leaves its picture to look at.
        // An ASSERT in this helper ends the helper only; the test goes on.
        ASSERT_TRUE(window.grab().toImage().save(GetParam().artifactPath(dir, stem))) << stem.toStdString();
        if (!check) return;
        const QStringList problems = test_support::galleryProblems(layer ? *layer : window, GetParam().picture(kServerTexts, kTenderNames));
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
    }
    // Events run first so that a route just opened is in the list, its transition is then jumped
    // to the end, and a second run lets the layout follow. Without a modal host this only settles.
    void finishModals(QWidget* at) {
        settle();
        if (ModalHost* host = ModalHost::maybeOf(at))
            for (ModalRoute* route : host->routes()) route->finishTransition();
        settle();
    }
    void closeModals(QWidget* at) {
        // Pops until the host has nothing left, ending each closing transition before the next
        // pop.
        if (ModalHost* host = ModalHost::maybeOf(at))
            while (host->pop()) finishModals(at);
        finishModals(at);
        // Widgets handed to deleteLater are destroyed now, so later searches and pictures do not
        // come across them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    }

    ManualClock clock;
    std::function<void(const QString&)> phase;
    std::function<void(const ReloadDataSource::ProgressRows&)> progress;
};

TEST_P(PosShellGalleryTest, ShellTabsMenusAndOverlay) {
    const GalleryCase c = GetParam();
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    storeSamples();
    // Provided on the scope before the page is built. The hook supplies the content that
    // openSettings shows in the wide layout.
    auto* hooks = new ChromeHooks(&themed.window());
    hooks->settingMenuContent = [](QWidget* opener, const SettingModalOptions& options) -> QWidget* {
        return new SettingMenuContent(opener, options);
    };
    hooks->provideOn(&themed.scope());

    const auto items = sampleItems();
    QWidget& window = themed.window();
    window.resize(1400, 900);
    auto* page = new PosShellPage(deps(), &themed.scope());
    themed.scope().setChild(page);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return page->startupDone() && orders.state().hasTabs(); }));
    // Startup has already opened one order, so the two creations make three. Index 1 then selects
    // the middle one, which gives the strip a tab on either side of the active one.
    for (const auto& e : std::initializer_list<PosOrdersEvent>{
             PosOrdersAddItem{items[0], 2}, PosOrdersAddItem{items[1], 1}, PosOrdersCreateNewOrder{},
             PosOrdersAddItem{items[2], 3}, PosOrdersCreateNewOrder{}, PosOrdersSelectTab{1}})
        orders.add(e);
    ASSERT_TRUE(waitUntil([&] { return orders.state().tabs.size() == 3u && orders.state().activeTabIndex == 1; }));
    catalog.add(PosCatalogCategorySelected{1});
    // The sample data has four items in this category, so the count shows that the filter has been
    // applied.
    ASSERT_TRUE(waitUntil([&] { return catalog.state().itemCount() == 4; }));
    shoot(window, QStringLiteral("shell_1400"));

    // The settings menu of wide windows.
    page->openSettings();
    finishModals(page);
    // The menu's content is the application's settings menu; its own gallery checks it.
    shoot(window, QStringLiteral("settings_menu"), false);
    closeModals(page);

    // The delete sheet.
    page->confirmDeleteTab(orders.state().tabs[0].order.id);
    ASSERT_TRUE(waitUntil([&] { return !test_support::childrenOf<PosDeleteConfirmationContent>(&window).empty(); }));
    finishModals(page);
    shoot(window, QStringLiteral("delete_sheet"), true, ModalHost::maybeOf(page)->top());
    closeModals(page);

    // The reload overlay's four states.
    page->setShowReloadOverlay(true);
    ReloadDataOverlay* overlay = page->reloadOverlay();
    ASSERT_NE(overlay, nullptr);
    // Jumps past the entry animation, so the picture shows the overlay at rest.
    overlay->finishEntry();
    phase(QStringLiteral("not_started"));
    progress({});
    shoot(window, QStringLiteral("overlay_idle"));
    phase(QStringLiteral("in_progress"));
    // Row times are taken from the manual clock, which keeps the picture the same in every run.
    // One row is finished and the other stands at 320 of 1200.
    progress({progressRow("categories", 24, 24, true, clock.now().addSecs(-75)), progressRow("items", 320, 1200, false, clock.now())});
    clock.advance(3s);
    overlay->finishEntry();
    shoot(window, QStringLiteral("overlay_loading"));
    progress({progressRow("categories", 24, 24, true, clock.now()), progressRow("items", 1200, 1200, true, clock.now()),
              progressRow("customers", 86, 86, true, clock.now())});
    phase(QStringLiteral("completed"));
    overlay->finishEntry();
    shoot(window, QStringLiteral("overlay_done"));
    // A real reload this time, against the stub that fails. The 130 simulated seconds cost no real
    // waiting, and the status is asserted before the picture so that another state is not saved
    // under this name.
    overlay->startReload();
    for (int i = 0; i < 130; ++i) clock.advance(1s);
    settle();
    ASSERT_EQ(overlay->status(), ReloadStatus::failed);
    overlay->finishEntry();
    shoot(window, QStringLiteral("overlay_failed"));
    page->setShowReloadOverlay(false);
    settle();

    // Narrow: the compact bar, the cart drawer shut and open, the tabs menu, the settings drawer.
    window.resize(800, 900);
    settle();
    ASSERT_EQ(page->body()->layoutKind(), PosShellBody::Layout::drawer);
    // The scanner toggle keeps its 40 x 40 beside the search field, inside the window with room at its side.
    if (auto* scanner = page->findChild<QWidget*>(QStringLiteral("scannerToggle"))) {
        // Measured in window coordinates. QRect::right() is the last pixel inside, so at a width
        // of 800 the limit of 795 leaves four free pixels, the same as the limit on the left.
        const QRect box(scanner->mapTo(&window, QPoint(0, 0)), scanner->size());
        EXPECT_EQ(scanner->size(), QSize(40, 40));
        EXPECT_GE(box.left(), 4) << box.left();
        EXPECT_LE(box.right(), window.width() - 5) << box.right();
    } else {
        // A missing toggle is recorded as a failure without stopping, so the remaining pictures
        // are still taken.
        ADD_FAILURE() << "no scanner toggle";
    }
    shoot(window, QStringLiteral("shell_800_drawer_shut"));
    PosOrderDrawer* drawer = page->body()->drawer();
    drawer->toggle();
    // Ends the slide at once, both on opening and on closing, so that no picture catches the
    // drawer halfway.
    drawer->finishAnimation();
    shoot(window, QStringLiteral("shell_800_drawer_open"), true, drawer);
    drawer->toggle();
    drawer->finishAnimation();
    page->showOrderTabsMenu();
    settle();
    ASSERT_EQ(test_support::childrenOf<PosOrderTabsMenu>(&window).size(), 1u);
    shoot(window, QStringLiteral("tabs_menu"), true, test_support::childrenOf<PosOrderTabsMenu>(&window).front());
    // Closes the menu without choosing an action, so the tabs stay as they are. The menu has to be
    // gone before the settings drawer is opened and pictured.
    for (auto* menu : test_support::childrenOf<PosOrderTabsMenu>(&window)) menu->closeWithAction(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return test_support::childrenOf<PosOrderTabsMenu>(&window).empty(); }));
    page->openSettings();
    page->frame()->finishTransition();
    shoot(window, QStringLiteral("settings_drawer"));
    page->frame()->closeDrawer();
    page->frame()->finishTransition();
    settle();
}

// One page instance follows a switch of language and theme: every text and colour is taken
// again in place, and the page passes the checks of its new case.
TEST_P(PosShellGalleryTest, ALivePageFollowsALanguageAndThemeSwitch) {
    const GalleryCase start = GetParam();
    // Both theme and language are flipped, so a dark Arabic start ends as light English.
    const GalleryCase next{!start.dark, start.arabic() ? "en" : "ar"};
    ThemedWindow themed(start);
    ASSERT_TRUE(themed.ready());
    storeSamples();
    QWidget& window = themed.window();
    window.resize(1400, 900);
    auto* page = new PosShellPage(deps(), &themed.scope());
    themed.scope().setChild(page);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return page->startupDone() && orders.state().hasTabs(); }));
    const auto items = sampleItems();
    orders.add(PosOrdersAddItem{items[0], 2});
    catalog.add(PosCatalogCategorySelected{1});
    ASSERT_TRUE(waitUntil([&] { return catalog.state().itemCount() == 4 && orders.state().activeTab().lineCount() == 1; }));
    settle();

    // Becomes null if the page is destroyed, which is how a page rebuilt by the switch would be
    // noticed.
    const QPointer<PosShellPage> same(page);
    themed.scope().setLocale(QLocale(QString::fromLatin1(next.language)));
    themed.scope().setThemeMode(next.dark ? ThemeMode::dark : ThemeMode::light);
    // First the scope has to report the new values, then the fade has to be gone; only then are
    // the texts and colours the final ones.
    ASSERT_TRUE(waitUntil([&] { return themed.scope().languageCode() == next.language && themed.scope().isDark() == next.dark; }));
    ASSERT_TRUE(waitUntil([&] { return window.findChildren<QWidget*>(QStringLiteral("themeChangeFade")).isEmpty(); }));
    settle();
    ASSERT_TRUE(same) << "the page was not rebuilt";
    const QString dir = QStringLiteral(VANTO_TEST_ARTIFACTS) + QStringLiteral("/pos_shell");
    // Named and checked as the case switched to, so a text or colour left from the start counts as
    // a problem.
    ASSERT_TRUE(window.grab().toImage().save(next.artifactPath(dir, QStringLiteral("switched_live"))));
    const QStringList problems = test_support::galleryProblems(window, next.picture(kServerTexts, kTenderNames));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// Gives names such as dark_ar and light_en. GoogleTest needs them unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllCases, PosShellGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
