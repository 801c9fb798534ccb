/*
 * Drives the wide, compact and adaptive app bars and their parts through real clicks, typed keys
 * and resizes. Most tests open a fixture window of a chosen width and language, replace hooks with
 * counters or a snapshot, build a bar in that window and look its parts up by object name. The
 * width matters throughout: 920 is the first width with the full wide layout, and 919 is the last
 * one below it. Hooks that a test counts are set before the click that should reach them.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "support/await.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/app_bar/adaptive_app_bar.h"
#include "ui_kit/widgets/app_bar/circle_back_button.h"
#include "ui_kit/widgets/app_bar/compact_app_bar.h"
#include "ui_kit/widgets/app_bar/mode_pill.h"
#include "ui_kit/widgets/app_bar/normal_row.h"
#include "ui_kit/widgets/app_bar/notification_bell.h"
#include "ui_kit/widgets/app_bar/notification_tab.h"
#include "ui_kit/widgets/app_bar/vanto_icon_button.h"
#include "ui_kit/widgets/app_bar/vanto_language_button.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/frame/app_page_frame.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/floating_side_sheet_type.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "chrome_fixture.h"

namespace {

// Puts a bar across the top of the fixture's window, at the height it asks for, and lets pending
// events run so its parts are laid out before a test reads them. The window owns the bar. A second
// call on the same window lays another bar over the first.
WideAppBar* wideBar(ChromeWindow& w, WideAppBar::Options o) {
    auto* bar = new WideAppBar(std::move(o), &w.window);
    bar->setGeometry(0, 0, w.window.width(), bar->preferredHeight());
    bar->show();
    QApplication::processEvents();
    return bar;
}

// The options with both the back button and the mode pill on, for tests that look for either.
WideAppBar::Options defaults() {
    return WideAppBar::Options{.showBack = true, .showModePill = true};
}

// Finds a part by object name first and checks its type after, so null means either that no such
// part exists or that it is of another class. The dynamic_cast needs no Qt meta-object for T.
template <class T>
T* child(QWidget* root, const char* name) {
    return dynamic_cast<T*>(root->findChild<QWidget*>(QString::fromLatin1(name)));
}

}  // namespace

TEST(WideAppBarTest, At919ItShowsTheBadgeOnlyWithSmallButtonsAnd920TheNamesAndPill) {
    struct Case {
        int width;
        bool names;
        int button;
    };
    // The two sides of the limit, one pixel apart, and a roomy width that must look like 920.
    for (const Case c : {Case{919, false, 34}, Case{920, true, 38}, Case{1400, true, 38}}) {
        ChromeWindow w({c.width, 800});
        w.setSnapshot(snapshotFor(DeviceMode::store));
        WideAppBar* bar = wideBar(w, defaults());
        EXPECT_EQ(bar->isNarrow(), !c.names) << c.width;
        EXPECT_EQ(bar->findChild<QWidget*>("appBarCompany") != nullptr, c.names) << c.width;
        EXPECT_EQ(bar->findChild<QWidget*>("modePill") != nullptr, c.names) << c.width;
        // The badge is expected at all three widths, unlike the company name and the pill.
        EXPECT_NE(bar->findChild<QWidget*>("logoBadge"), nullptr);
        auto* settings = child<VantoIconButton>(bar, "appBarSettings");
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->width(), c.button) << c.width;
        // The bell's tab follows the same side length as the settings button, 34 or 38, so the row
        // stays even.
        EXPECT_EQ(bar->bell()->tab()->side(), c.button) << c.width;
    }
}

TEST(WideAppBarTest, ReportsItsPreferredHeightsAndTheCompactBar120) {
    ChromeWindow w({1400, 800});
    // The search layout makes the wide bar 12 taller, 72 against 60.
    EXPECT_EQ(wideBar(w, WideAppBar::Options{.searchLayout = true})->preferredHeight(), 72);
    EXPECT_EQ(wideBar(w, WideAppBar::Options{})->preferredHeight(), 60);
    EXPECT_EQ(CompactAppBar(CompactAppBar::Options{}).preferredHeight(), 120);
    // A height given in the options replaces the compact bar's 120.
    EXPECT_EQ(CompactAppBar(CompactAppBar::Options{.height = 150}).preferredHeight(), 150);
}

TEST(WideAppBarTest, NamesFallBackToTheHeaderIdentityAndThenToNotDefined) {
    ChromeWindow w({1400, 800});
    // A null title counts as no title. No snapshot has been set yet, so there is no identity to
    // fall back to either.
    WideAppBar* none = wideBar(w, WideAppBar::Options{.title = QString()});
    EXPECT_EQ(none->companyName(), QStringLiteral("Not Defined"));
    EXPECT_EQ(none->locationName(), QStringLiteral("Not Defined"));
    w.setSnapshot(snapshotFor(DeviceMode::store));
    // The same bar now answers with the snapshot's names, without being rebuilt by the test.
    EXPECT_EQ(none->companyName(), QStringLiteral("Acme Trading"));
    EXPECT_EQ(none->locationName(), QStringLiteral("Olaya Branch"));
    // A title from the options wins over the snapshot, which still says Acme Trading.
    WideAppBar* titled = wideBar(w, WideAppBar::Options{.title = "POS", .subtitle = "Till 2"});
    EXPECT_EQ(titled->companyName(), QStringLiteral("POS"));
    // A fresh window, since the first one already has a snapshot and could no longer reach the
    // last fallback.
    ChromeWindow ar({1400, 800}, true);
    EXPECT_EQ(wideBar(ar, WideAppBar::Options{})->companyName(), QStringLiteral("غير معرف"));
}

TEST(WideAppBarTest, TheLiveDotMarksBoundDevicesOnly) {
    // The dot goes with store and locationPersonal. A personal device has a pill but no dot.
    const std::pair<DeviceMode, bool> cases[] = {{DeviceMode::store, true}, {DeviceMode::locationPersonal, true},
                                                 {DeviceMode::personal, false}, {DeviceMode::unClaimed, false}};
    for (auto [mode, dot] : cases) {
        ChromeWindow w({1400, 800});
        w.setSnapshot(snapshotFor(mode));
        WideAppBar* bar = wideBar(w, defaults());
        EXPECT_EQ(bar->findChild<QWidget*>("liveStatusDot") != nullptr, dot) << int(mode);
        auto* pill = child<ModePill>(bar, "modePill");
        ASSERT_TRUE(pill);
        // On an unclaimed device the pill object still exists, as the assertion above requires,
        // but it reports itself as not shown.
        EXPECT_EQ(pill->isShown(), mode != DeviceMode::unClaimed);
    }
}

TEST(WideAppBarTest, TheBackButtonLeadsToTheLandingOnAClaimedDeviceOnly) {
    for (auto [mode, goes] : {std::pair{DeviceMode::unClaimed, false}, {DeviceMode::store, true}}) {
        ChromeWindow w({1400, 800});
        int landings = 0;
        // The landing is only counted here. Without onBack in the options, the back button is
        // expected to end in this hook on a claimed device.
        w.hooks.goLanding = [&](QWidget*) { ++landings; };
        w.setSnapshot(snapshotFor(mode));
        WideAppBar* bar = wideBar(w, defaults());
        QTest::mouseClick(child<QAbstractButton>(bar, "appBarBack"), Qt::LeftButton);
        EXPECT_EQ(landings, goes ? 1 : 0);
    }
    // With onBack given, the press reaches it even though this window has no snapshot at all.
    ChromeWindow w({1400, 800});
    int backs = 0;
    WideAppBar* bar = wideBar(w, WideAppBar::Options{.onBack = [&] { ++backs; }, .showBack = true});
    QTest::mouseClick(child<QAbstractButton>(bar, "appBarBack"), Qt::LeftButton);
    EXPECT_EQ(backs, 1);
}

TEST(WideAppBarTest, InArabicTheRowRunsRightToLeftAndTheLanguageButtonReadsEn) {
    ChromeWindow w({1400, 800}, true);
    QLocale asked;
    // Records the request only. The window's own language stays Arabic, so the tooltips read below
    // are not affected by the click.
    w.hooks.setLocale = [&](const QLocale& l) { asked = l; };
    WideAppBar* bar = wideBar(w, WideAppBar::Options{.showBack = true, .searchLayout = true, .showLanguageButton = true,
                                                     .showThemeButton = true});
    EXPECT_EQ(bar->layoutDirection(), Qt::RightToLeft);
    auto* language = child<VantoLanguageButton>(bar, "vantoLanguageButton");
    ASSERT_TRUE(language);
    // The button names the language it leads to, not the current one.
    EXPECT_EQ(language->label(), QStringLiteral("EN"));
    EXPECT_EQ(language->toolTip(), QStringLiteral("Switch to EN"));
    QTest::mouseClick(language, Qt::LeftButton);
    EXPECT_EQ(asked.language(), QLocale::English);
    EXPECT_EQ(child<QWidget>(bar, "appBarTheme")->toolTip(), QStringLiteral("Switch to dark mode"));
    // The back button sits at the start of the row, which in Arabic is the right: beyond 1000 in a
    // bar 1400 wide. Its position is mapped to the bar because it may lie in a nested parent.
    EXPECT_GT(child<QWidget>(bar, "appBarBack")->mapTo(bar, QPoint()).x(), 1000);
    auto* search = child<AppSearchBar>(bar, "appBarSearch");
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->shortcutHintShown());
}

TEST(WideAppBarTest, TheSearchFieldOpensTheCommandPalette) {
    ChromeWindow w({1400, 800});
    int opened = 0;
    w.hooks.showGlobalSearch = [&](QWidget*) { ++opened; };
    WideAppBar* bar = wideBar(w, WideAppBar::Options{.searchLayout = true});
    auto* search = child<AppSearchBar>(bar, "appBarSearch");
    // The click goes to the inner line edit, where a user would press, and has to open the palette
    // exactly once.
    QTest::mouseClick(search->field(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

// A Latin or numeric query starts where the line starts, as Arabic text does: the wide bar's
// search and the compact bar's search row, in either language.
TEST(AppBarSearchTest, ALatinOrNumericQueryStartsAtTheFieldsStartEdgeInEitherLanguage) {
    for (const bool arabic : {false, true})
        for (const char* bar : {"wide", "compact"})
            for (const char* typed : {"12", "ord"}) {
                const bool wide = QString::fromLatin1(bar) == QLatin1String("wide");
                // 1400 gives the wide bar its room, and 500 is a compact width.
                ChromeWindow w({wide ? 1400 : 500, 800}, arabic);
                AppSearchBar* search = nullptr;
                if (wide) {
                    search = child<AppSearchBar>(wideBar(w, WideAppBar::Options{.searchLayout = true}), "appBarSearch");
                } else {
                    // An onSearch callback is what gives the compact bar its search button, even
                    // when it does nothing.
                    auto* compact = new CompactAppBar(CompactAppBar::Options{.title = "Orders", .onSearch = [](const QString&) {}},
                                                      &w.window);
                    compact->setGeometry(0, 0, 500, 120);
                    compact->show();
                    // The compact bar's search field is looked up only after this click has opened
                    // the search row.
                    QTest::mouseClick(child<QAbstractButton>(compact, "compactBarSearch"), Qt::LeftButton);
                    search = child<AppSearchBar>(compact, "compactSearchBar");
                }
                ASSERT_TRUE(search) << bar;
                QLineEdit* field = search->field();
                QTest::keyClicks(field, QString::fromLatin1(typed));
                // If the keys did not arrive, the caret would say nothing about the typed text, so
                // the test stops here.
                ASSERT_EQ(field->text(), QString::fromLatin1(typed));
                field->repaint();  // the line edit places its text as it paints
                // The caret after the typed text stands in the half of the field where the line starts.
                const int caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
                const std::string where = std::string(bar) + (arabic ? " ar " : " en ") + typed + ": caret " +
                                          std::to_string(caret) + " of " + std::to_string(field->width());
                // The caret is in the field's own coordinates. In a field 300 wide it has to be
                // past 150 in Arabic and before 150 in English.
                if (arabic) EXPECT_GT(caret, field->width() / 2) << where;
                else EXPECT_LT(caret, field->width() / 2) << where;
            }
}

TEST(WideAppBarTest, SettingsOpensTheDrawerWhenNarrowWithOneElseTheModal) {
    struct Case {
        int width;
        bool drawer;
        const char* opens;
    };
    // Only the pair of a narrow bar and a frame with a drawer opens the drawer. The other two
    // cases each lack one of the conditions.
    for (const Case c : {Case{900, true, "drawer"}, Case{900, false, "modal"}, Case{1400, true, "modal"}}) {
        ChromeWindow w({c.width, 800});
        auto* frame = new AppPageFrame(&w.window);
        frame->setGeometry(w.window.rect());
        frame->show();
        // The bar is built inside the frame and then set as its app bar, so that a settings tap
        // has a frame whose drawer it can open.
        auto* bar = new WideAppBar(WideAppBar::Options{}, frame);
        frame->setAppBar(bar);
        if (c.drawer) frame->setEndDrawer(new QLabel("drawer"));
        bar->onSettingsTap();
        // The fixture gives null both when there is no modal host yet and when the host has no
        // route.
        const bool modal = w.top() != nullptr;
        // Both outcomes are checked each time, so opening the drawer and the modal together fails
        // as well.
        EXPECT_EQ(QString::fromLatin1(c.opens) == "drawer", frame->isDrawerOpen()) << c.width << c.drawer;
        EXPECT_EQ(QString::fromLatin1(c.opens) == "modal", modal) << c.width << c.drawer;
        // Closes the modal while its window and frame are still alive.
        if (modal) w.top()->pop();
    }
}

TEST(NotificationTabTest, BadgePaddingByCount) {
    // The padding drops from 4 to 2 between 90 and 91. Text that is not a number, the empty one
    // included, keeps 4 just as 0 does.
    const std::pair<const char*, double> cases[] = {{"90", 4}, {"91", 2}, {"0", 4}, {"abc", 4}, {"", 4}, {"120", 2}};
    for (auto [text, padding] : cases) EXPECT_EQ(NotificationTab::badgePaddingFor(QString::fromLatin1(text)), padding) << text;
}

TEST(NotificationBellTest, RebuildsOnlyWhenTheUnreadCountChanges) {
    ChromeWindow w({1400, 800});
    int count = 0;
    // The hook reads the local count by reference, so the test can change the number and send the
    // signal as two separate steps.
    w.hooks.unreadCount = [&] { return count; };
    auto* bell = new NotificationBell(&w.window);
    bell->show();
    EXPECT_FALSE(bell->tab()->showsBadge());
    const int built = bell->builds();
    // The signal comes while the count is still 0, so nothing may be rebuilt.
    Q_EMIT w.hooks.unreadCountChanged();
    EXPECT_EQ(bell->builds(), built);
    count = 3;
    Q_EMIT w.hooks.unreadCountChanged();
    // Going from 0 to 3 costs exactly one rebuild.
    EXPECT_EQ(bell->builds(), built + 1);
    // The tab's object name carries the count, which shows that the rebuilt tab got the new
    // number.
    EXPECT_EQ(bell->tab()->objectName(), QStringLiteral("notification-3"));
    EXPECT_TRUE(bell->tab()->showsBadge());
    int lists = 0, loads = 0;
    w.hooks.showNotificationList = [&](QWidget*) { ++lists; };
    w.hooks.getInboxNotifications = [&] { ++loads; };
    // Aims at the centre of the button's rectangle. Without a position the click would go to the
    // centre of the whole tab widget. One press both opens the list and loads the inbox, through
    // hooks set after the bell was built.
    QTest::mouseClick(bell->tab(), Qt::LeftButton, {}, bell->tab()->buttonRect().center());
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(loads, 1);
}

TEST(CompactAppBarTest, SearchOpensInPlaceAndClosingSendsTheEmptyTextOnce) {
    ChromeWindow w({500, 800});
    QStringList seen;
    auto* bar = new CompactAppBar(CompactAppBar::Options{.title = "Orders", .onSearch = [&](const QString& t) { seen << t; }},
                                  &w.window);
    bar->setGeometry(0, 0, 500, 120);
    bar->show();
    EXPECT_EQ(bar->currentRow()->objectName(), QStringLiteral("normal"));
    QTest::mouseClick(child<QAbstractButton>(bar, "compactBarSearch"), Qt::LeftButton);
    EXPECT_TRUE(bar->isSearchOpen());
    EXPECT_EQ(bar->currentRow()->objectName(), QStringLiteral("search"));
    bar->controller()->setText(QStringLiteral("abc"));
    // Drops whatever setting the text reported, so that only what closing sends is compared.
    seen.clear();
    QTest::mouseClick(child<QAbstractButton>(bar, "searchRowClose"), Qt::LeftButton);
    // The list must hold one entry, the empty text. A second report, or none, fails.
    EXPECT_EQ(seen, QStringList{QString()});
    EXPECT_FALSE(bar->isSearchOpen());
    EXPECT_TRUE(bar->controller()->isEmpty());

    // Without onSearch the bar has no search button and does not use the switcher between its two
    // rows.
    auto* plain = new CompactAppBar(CompactAppBar::Options{.title = "Wallet"}, &w.window);
    EXPECT_FALSE(plain->usesSwitcher());
    EXPECT_EQ(plain->findChild<QWidget*>("compactBarSearch"), nullptr);
}

TEST(NormalRowTest, LeadingWinsOverBackAndACentredTitleSpansTheRow) {
    QWidget host;
    host.resize(400, 65);
    host.show();
    auto* lead = new QLabel("L");
    // Both a leading widget and showBack are given, to show that the leading widget takes the
    // place and no back button is made. The row is declared after its host, so it is destroyed
    // first.
    NormalRow row(NormalRow::Options{.title = "Tasks", .showBack = true, .leading = lead, .centerTitle = true}, &host);
    row.resize(400, 65);
    row.show();
    EXPECT_EQ(row.leadingPart(), lead);
    EXPECT_EQ(row.findChild<QWidget*>("circleBackButton"), nullptr);
    // The centred title takes the full 400 by 65 from x 0, although a leading widget stands in the
    // same row.
    EXPECT_EQ(row.titlePart()->geometry(), QRect(0, 0, 400, 65));
    NormalRow plain(NormalRow::Options{.title = "Tasks"}, &host);
    plain.resize(400, 65);
    plain.show();
    EXPECT_EQ(plain.leadingPart(), nullptr);
    EXPECT_EQ(plain.titlePart()->x(), 0);
    // The trailing part exists even with nothing in it, but asks for no width, so the title loses
    // no room to it.
    EXPECT_EQ(plain.trailingPart()->sizeHint().width(), 0);
}

// A plain widget of fixed size has no size hint: it still takes its width at the start, and
// the title begins after it, in both directions (it was placed off the row in Arabic).
TEST(NormalRowTest, AFixedSizeLeadingStandsAtTheStartAndTheTitleAfterIt) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QWidget host;
        host.setLayoutDirection(direction);
        host.resize(400, 65);
        host.show();
        auto* lead = new QWidget;
        lead->setFixedSize(40, 40);
        NormalRow row(NormalRow::Options{.title = "Tasks", .leading = lead}, &host);
        row.resize(400, 65);
        row.show();
        const QRect leading = lead->geometry();
        const QRect title = row.titlePart()->geometry();
        EXPECT_EQ(leading.size(), QSize(40, 40));
        EXPECT_NEAR(leading.center().y(), title.center().y(), 1);
        if (direction == Qt::LeftToRight) {
            EXPECT_EQ(leading.left(), 0);
            // QRect's right edge is the last pixel inside. A leading of 40 at x 0 ends at 39, so
            // the title may start from 51.
            EXPECT_GE(title.left(), leading.right() + 12);
        } else {
            // Mirrored in a row of 400, the leading fills 360 to 399, so the title has to end at
            // 348 or before.
            EXPECT_EQ(leading.right(), 399);
            EXPECT_LE(title.right(), leading.left() - 12);
        }
    }
}

TEST(CircleBackButtonTest, PointsBackInTheReadingDirection) {
    ChromeWindow en({500, 800});
    ChromeWindow ar({500, 800}, true);
    // The button is a temporary child of the window. It is destroyed at the end of this statement
    // and so leaves its parent by itself.
    EXPECT_EQ(CircleBackButton({}, &en.window).chevron(), QStringLiteral("chevron-left"));
    EXPECT_EQ(CircleBackButton({}, &ar.window).chevron(), QStringLiteral("chevron-right"));
}

TEST(CircleBackButtonTest, ItsTooltipFollowsALanguageSwitch) {
    ThemedWindow themed(GalleryCase{false, "en"});
    ASSERT_TRUE(themed.ready());
    auto* back = new CircleBackButton;
    themed.scope().layout()->addWidget(back);
    themed.window().show();
    QApplication::processEvents();
    EXPECT_EQ(back->toolTip(), QStringLiteral("Back"));
    // The same button lives through the switch, so its texts and chevron have to be refreshed in
    // place rather than read once when it was built.
    ASSERT_TRUE(themed.switchLanguage("ar"));
    QApplication::processEvents();
    EXPECT_EQ(back->toolTip(), QStringLiteral("العودة"));
    EXPECT_EQ(back->accessibleName(), QStringLiteral("العودة"));
    EXPECT_EQ(back->chevron(), QStringLiteral("chevron-right"));
}

TEST(AdaptiveAppBarTest, PicksTheWideSearchBarFrom920AndTheCompactBarBelow) {
    // At 920 the height of 72 is that of the wide bar in its search layout, and 120 is the compact
    // bar's default.
    for (auto [width, wide, height] : {std::tuple{920, true, 72}, {919, false, 120}}) {
        ChromeWindow w({width, 800});
        AdaptiveAppBar* bar = AdaptiveAppBar::of(&w.window, QStringLiteral("Tasks"));
        EXPECT_EQ(bar->isWideBar(), wide) << width;
        EXPECT_EQ(bar->preferredHeight(), height) << width;
        // The cast decides which set of checks applies, while isWideBar has already been compared
        // with the expected kind.
        if (auto* wideBar = dynamic_cast<WideAppBar*>(bar->bar())) {
            EXPECT_TRUE(wideBar->options().searchLayout);
            EXPECT_FALSE(wideBar->options().showNotifications);
            EXPECT_EQ(wideBar->options().logoVariant, WideAppBarLogoVariant::tenant);
        } else {
            auto* title = bar->findChild<KitText*>("compactBarTitle");
            ASSERT_TRUE(title);
            EXPECT_EQ(title->text(), QStringLiteral("Tasks"));
        }
    }
    ChromeWindow w({1400, 800});
    AdaptiveAppBar* bar = AdaptiveAppBar::of(&w.window, QStringLiteral("Tasks"));
    // The bar was chosen for 1400 and has to change its kind when the window shrinks under it,
    // without a new call to of.
    w.window.resize(800, 800);
    QApplication::processEvents();
    EXPECT_FALSE(bar->isWideBar());
}

TEST(WideAppBarTest, TheRowShowsAfterTheBarMovesIntoAnotherParent) {
    ChromeWindow w({1400, 800});
    auto* bar = new WideAppBar(WideAppBar::Options{.showBack = true}, &w.window);
    bar->show();
    QApplication::processEvents();
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    // Adding the bar to the layout moves it from the window to the page. Qt hides a widget when
    // its parent changes, and only the page is shown explicitly afterwards.
    l->addWidget(bar);
    page->setParent(&w.window);
    page->resize(1400, 800);
    page->show();
    QApplication::processEvents();
    QWidget* back = bar->findChild<QWidget*>("appBarBack");
    ASSERT_TRUE(back);
    // isVisible is true only if the ancestors are visible too, so this covers the bar and its row
    // as well as the button.
    EXPECT_TRUE(back->isVisible());
}

TEST(WideAppBarTest, LongNamesEndInAnEllipsisInsideTheBar) {
    // 920 is the tightest width at which the names still appear.
    ChromeWindow w({920, 800});
    // Eight times 23 characters gives 184, for the title and the subtitle alike.
    const QString longName = QString(QStringLiteral("Very Long Company Name ")).repeated(8);
    WideAppBar* bar = wideBar(w, WideAppBar::Options{.showModePill = true, .title = longName, .subtitle = longName});
    auto* company = child<KitText>(bar, "appBarCompany");
    auto* location = child<KitText>(bar, "appBarLocation");
    ASSERT_TRUE(company && location);
    EXPECT_TRUE(company->isElidedAt(company->width()));
    EXPECT_TRUE(location->isElidedAt(location->width()));
    // The location's right edge, mapped to the bar, may touch the bar's end but not pass it.
    EXPECT_LE(location->mapTo(bar, QPoint(location->width(), 0)).x(), bar->width());
    // Eliding must still leave the company name a usable width instead of squeezing it away.
    EXPECT_GT(company->width(), 40);
}
