/*
 * Checks the settings drawer, the page frame, the page footers, the floating buttons and the logo
 * loader by building them on a test window and reading back what they expose. The window's size
 * and language flag decide layout and texts, and lambdas set on its hooks record what the widgets
 * ask for. Functions that compute entries, ranges or page windows are checked by tables without a
 * visible widget. Where order matters, the hooks append strings to one list, which is compared as
 * a whole.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "support/await.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/buttons/floating_action_buttons.h"
#include "ui_kit/widgets/buttons/ripple_animation.h"
#include "ui_kit/widgets/buttons/tenant_logo_loader.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/drawer/app_compact_settings_drawer.h"
#include "ui_kit/widgets/drawer/drawer_action_tile.h"
#include "ui_kit/widgets/drawer/drawer_header.h"
#include "ui_kit/widgets/drawer/drawer_settings_section.h"
#include "ui_kit/widgets/footers/app_pages_footer.h"
#include "ui_kit/widgets/footers/app_powered_by_footer.h"
#include "ui_kit/widgets/footers/app_wide_footer.h"
#include "ui_kit/widgets/footers/footer_btn.h"
#include "ui_kit/widgets/footers/page_window.h"
#include "ui_kit/widgets/frame/app_page_frame.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"
#include "chrome_fixture.h"

using test_support::await;

namespace {

// Keeps the order of the actions, so a comparison with an expected list fails on a wrong order as
// well as on a wrong entry.
QStringList titles(const std::vector<CompactSidebarDrawerAction>& actions) {
    QStringList out;
    for (const auto& a : actions) out << a.title;
    return out;
}

// A 0 from pageWindow marks a gap, and real pages count from 1, so the two cannot be confused.
// Page 5 of 10 comes as 1, 0, 4, 5, 6, 0, 10 and reads "1 … 4 5 6 … 10".
QString windowText(int c, int n) {
    QStringList parts;
    for (int p : pageWindow(c, n)) parts << (p == 0 ? QStringLiteral("…") : QString::number(p));
    return parts.join(' ');
}

}  // namespace

TEST(AppCompactSettingsDrawerTest, EntriesByDeviceMode) {
    struct Case {
        std::optional<DeviceMode> mode;
        bool canChangeLocation;
        QStringList entries;
        QStringList footer;
        QString title;
    };
    const QString admin = "Admin settings", update = "Check for Update", signOut = "Sign out";
    // A store has the admin entry without the right to change location, while a personal device
    // needs that right for it. Sign out stands in the footer for the personal modes, and an
    // unclaimed device gets the update check alone.
    const Case cases[] = {
        {std::nullopt, false, {update}, {}, "Not Defined"},
        {DeviceMode::unClaimed, false, {update}, {}, "Acme Trading"},
        {DeviceMode::store, false, {admin, update}, {}, "Acme Trading"},
        {DeviceMode::personal, false, {update}, {signOut}, "Acme Trading"},
        {DeviceMode::personal, true, {admin, update}, {signOut}, "Acme Trading"},
        {DeviceMode::locationPersonal, true, {admin, update}, {signOut}, "Acme Trading"},
    };
    for (const Case& c : cases) {
        ChromeWindow w({800, 900});
        // No mode means no snapshot at all, not a snapshot with an empty mode. The title and
        // subtitle must then both fall back to "Not Defined".
        const AppSessionSnapshotPtr s = c.mode ? snapshotFor(*c.mode, c.canChangeLocation) : nullptr;
        const auto e = AppCompactSettingsDrawer::entriesFor(&w.window, s, {});
        EXPECT_EQ(titles(e.actions), c.entries) << (c.mode ? int(*c.mode) : -1);
        EXPECT_EQ(titles(e.footerActions), c.footer) << (c.mode ? int(*c.mode) : -1);
        EXPECT_EQ(e.title, c.title);
        EXPECT_EQ(e.subtitle, s ? QStringLiteral("Olaya Branch") : QStringLiteral("Not Defined"));
        // The footer holds the destructive entries and the main list the ordinary ones. An entry
        // moved between the lists must change its flag too.
        for (const auto& f : e.footerActions) EXPECT_TRUE(f.isDestructive);
        for (const auto& a : e.actions) EXPECT_FALSE(a.isDestructive);
    }
}

TEST(AppCompactSettingsDrawerTest, PageEntriesReplaceTheDefaultsAndDrawerOnlyOnesComeFirst) {
    ChromeWindow w({800, 900});
    SettingOptionConfig printer{"printer", {}, {}, "Printer", "Not connected", "Change", {}};
    // Passed in the third, drawer-only place below. Its subtitle must not reach the drawer, which
    // is why it reads "ignored".
    SettingOptionConfig tabs{"menu-2", {}, {}, "Tabs", "ignored", {}, {}};
    // The store snapshot alone would give Admin settings and Check for Update. Neither may remain
    // once the page passes its own options, and the page's profile likewise replaces the tenant
    // name as title.
    const auto e = AppCompactSettingsDrawer::entriesFor(
        &w.window, snapshotFor(DeviceMode::store),
        {SettingProfileConfig{"Cashier", "Till 1", {}}, std::vector<SettingOptionConfig>{printer}, std::vector<SettingOptionConfig>{tabs}});
    EXPECT_EQ(titles(e.actions), (QStringList{"Tabs", "Printer"}));
    EXPECT_TRUE(e.actions[0].subtitle.isEmpty());
    EXPECT_EQ(e.title, QStringLiteral("Cashier"));
    // An empty option list differs from a missing one: the missing list in the tests above gives
    // the defaults, while an empty one gives no entries.
    const auto empty = AppCompactSettingsDrawer::entriesFor(&w.window, snapshotFor(DeviceMode::store),
                                                            {std::nullopt, std::vector<SettingOptionConfig>{}, std::nullopt});
    EXPECT_TRUE(empty.actions.empty());
}

TEST(AppCompactSettingsDrawerTest, InArabicTheNamesAndTextsAreArabic) {
    ChromeWindow w({800, 900}, true);
    const auto e = AppCompactSettingsDrawer::entriesFor(&w.window, snapshotFor(DeviceMode::personal), {});
    EXPECT_EQ(e.title, QStringLiteral("أكمي للتجارة"));
    EXPECT_EQ(e.subtitle, QStringLiteral("فرع العليا"));
    EXPECT_EQ(titles(e.footerActions), QStringList{QStringLiteral("تسجيل الخروج")});
}

TEST(AppCompactSettingsDrawerTest, TheDrawerExistsOnlyBelow920) {
    ChromeWindow narrow({919, 900});
    // The drawer is given to no frame here, so the unique_ptr deletes it. It is declared after the
    // window and therefore goes before it.
    std::unique_ptr<QWidget> drawer(WideAppBar::buildAppCompactSettingsDrawer(&narrow.window));
    EXPECT_NE(drawer, nullptr);
    // 919 and 920 are the two sides of the limit: at 920 the builder must already return null.
    ChromeWindow wide({920, 900});
    EXPECT_EQ(WideAppBar::buildAppCompactSettingsDrawer(&wide.window), nullptr);
}

TEST(AppCompactSettingsDrawerTest, EntriesCloseTheDrawerBeforeTheyAct) {
    ChromeWindow w({800, 900});
    w.setSnapshot(snapshotFor(DeviceMode::store));
    QStringList calls;
    auto* frame = new AppPageFrame(&w.window);
    frame->setGeometry(w.window.rect());
    frame->show();
    w.hooks.updateVersion = [&] { calls << "version"; };
    // Looks at the drawer at the moment the hook runs. An entry that acted first and closed
    // afterwards would leave the same final state, but would be logged as "admin while open".
    w.hooks.openAdminPanel = [&](QWidget*) { calls << (frame->isDrawerOpen() ? "admin while open" : "admin"); };
    w.hooks.signOut = [&] { calls << "signOut"; };
    auto* drawer = WideAppBar::buildAppCompactSettingsDrawer(&w.window);
    frame->setEndDrawer(drawer);
    frame->openEndDrawer();
    EXPECT_EQ(frame->drawerRect().width(), 560);
    // The drawer stands at the right edge here: 800 - 560 = 240.
    EXPECT_EQ(frame->drawerRect().x(), 240);
    // Stops the test before front() is called on an empty list, which is undefined.
    ASSERT_FALSE(drawer->tiles().empty());
    // Calls the tile's action directly, with no mouse event. The first tile of a store is Admin
    // settings, so its hook must come last in the log, and signOut must not be there.
    drawer->tiles().front()->action().onTap();
    EXPECT_EQ(calls, (QStringList{"version", "admin"}));
    EXPECT_FALSE(frame->isDrawerOpen());
}

TEST(AppPageFrameTest, TheEndDrawerStandsOnTheLeftInArabic) {
    ChromeWindow w({800, 900}, true);
    auto* frame = new AppPageFrame(&w.window);
    frame->setGeometry(w.window.rect());
    frame->show();
    auto* drawer = WideAppBar::buildAppCompactSettingsDrawer(&w.window);
    frame->setEndDrawer(drawer);
    frame->openEndDrawer();
    // The same 560 wide drawer starts at x = 0 in Arabic, where the English window has it at 240.
    EXPECT_EQ(drawer->geometry(), QRect(0, 0, 560, 900));
    QTest::mouseClick(drawer->header()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(frame->isDrawerOpen());
    frame->setAppBar(new WideAppBar(WideAppBar::Options{.searchLayout = true}));
    auto* body = new QLabel("body");
    frame->setBody(body);
    // The body fills what the app bar leaves: it starts at 72 and is 900 - 72 = 828 high. The
    // geometry is read right after setBody, so the frame must lay it out without waiting for the
    // event loop.
    EXPECT_EQ(body->geometry(), QRect(0, 72, 800, 828));
}

TEST(DrawerSettingsSectionTest, TheSystemModeFollowsThePlatformDarkSetting) {
    // The platform setting counts only in system mode. The last two rows set it against the chosen
    // mode to show that an explicit choice wins.
    for (auto [mode, platformDark, selected] :
         {std::tuple{ThemeMode::system, true, "dark"}, {ThemeMode::system, false, "light"}, {ThemeMode::light, true, "light"},
          {ThemeMode::dark, false, "dark"}}) {
        // Made before the window and the section, so that both are built with this platform
        // setting in force.
        PrefersDarkGuard dark(platformDark);
        ChromeWindow w({800, 900});
        w.holder.setAppTheme(AppTheme::defaults().copyWith(mode));
        // Starts at a value other than dark, so a click that never reaches the hook fails the
        // check below. In the rows where dark is already selected, the click must still be passed
        // on.
        ThemeMode asked = ThemeMode::system;
        w.hooks.setThemeMode = [&](ThemeMode m) { asked = m; };
        DrawerSettingsSection section(&w.window);
        EXPECT_EQ(section.selectedMode(), QString::fromLatin1(selected)) << int(mode) << platformDark;
        QTest::mouseClick(section.segment("dark"), Qt::LeftButton);
        EXPECT_EQ(asked, ThemeMode::dark);
    }
}

TEST(PageWindowTest, WindowsForCurrentAndCount) {
    // The window holds the first page, the last page and the neighbours of the current one. A gap
    // can stand for a single page, as page 4 does in 2 of 5. A current page outside the range is
    // accepted: 0 of 10 and 11 of 10 both give "1 … 10", and a count of 0 gives nothing.
    const std::tuple<int, int, const char*> cases[] = {
        {5, 10, "1 … 4 5 6 … 10"}, {1, 10, "1 2 … 10"}, {10, 10, "1 … 9 10"}, {2, 5, "1 2 3 … 5"},
        {3, 4, "1 2 3 4"},          {1, 0, ""},         {0, 10, "1 … 10"},    {11, 10, "1 … 10"},
        {-3, 6, "1 … 6"},           {1, 1, "1"},
    };
    for (auto [c, n, text] : cases) EXPECT_EQ(windowText(c, n), QString::fromUtf8(text)) << c << " of " << n;
}

TEST(AppPagesFooterTest, RangeTextAndNextButton) {
    ChromeWindow w({1400, 900});
    using O = AppPagesFooter::Options;
    // startIndex counts from 0 and the text from 1: 15 + 1 = 16 is the first result and 15 + 15 =
    // 30 the last.
    EXPECT_EQ(AppPagesFooter::rangeText(&w.window, O{.startIndex = 15, .itemCount = 15, .total = 120}),
              QStringLiteral("Showing 16 to 30 of 120 results"));
    // With no items and no total the range starts at 0, not at 31.
    EXPECT_EQ(AppPagesFooter::rangeText(&w.window, O{.startIndex = 30, .itemCount = 0}), QStringLiteral("0 – 30"));
    ChromeWindow ar({1400, 900}, true);
    EXPECT_EQ(AppPagesFooter::rangeText(&ar.window, O{.startIndex = 15, .itemCount = 15, .total = 120}),
              QStringLiteral("عرض 16 إلى 30 من 120 نتيجة"));
    int nexts = 0;
    // Both rows stand on page 3 of 3 with a callback set, so hasMore decides whether the next
    // button is active, not the page count.
    for (auto [hasMore, enabled] : {std::pair{true, true}, {false, false}}) {
        AppPagesFooter f(O{.currentPage = 3, .pageCount = 3, .hasMore = hasMore, .onNext = [&] { ++nexts; }}, &w.window);
        ASSERT_TRUE(f.nextButton());
        EXPECT_EQ(f.nextButton()->isActive(), enabled);
    }
    // While more is loading, the spinner takes the place of the next button, so nextButton() must
    // be null and not just inactive.
    AppPagesFooter loading(O{.currentPage = 1, .pageCount = 3, .isLoadingMore = true, .onNext = [&] { ++nexts; }}, &w.window);
    EXPECT_EQ(loading.nextButton(), nullptr);
    EXPECT_NE(loading.spinner(), nullptr);
    AppPagesFooter first(O{.currentPage = 5, .pageCount = 10}, &w.window);
    EXPECT_FALSE(first.backButton()->isActive());
    EXPECT_EQ(first.pagesText(), QStringLiteral("1 … 4 5 6 … 10"));
    AppPagesFooter empty(O{.currentPage = 4, .pageCount = 0}, &w.window);
    EXPECT_EQ(empty.pagesText(), QString());
}

// The pages footer's range and the wide footer's credits and reload button, shown in English,
// change with the language.
TEST(AppPagesFooterTest, TheRangeAndTheWideFootersTextsFollowALanguageSwitch) {
    ThemedWindow w({false, "en"});
    ASSERT_TRUE(w.ready());
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    auto* footer = new AppPagesFooter(AppPagesFooter::Options{.startIndex = 0, .itemCount = 22, .total = 33});
    auto* wide = new AppWideFooter([] {}, [] {}, QStringLiteral("Tasks"));
    // The footers were made without a parent. Adding them to the layout makes them children of
    // column, which then owns them.
    layout->addWidget(footer);
    layout->addWidget(wide);
    w.scope().setChild(column);
    w.window().show();
    // This pointer is read again after the language switch, so the label must change its text in
    // place and not be replaced by a new one.
    auto* range = footer->findChild<KitText*>(QStringLiteral("pagesRange"));
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->text(), QStringLiteral("Showing 1 to 22 of 33 results"));
    EXPECT_EQ(wide->credits()->text(), QStringLiteral("Powered by Halvorn"));
    EXPECT_EQ(wide->reloadButton()->toolTip(), QStringLiteral("Reload"));
    ASSERT_TRUE(w.switchLanguage("ar"));
    // The new text may arrive after switchLanguage returns, hence the wait. The two checks that
    // follow do not wait, so the wide footer must have changed by the time the range has.
    EXPECT_TRUE(test_support::waitUntil([&] { return range->text() == QStringLiteral("عرض 1 إلى 22 من 33 نتيجة"); }))
        << range->text().toStdString();
    EXPECT_EQ(wide->credits()->text(), QStringLiteral("مشغل بواسطة هالفورن"));
    EXPECT_EQ(wide->reloadButton()->toolTip(), QStringLiteral("إعادة تحميل"));
}

TEST(AppWideFooterTest, ButtonsFollowTheCallbacks) {
    ChromeWindow w({1400, 900});
    int actions = 0;
    // An empty callback means no button. The first argument belongs to reload and the second to
    // the action, so this footer has the action alone, without a border and without a gap.
    AppWideFooter only({}, [&] { ++actions; }, {}, &w.window);
    EXPECT_EQ(only.reloadButton(), nullptr);
    ASSERT_NE(only.actionButton(), nullptr);
    EXPECT_TRUE(only.actionButton()->isActive());
    EXPECT_EQ(only.actionButton()->borderColor().alpha(), 0);
    EXPECT_FALSE(only.hasGap());
    only.actionButton()->click();
    EXPECT_EQ(actions, 1);
    AppWideFooter both([] {}, [] {}, "Orders", &w.window);
    EXPECT_TRUE(both.hasGap());
    EXPECT_GT(both.reloadButton()->borderColor().alpha(), 0);
    AppWideFooter none({}, {}, {}, &w.window);
    EXPECT_EQ(none.reloadButton(), nullptr);
    EXPECT_EQ(none.actionButton(), nullptr);
    EXPECT_EQ(none.credits()->text(), QStringLiteral("Powered by Halvorn"));
    ChromeWindow ar({1400, 900}, true);
    EXPECT_EQ(AppPoweredByFooter::textFor(&ar.window), QStringLiteral("مشغل بواسطة هالفورن"));
}

TEST(FloatingActionButtonsTest, RefreshRestartsTheTicketListBeforeOnRefresh) {
    ChromeWindow w({1400, 900});
    QStringList calls;
    // The flags are written as 0 and 1, so "started(0,1)" means create is false and stream is
    // true.
    w.hooks.ticketChatStarted = [&](bool create, bool stream) {
        calls << QStringLiteral("started(%1,%2)").arg(create).arg(stream);
    };
    w.hooks.fetchTickets = [&](bool loading) { calls << QStringLiteral("fetch(%1)").arg(loading); };
    // The coroutine reaches calls through the lambda object, which must therefore live until the
    // coroutine ends. The await below finishes before fab is destroyed.
    FloatingActionButtons fab([&]() -> QCoro::Task<> {
        calls << "onRefresh";
        co_return;
    }, &w.window);
    await(fab.refresh());
    EXPECT_EQ(calls, (QStringList{"started(0,1)", "fetch(1)", "onRefresh"}));
}

TEST(FloatingActionButtonsTest, TheChatButtonIsRemadeOnlyWhenTheUnreadFlagChanges) {
    ChromeWindow w({1400, 900}, false, false);
    bool unread = false;
    w.hooks.hasUnreadChats = [&] { return unread; };
    FloatingActionButtons fab({}, &w.window);
    fab.show();
    // Taken as a base, so the test depends on the change in the count and not on how many builds
    // the constructor needs.
    const int built = fab.chatBuilds();
    // The signal carries no value, so the widget has to ask hasUnreadChats again. The answer is
    // still false here, and nothing may be rebuilt.
    Q_EMIT w.hooks.unreadChatsChanged();
    EXPECT_EQ(fab.chatBuilds(), built);
    EXPECT_EQ(fab.ripple()->rings(), 0);
    unread = true;
    Q_EMIT w.hooks.unreadChatsChanged();
    EXPECT_EQ(fab.chatBuilds(), built + 1);
    EXPECT_EQ(fab.ripple()->rings(), 5);
    unread = false;
    Q_EMIT w.hooks.unreadChatsChanged();
    EXPECT_EQ(fab.ripple()->rings(), 0);
    EXPECT_FALSE(fab.ripple()->isPulsing());
    int chats = 0;
    // Set after the buttons were built, so the click must look the hook up when it happens.
    w.hooks.showChatModal = [&](QWidget*) { ++chats; };
    fab.chatButton()->click();
    EXPECT_EQ(chats, 1);
}

TEST(TenantLogoLoaderTest, TurnsTheLogoOrShowsASpinnerWhenItCannotLoad) {
    TenantLogoLoader loader;
    EXPECT_FALSE(loader.showsSpinner());
    EXPECT_TRUE(loader.isTurning());
    TenantLogoLoader missing(QColor(Qt::black), nullptr, QStringLiteral(":/nothing/here.svg"));
    missing.resize(300, 200);
    missing.show();
    ASSERT_TRUE(missing.showsSpinner());
    // QRect::center works on inclusive edges: in a 300 by 200 widget it is (0 + 299) / 2 = 149 and
    // (0 + 199) / 2 = 99.
    EXPECT_EQ(missing.spinner()->geometry().center(), QPoint(149, 99));
    EXPECT_FALSE(missing.isTurning());
}
