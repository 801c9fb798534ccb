/*
 * Exercises the loading placeholders: wrappers hold blocks, the wrappers of one window share a
 * ticker, and the ticker turns that window's clock into the position of the sweep. The tests build
 * real windows and pump events after show(), because visibility starts and stops the timer and
 * patterns made without a window are built only once they are placed. Tests that depend on motion
 * set ReduceMotionGuard before any widget is made, which also means it is destroyed after them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/state/scope.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "support/kit_settings_guard.h"
#include "support/children_of_type.h"

using test_support::childrenOf;

namespace {
// Rows of the list pattern: the direct children of its content.
int itemCount(SkeletonWrap* list) { return list->child()->layout()->count() - 1; }

TEST(SkeletonTickerTest, OneTimerPerWindowRunsOnlyWhileASkeletonIsVisible) {
    ReduceMotionGuard motion(false);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    SkeletonWrap* first = AppSkeleton::listTile();
    // card() is given the window while listTile() is not; both end up counted by the same ticker
    // once the layout has placed them.
    SkeletonWrap* second = AppSkeleton::card(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();

    // find() can give null, so the pointer is checked before use. A window where nothing has
    // started a ticker may have none.
    SkeletonTicker* ticker = SkeletonTicker::find(&window);
    ASSERT_NE(ticker, nullptr);
    EXPECT_TRUE(ticker->isRunning());
    EXPECT_EQ(ticker->visibleCount(), 2);
    EXPECT_EQ(SkeletonTicker::of(second), ticker);  // shared by the whole window

    // The count goes from 2 to 1 here, so the timer must go on; only hiding the second wrapper
    // brings it to 0 and stops it.
    first->hide();
    EXPECT_TRUE(ticker->isRunning());
    second->hide();
    EXPECT_FALSE(ticker->isRunning());
    second->show();
    EXPECT_TRUE(ticker->isRunning());
    window.hide();  // hiding the window hides every skeleton in it
    EXPECT_FALSE(ticker->isRunning());
    // The first wrapper was hidden by its own hide() call, so showing the window again brings back
    // only the second one. That one alone is enough to restart the timer.
    window.show();
    EXPECT_TRUE(ticker->isRunning());
    // The second wrapper is still visible when it is deleted, so its destruction has to take it
    // off the count. Otherwise the timer would run on for a widget that is gone.
    delete second;
    delete first;
    EXPECT_FALSE(ticker->isRunning());
    EXPECT_EQ(ticker->visibleCount(), 0);
}

// The sweep stands where the window's clock says: two windows on their own clocks each move only
// with theirs (the pictures of a test with a held clock never catch it mid-sweep by chance).
TEST(SkeletonTickerTest, TheSweepFollowsTheClockOfItsWindow) {
    ReduceMotionGuard motion(false);
    // The clocks are handed to the scopes by pointer. Declared before the windows, they are
    // destroyed after them.
    ManualClock firstClock;
    ManualClock secondClock;
    QWidget first;
    QWidget second;
    Scope::provide<Clock>(&first, &firstClock);
    Scope::provide<Clock>(&second, &secondClock);
    auto tickerIn = [](QWidget& window) {
        SkeletonWrap* card = AppSkeleton::card(&window);
        // The card must stand in its window before of() is asked, since the ticker belongs to the
        // window the widget is in.
        card->setParent(&window);
        return SkeletonTicker::of(card);
    };
    SkeletonTicker* one = tickerIn(first);
    SkeletonTicker* other = tickerIn(second);
    ASSERT_NE(one, other);
    constexpr std::chrono::milliseconds period{1000};
    EXPECT_DOUBLE_EQ(one->phase(period), 0.0);
    firstClock.advance(std::chrono::milliseconds(250));
    // The phase is the elapsed part of the period: 250 ms of 1000 ms is 0.25. Later, 1250 ms
    // leaves the same remainder of 250 ms and gives 0.25 again.
    EXPECT_DOUBLE_EQ(one->phase(period), 0.25);
    EXPECT_DOUBLE_EQ(other->phase(period), 0.0);
    firstClock.advance(std::chrono::milliseconds(1000));
    EXPECT_DOUBLE_EQ(one->phase(period), 0.25);  // a whole period later: the same place
    secondClock.advance(std::chrono::milliseconds(500));
    EXPECT_DOUBLE_EQ(other->phase(period), 0.5);
}

TEST(SkeletonTickerTest, ReducedMotionDrawsStaticBlocksAndStartsNoTimer) {
    ReduceMotionGuard motion(true);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    SkeletonWrap* wrap = AppSkeleton::paragraph();
    layout->addWidget(wrap);
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(wrap->animates());
    SkeletonTicker* ticker = SkeletonTicker::find(&window);
    // Both outcomes are accepted: no ticker was ever made, or one exists but stands still.
    EXPECT_TRUE(ticker == nullptr || !ticker->isRunning());
    EXPECT_EQ(wrap->accessibleName(), QStringLiteral("Loading"));
    // Without a sweep each block shows the plain base colour of its wrapper, with no trace of the
    // highlight.
    for (SkeletonBox* box : childrenOf<SkeletonBox>(wrap)) EXPECT_EQ(box->fillColor(), wrap->baseColor());
}

// A wrapper with its own look: its blocks take its colours, read again after a theme change, and
// the sweep runs at its period.
TEST(SkeletonTickerTest, AWrappersOwnLookGivesItsColoursAndPeriod) {
    ReduceMotionGuard motion(false);
    ManualClock clock;
    QWidget window;
    Scope::provide<Clock>(&window, &clock);
    auto* layout = new QVBoxLayout(&window);
    auto* blocks = new QWidget;
    auto* column = new QVBoxLayout(blocks);
    auto* box = AppSkeleton::box(6, std::nullopt, 20);
    column->addWidget(box);
    auto* wrap = new SkeletonWrap(blocks);
    layout->addWidget(wrap);
    QColor base(10, 20, 30);
    // The base colour is captured by reference, so assigning to it later changes what the next
    // read of the look returns. The highlight is a fixed value.
    wrap->setLook({[&](const QWidget*) { return base; }, [](const QWidget*) { return QColor(200, 210, 220); },
                   std::chrono::seconds(10)});
    window.resize(600, 300);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(box->fillColor(), QColor(10, 20, 30));
    EXPECT_EQ(wrap->highlightColor(), QColor(200, 210, 220));
    base = QColor(40, 50, 60);  // the theme switched
    QEvent change(QEvent::PaletteChange);
    // sendEvent() delivers at once, so the colour can be checked without pumping events, and the
    // event may live on the stack because Qt does not take it over.
    QApplication::sendEvent(wrap, &change);
    EXPECT_EQ(box->fillColor(), QColor(40, 50, 60));

    SkeletonTicker* ticker = SkeletonTicker::find(&window);
    ASSERT_NE(ticker, nullptr);
    clock.advance(std::chrono::milliseconds(2500));
    // 2500 ms of the look's 10 s period is 0.25. A period of 1000 ms would give 0.5 here, so the
    // value shows that the wrapper's own period is used.
    EXPECT_DOUBLE_EQ(ticker->phase(wrap->period()), 0.25);
    EXPECT_EQ(wrap->period(), std::chrono::milliseconds(10000));
}

TEST(AppSkeletonTest, ABlockOutsideAnyWrapperUsesSurfaceContainerHighest) {
    // The block has no parent to delete it, so the unique_ptr owns it.
    std::unique_ptr<SkeletonBox> box(AppSkeleton::box(8, 40, 20));
    EXPECT_EQ(box->wrap(), nullptr);
    EXPECT_EQ(box->fillColor(), ctx::colorScheme(box.get()).surfaceContainerHighest);
    std::unique_ptr<SkeletonBox> circle(AppSkeleton::circle());
    EXPECT_EQ(circle->shape(), SkeletonBox::Shape::circle);
    EXPECT_EQ(circle->size(), QSize(40, 40));
}

TEST(AppSkeletonTest, PatternsTakeTheirCountsFromTheWindowWidth) {
    struct Case {
        int width;
        int listItems;
        int gridColumns;
        int tableCells;
    };
    // The widths are out of order on purpose of coverage only; sorted, 500, 800, 1200 and 1700
    // give 6, 8, 10 and 12 list items, one step for each width tier.
    for (const Case c : {Case{1200, 10, 4, 6}, Case{500, 6, 2, 4}, Case{1700, 12, 5, 7}, Case{800, 8, 3, 5}}) {
        QWidget window;
        window.resize(c.width, 600);
        // list() and grid() get the window and read its width at once, so they can be checked
        // before it is shown. tableRow() gets none and has to be placed and shown first.
        SkeletonWrap* list = AppSkeleton::list(&window);
        EXPECT_EQ(itemCount(list), c.listItems) << c.width;
        SkeletonWrap* grid = AppSkeleton::grid(&window);
        auto* gridLayout = dynamic_cast<QGridLayout*>(grid->child()->layout());
        ASSERT_NE(gridLayout, nullptr);
        EXPECT_EQ(gridLayout->count(), 6) << c.width;
        EXPECT_EQ(gridLayout->columnCount(), std::min(c.gridColumns, 6)) << c.width;
        auto* layout = new QVBoxLayout(&window);
        SkeletonWrap* row = AppSkeleton::tableRow();
        layout->addWidget(row);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(int(childrenOf<SkeletonBox>(row).size()), c.tableCells) << c.width;
        // The list and the grid were never added to the window's layout, so they are deleted by
        // hand.
        delete list;
        delete grid;
    }
}

TEST(AppSkeletonTest, PatternsBuildForTheWindowTheyArePlacedInAndFollowItsTier) {
    QWidget window;
    window.resize(500, 600);
    auto* layout = new QVBoxLayout(&window);
    SkeletonWrap* table = AppSkeleton::tableRow();
    SkeletonWrap* stats = AppSkeleton::statsRow();
    SkeletonWrap* lines = AppSkeleton::paragraph();
    EXPECT_TRUE(childrenOf<SkeletonBox>(table).empty()) << "nothing is built before it is placed";
    for (SkeletonWrap* pattern : {table, stats, lines}) layout->addWidget(pattern);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(childrenOf<SkeletonBox>(table).size(), 4u) << "mobile";
    EXPECT_EQ(childrenOf<SkeletonBox>(stats).size(), 2u * 2u) << "two tiles of two blocks";
    ASSERT_EQ(childrenOf<SkeletonBox>(lines).size(), 3u);
    EXPECT_EQ(childrenOf<SkeletonBox>(lines).front()->height(), 12);

    // Crossing into another tier rebuilds the patterns in place. The blocks are therefore looked
    // up again below instead of being kept from the narrow window, where they may have been
    // replaced.
    window.resize(1700, 600);
    QApplication::processEvents();
    EXPECT_EQ(childrenOf<SkeletonBox>(table).size(), 7u) << "large desktop";
    EXPECT_EQ(childrenOf<SkeletonBox>(stats).size(), 5u * 2u);
    EXPECT_EQ(childrenOf<SkeletonBox>(lines).front()->height(), 16);
}

TEST(AppSkeletonTest, ABuilderThatGivesNothingGetsTheBareTile) {
    QWidget window;
    window.resize(1200, 600);
    auto* custom = new QWidget;
    // The builder is asked for each index and returns a widget only for 1, so items 0 and 2 fall
    // back to the bare tile.
    SkeletonWrap* list = AppSkeleton::list(&window, 3, [&](int i) { return i == 1 ? custom : nullptr; });
    EXPECT_EQ(itemCount(list), 3);
    // Item 1 sits at layout index 1, so the extra entry that itemCount() subtracts does not come
    // before the tiles.
    EXPECT_EQ(list->child()->layout()->itemAt(1)->widget(), custom);
    EXPECT_EQ(childrenOf<SkeletonBox>(list->child()->layout()->itemAt(0)->widget()).size(), 3u);
    delete list;
}
}  // namespace
