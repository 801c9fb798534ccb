/*
 * Opens the design system's pages in real windows and checks what they show: values that depend on
 * window width, token readings, motion, right-to-left layout, and readouts after simulated clicks
 * and keys. Widgets are found by object name and text by what is painted, so renaming an object or
 * rewording a label breaks these tests. Layout and painting follow events, so settle() has to run
 * between a change and its check, except where a test demands an immediate effect. Settings such
 * as reduced motion are put in place before the window is built.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include "core/helpers/clock.h"
#include "app_setup/routing/root_router.h"
#include "core/state/root_holders.h"
#include "features/design_system/design_system_registration.h"
#include "ui_kit/layout/device_type_detector.h"
#include "ui_kit/layout/screen_scale.h"
#include "features/design_system/view/design_system_page.h"
#include "features/design_system/view/layout_examples.h"
#include "features/design_system/view/layout_showcase_page.h"
#include "features/design_system/view/showcase_blocks.h"
#include "features/design_system/view/showcase_demos.h"
#include "features/design_system/showcase_fixture.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"
#include "ui_kit/layout/desktop_split_view.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/tenant_logo.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/feedback/flash_stack.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/toggles/app_segmented_icon_toggle.h"

using showcase::ShowcaseBody;

namespace {

// A showcase in an English light window of the given size.
struct Showcase {
    // The window is sized and shown before the page exists, so the page is laid out at its final
    // width from the start. The last settle lets the first tab build.
    explicit Showcase(QSize size, const char* language = "en") : themed({false, language}) {
        themed.window().resize(size);
        themed.window().show();
        page = new LayoutShowcasePage;
        themed.scope().setChild(page);
        settle();
    }
    // Takes the tab's number counted from 1, while the page counts from 0: open(16) shows index
    // 15, the same tab as page->body(15). It settles before asking for the body because a tab is
    // built only when first shown.
    ShowcaseBody* open(int tab) {
        page->setCurrentIndex(tab - 1);
        settle();
        return page->body(tab - 1);
    }
    ThemedWindow themed;
    LayoutShowcasePage* page;
};

TEST(LayoutShowcaseTest, ThirtyThreeTabsFromGridToTenantLogoBuiltWhenFirstShown) {
    Showcase s({1400, 950});
    ASSERT_TRUE(s.themed.ready());
    EXPECT_EQ(s.page->tabBar()->count(), 33);
    EXPECT_EQ(s.page->tabBar()->tabText(0), "Grid");
    EXPECT_EQ(s.page->tabBar()->tabText(32), "Tenant logo");
    // Only the first tab has a body so far; the other 32 are built on demand.
    EXPECT_EQ(s.page->builtCount(), 1);
    EXPECT_TRUE(paintedText(s.page, QStringLiteral("Design System — Layout Showcase")));
    EXPECT_TRUE(s.open(9));
    EXPECT_LE(s.page->builtCount(), 2);  // a theme change on the way drops the hidden tab
}

// The width-driven values of the app bar, the tab bar and tabs 1, 7 and 9.
TEST(LayoutShowcaseTest, WidthDrivenValuesFollowTheWindow) {
    struct Case {
        int width;
        int barHeight;
        bool scrolls;
        int gridColumns;
        const char* rule;
        const char* deviceClass;
    };
    // The tabs share the width only when every label fits its share: the showcase's many labels
    // never fit a share of these widths, so they scroll at every size instead of being elided.
    const Case cases[] = {{500, 80, true, 2, "Modal drawer (<600dp)", "mobile"},
                          {700, 90, true, 3, "Navigation rail", "tablet"},
                          {1300, 90, true, 4, "Permanent drawer", "desktop"},
                          {1700, 90, true, 6, "Permanent drawer", "largeDesktop"}};
    // One showcase is resized through all the widths, so the values must follow a live resize and
    // not just the width at creation.
    Showcase s({1400, 950});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        s.themed.window().resize(c.width, 950);
        settle();
        EXPECT_EQ(s.page->appBar()->height(), c.barHeight);
        EXPECT_EQ(s.page->tabsScroll(), c.scrolls);
        EXPECT_EQ(s.page->tabBar()->usesScrollButtons(), c.scrolls);
        ShowcaseBody* grid = s.open(1);
        ASSERT_TRUE(grid);
        // findChild searches below an object but not the object itself, so the case in which the
        // content is the grid needs its own comparison.
        EXPECT_TRUE(grid->content()->findChild<QWidget*>(QStringLiteral("grid%1").arg(c.gridColumns)) ||
                    grid->content()->objectName() == QStringLiteral("grid%1").arg(c.gridColumns));
        // The content column stops growing at 1280, even in the window 1700 wide.
        EXPECT_LE(grid->column()->width(), 1280);
        ShowcaseBody* bar = s.open(7);
        // The height that the page's own bar has must also appear as text and on the sample bar:
        // at width 500 all three say 80.
        EXPECT_EQ(valueOf(bar, QStringLiteral("AppBarHeight(context).value")), QStringLiteral("%1dp").arg(c.barHeight));
        EXPECT_EQ(bar->findChild<QWidget*>(QStringLiteral("sampleAppBar"))->height(), c.barHeight);
        ShowcaseBody* rules = s.open(9);
        EXPECT_EQ(valueOf(rules, QStringLiteral("M3 navigation rule")), QString::fromUtf8(c.rule));
        EXPECT_EQ(valueOf(rules, QStringLiteral("context.deviceClass")), QString::fromUtf8(c.deviceClass));
        ShowcaseBody* composed = s.open(11);
        EXPECT_TRUE(composed->findChild<QWidget*>(QStringLiteral("composedGrid")));
        // This grid has at most four columns: the 6 of the widest case becomes 4, while 2, 3 and 4
        // stay as they are.
        EXPECT_EQ(composed->findChild<QWidget*>(QStringLiteral("composedGrid"))->property("columns").toInt(),
                  std::min(c.gridColumns == 6 ? 4 : c.gridColumns, 4));
    }
}

TEST(LayoutShowcaseTest, TwoPaneSplitsFromTheWidthOf920) {
    // The two widths stand on either side of the limit: 919 still gives a single pane and 920
    // already gives two.
    for (const auto& [width, twoPanes] : {std::pair{919, false}, std::pair{920, true}}) {
        QWidget host;
        host.resize(width, 420);
        QWidget* example = makeTwoPaneExample(&host);
        // The host has no layout, so the example gets its size by hand; its own width is what
        // decides between the panes.
        example->setGeometry(0, 0, width, 420);
        host.show();
        settle();
        // The master pane must be absent below the limit, not merely hidden, since findChild also
        // returns hidden widgets.
        EXPECT_EQ(example->findChild<QWidget*>(QStringLiteral("masterPane")) != nullptr, twoPanes) << width;
        const QString banner = twoPanes ? QStringLiteral("Two-pane  (width 920dp ≥ 920)") : QStringLiteral("Single-pane (width 919dp < 920)");
        EXPECT_TRUE(paintedText(example, banner)) << paintedTexts(example).join(" | ").toStdString();
        EXPECT_EQ(paintedText(example, QStringLiteral("Master list is on its own route at this width")) != nullptr, !twoPanes);
    }
}

TEST(LayoutShowcaseTest, FixedReadingsOfTheTokenTabs) {
    ReduceMotionGuard motion(false);
    Showcase s({1400, 950});
    EXPECT_TRUE(paintedText(s.open(16), QStringLiteral("AA contrast: 5.02:1")));
    EXPECT_EQ(static_cast<showcase::GlyphIcon*>(s.page->body(15)->findChild<QWidget*>(QStringLiteral("contrastIcon")))->name(), "check");
    // The tolerance of 0.005 matches the two decimals of the painted ratio, so text and
    // calculation cannot drift apart unnoticed.
    EXPECT_NEAR(WcagContrast::ratio(QColor::fromRgba(0xFF15803D), Qt::white), 5.02, 0.005);
    // Black on white is the largest possible ratio: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_DOUBLE_EQ(WcagContrast::ratio(Qt::black, Qt::white), 21.0);
    const QStringList sizeVsInput = paintedTexts(s.open(8));
    EXPECT_TRUE(sizeVsInput.contains("Input kind:  pointer"));
    EXPECT_TRUE(sizeVsInput.contains("Min tap target: 32dp (32dp pointer)"));
    EXPECT_TRUE(sizeVsInput.contains("→ Interaction: hover + right-click, 32dp targets"));
    // The start-up detection on this window's 1400 x 950 (its shorter side makes it a tablet), as
    // the root designs its screens from it.
    DeviceTypeDetector detector;
    // The window handle exists because the showcase has already shown its window; a widget that
    // was never shown may have none.
    detector.detectFormFactor(s.themed.window().windowHandle());
    ScreenDesign design = ScreenDesign::forTablet(detector.isTablet());
    // Provided before tab 18 is first opened, so that the tab finds this design when it is built.
    Scope::provide<ScreenDesign>(&s.themed.scope(), &design);
    EXPECT_TRUE(paintedText(s.open(18), QStringLiteral("tablet baseline (820×1180)")));
    EXPECT_EQ(valueOf(s.open(14), QStringLiteral("reduceMotion")), "false");
    EXPECT_EQ(valueOf(s.page->body(13), QStringLiteral("AppMotion.long")), "450ms");
    ShowcaseBody* density = s.open(13);
    EXPECT_TRUE(valueOf(density, QStringLiteral("minTapTarget")).endsWith("dp"));
    EXPECT_EQ(valueOf(density, QStringLiteral("tapSpacing")), "8dp");
}

TEST(LayoutShowcaseTest, ReduceMotionShowsTrueStopsTheShimmerAndFlipsTheTileAtOnce) {
    // The guard comes before the showcase, so the widgets are built with reduced motion already in
    // force.
    ReduceMotionGuard motion(true);
    Showcase s({1400, 950});
    EXPECT_EQ(valueOf(s.open(14), QStringLiteral("reduceMotion")), "true");
    auto* tile = dynamic_cast<MotionTokensExample*>(s.page->body(13)->findChild<QWidget*>(QStringLiteral("MotionTokensExample")));
    ASSERT_TRUE(tile);
    QTest::mouseClick(tile, Qt::LeftButton);
    // There is no settle after the click on purpose: with a duration of 0 the tile must have its
    // final state and colour as soon as the click returns.
    EXPECT_TRUE(tile->isOn());
    EXPECT_EQ(tile->lastDurationMs(), 0);
    EXPECT_EQ(tile->currentFill(), ctx::colorScheme(tile).primary);
    ShowcaseBody* skeletons = s.open(12);
    // All widgets are listed and then sorted out by dynamic_cast, which goes by the C++ type and
    // needs no meta-object from SkeletonWrap.
    const QList<QWidget*> all = skeletons->findChildren<QWidget*>();
    int wraps = 0;
    for (QWidget* w : all)
        if (auto* wrap = dynamic_cast<SkeletonWrap*>(w)) {
            ++wraps;
            EXPECT_FALSE(wrap->animates());
        }
    // Without this lower bound the loop would also pass on a tab that has no skeletons at all.
    EXPECT_GE(wraps, 11);
}

TEST(LayoutShowcaseTest, SkeletonShimmerRunsWhileTheTabIsShownAndStopsWhenHidden) {
    ReduceMotionGuard motion(false);
    Showcase s({1400, 950});
    s.open(12);
    // The ticker is looked up from the window, and the same pointer is asked again after the tab
    // change, so it is the running ticker that must have stopped.
    SkeletonTicker* ticker = SkeletonTicker::find(&s.themed.window());
    ASSERT_TRUE(ticker);
    EXPECT_TRUE(ticker->isRunning());
    s.open(1);
    EXPECT_FALSE(ticker->isRunning());
}

TEST(LayoutShowcaseTest, TwoTapsOnErrorStackTwoFlashCards) {
    // The test never moves this clock, so time cannot expire a card between the taps. Clock and
    // guard are declared before the showcase and therefore outlive it.
    ManualClock clock;
    FlashClockGuard flashes(clock);
    Showcase s({1400, 950});
    ShowcaseBody* flash = s.open(24);
    auto* error = flash->findChild<QWidget*>(QStringLiteral("flash:error"));
    ASSERT_TRUE(error);
    QTest::mouseClick(error, Qt::LeftButton);
    QTest::mouseClick(error, Qt::LeftButton);
    settle();
    ASSERT_TRUE(AppFlash::overlay(&s.themed.scope()));
    // The second identical error gets a card of its own; it neither replaces the first nor is
    // merged with it.
    EXPECT_EQ(AppFlash::overlay(&s.themed.scope())->cards().size(), 2u);
}

TEST(LayoutShowcaseTest, SplitExamplesMarkTheirRowsAndStandOnTheRightInArabic) {
    for (const char* language : {"en", "ar"}) {
        Showcase s({1400, 950}, language);
        ShowcaseBody* panes = s.open(31);
        auto* first = panes->findChild<DesktopSplitView*>(QStringLiteral("split1"));
        auto* third = panes->findChild<DesktopSplitView*>(QStringLiteral("split3"));
        ASSERT_TRUE(first && third);
        const QList<QWidget*> selected = first->findChildren<QWidget*>(QStringLiteral("selectedLabel"));
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(dynamic_cast<KitText*>(selected.front())->text(), "Item 2");
        EXPECT_TRUE(third->findChildren<QWidget*>(QStringLiteral("selectedLabel")).isEmpty());
        const bool rtl = QString::fromLatin1(language) == "ar";
        // Both pane origins are mapped into the split view, so their x values can be compared. In
        // English the left pane has the smaller x and the comparison is false; in Arabic the panes
        // swap sides and it is true.
        EXPECT_EQ(first->leftPane()->mapTo(first, QPoint()).x() > first->rightPane()->mapTo(first, QPoint()).x(), rtl) << language;
    }
}

TEST(LayoutShowcaseTest, WithoutASessionTheLiveLogosShowTheProductLogo) {
    Showcase s({1400, 950});
    ShowcaseBody* logos = s.open(33);
    auto showing = [&](const char* label) {
        auto* logo = dynamic_cast<TenantLogo*>(logos->findChild<QWidget*>(QStringLiteral("logo:") + QString::fromUtf8(label)));
        // A label that is not found counts as showing a logo. If every lookup failed, the equal
        // comparisons would pass, but the last check, that "live" shows no logo, would not.
        return logo ? logo->showing() : TenantLogo::Showing::logo;
    };
    EXPECT_EQ(showing("live"), showing("null → asset"));
    EXPECT_EQ(showing("rounded"), showing("null → asset"));
    EXPECT_NE(showing("live"), TenantLogo::Showing::logo);
}

// The demos' readouts after scripted taps.
TEST(ShowcaseDemosTest, SearchLogKeepsTheSixNewestFirst) {
    ThemedWindow themed({false, "en"});
    themed.window().resize(900, 900);
    themed.window().show();
    auto* demo = new AppSearchBarDemo;
    themed.scope().setChild(demo);
    settle();
    EXPECT_TRUE(paintedText(demo, QStringLiteral("(type into a search bar to see events)")));
    auto* plain = demo->findChild<QWidget*>(QStringLiteral("plainSearch"));
    auto* field = plain->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    // Six keys give six change events and Return adds a submit, seven in all. The log keeps six,
    // so the oldest, onChanged("a"), drops out and the list ends with "ab".
    QTest::keyClicks(field, QStringLiteral("abcdef"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    const QStringList expected{"plain.onSubmitted(\"abcdef\")", "plain.onChanged(\"abcdef\")", "plain.onChanged(\"abcde\")",
                               "plain.onChanged(\"abcd\")",     "plain.onChanged(\"abc\")",     "plain.onChanged(\"ab\")"};
    EXPECT_EQ(demo->log(), expected);
    QStringList shown;
    // The painted log is compared as well as the stored one. Each entry is drawn behind a bullet
    // and a space, which mid(2) cuts off.
    for (const QString& t : paintedTexts(demo->findChild<QWidget*>(QStringLiteral("eventLog"))))
        if (t.startsWith(QStringLiteral("• "))) shown << t.mid(2);
    EXPECT_EQ(shown, expected);
    QTest::mouseClick(demo->findChild<QWidget*>(QStringLiteral("filterButton")), Qt::LeftButton);
    EXPECT_EQ(demo->log().front(), "filter button tapped");
}

TEST(ShowcaseDemosTest, ReadoutsFollowTheTaps) {
    ThemedWindow themed({false, "en"});
    themed.window().resize(900, 1400);
    themed.window().show();
    auto* host = new QWidget;
    auto* column = showcase::columnOn(host);
    auto* chips = new ChipsDemo;
    auto* dropdowns = new AppLabeledDropdownDemo;
    auto* icons = new SegmentedIconToggleDemo;
    column->addWidget(chips);
    column->addWidget(dropdowns);
    column->addWidget(icons);
    themed.scope().setChild(host);
    settle();
    EXPECT_EQ(chips->readout(), "Selected: Active");
    QTest::mouseClick(chips->findChild<QWidget*>(QStringLiteral("filter:Low stock")), Qt::LeftButton);
    settle();
    EXPECT_EQ(chips->readout(), "Selected: Active, Low stock");
    // Clicking a selected chip takes it out again. Once both are out, the readout shows a dash
    // instead of an empty text.
    QTest::mouseClick(chips->findChild<QWidget*>(QStringLiteral("filter:Active")), Qt::LeftButton);
    settle();
    QTest::mouseClick(chips->findChild<QWidget*>(QStringLiteral("filter:Low stock")), Qt::LeftButton);
    settle();
    EXPECT_EQ(chips->readout(), "Selected: —");
    EXPECT_EQ(dropdowns->readout(), "Selected → stock: all, type: (All)");
    for (const char* name : {"stockDropdown", "typeDropdown"}) {
        auto* combo = dropdowns->findChild<QWidget*>(QString::fromLatin1(name))->findChild<QComboBox*>();
        combo->setCurrentIndex(2);
        // QComboBox sends activated only when a user picks an entry, not for setCurrentIndex, so
        // the test sends the signal itself to set off the demo's reaction.
        Q_EMIT combo->activated(2);
    }
    EXPECT_EQ(dropdowns->readout(), "Selected → stock: low, type: service");
    EXPECT_EQ(icons->readout(), "view: 0, layout: 0");
    auto* layouts = dynamic_cast<AppSegmentedIconToggle*>(icons->findChild<QWidget*>(QStringLiteral("layoutToggle")));
    ASSERT_TRUE(layouts);
    // Segments count from 0, so this click in the middle of the third one must give the value 2
    // and leave the view toggle at 0.
    QTest::mouseClick(layouts, Qt::LeftButton, {}, layouts->segmentRect(2).center());
    settle();
    EXPECT_EQ(icons->readout(), "view: 0, layout: 2");
    EXPECT_EQ(layouts->value().toInt(), 2);
}

TEST(DesignSystemPageTest, ChipHighlightToggleLoadingSpinnerAndTheSections) {
    ThemedWindow themed({false, "en"});
    themed.window().resize(1400, 950);
    themed.window().show();
    auto* page = new DesignSystemPage;
    themed.scope().setChild(page);
    settle();
    ASSERT_TRUE(page->chip(QStringLiteral("Selected")));
    const QColor primary = ctx::colorScheme(page).primary;
    EXPECT_EQ(page->chip(QStringLiteral("Selected"))->borderColor(), primary);
    // The chip starts out selected, so the first click clears it and the second sets it again; the
    // border colour has to follow the selection both times.
    for (bool selected : {false, true}) {
        QTest::mouseClick(page->chip(QStringLiteral("Selected")), Qt::LeftButton);
        settle();
        EXPECT_EQ(page->selectedChips().contains(QStringLiteral("Selected")), selected);
        EXPECT_EQ(page->chip(QStringLiteral("Selected"))->borderColor() == primary, selected);
    }
    // The third click shows that the button can start loading again after it has stopped.
    for (bool loading : {true, false, true}) {
        QTest::mouseClick(page->loadingButton(), Qt::LeftButton);
        EXPECT_EQ(page->isLoading(), loading);
        // The spinner is expected to exist in both states, as its visibility is read without a
        // null check. isVisibleTo asks whether it would show along with the page.
        EXPECT_EQ(page->loadingButton()->findChild<QWidget*>(QStringLiteral("buttonSpinner"))->isVisibleTo(page), loading);
    }
    int sections = 0;
    // Sections are recognised by the prefix of their object name, so a new section needs that
    // prefix and a higher number here.
    for (QWidget* w : page->findChildren<QWidget*>())
        if (w->objectName().startsWith(QStringLiteral("section:"))) ++sections;
    EXPECT_EQ(sections, 7);
    EXPECT_TRUE(paintedText(page, QStringLiteral("Design System")));
}

}  // namespace

namespace {
TEST(ShowcaseRoutesTest, TheTwoRoutesOpenTheShowcasePages) {
    ServiceLocator locator;
    // Registration comes first, because the route table for the router is read from this locator
    // afterwards.
    registerDesignSystem(locator);
    RootHolders holders(locator);
    std::unique_ptr<AppRouter> router(
        buildRootRouter(nullptr, nullptr, RouteTable::of(locator), RootRouterParts{holders, Clock::system(), {}}));
    // A redirect that returns nothing lets each go() reach the route it names, so the page found
    // afterwards is the one registered for that route.
    router->setRedirect([](const QString&) -> std::optional<QString> { return std::nullopt; });
    router->go(AppRoute::layoutShowcase);
    settle();
    EXPECT_TRUE(qobject_cast<LayoutShowcasePage*>(router->currentPage()));
    router->go(AppRoute::designSystem);
    settle();
    EXPECT_TRUE(qobject_cast<DesignSystemPage*>(router->currentPage()));
}
}  // namespace
