/*
 * Opens dialogs, sheets, side sheets and the settings panel on a test window and checks their
 * form, geometry, closing and results. A show function returns a task and leaves the new route on
 * top of the window's host; the test inspects that route, pops it, and then awaits the task, which
 * yields the popped value or an empty optional. The await must come after something has closed the
 * route, since the result exists only then. Placement and animation values that need no window are
 * computed directly from a presentation object. The last tests cover drop-down menus inside a
 * dialog and a theme switch under an open route.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QAbstractButton>
#include <QVBoxLayout>

#include "support/await.h"
#include "ui_kit/theme/app_theme_data.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/app_modal_shell.h"
#include "ui_kit/widgets/modals/bottom_sheet_presentation.h"
#include "ui_kit/widgets/modals/dialog_presentation.h"
#include "ui_kit/widgets/modals/floating_bottom_sheet_type.h"
#include "ui_kit/widgets/modals/floating_side_sheet_type.h"
#include "ui_kit/widgets/modals/setting_modal.h"
#include "ui_kit/widgets/modals/side_sheet_route.h"
#include "chrome_fixture.h"
#include "ui_kit/widgets/pickers/anchored_popup.h"
#include "ui_kit/widgets/pickers/drop_down_custom.h"
#include <QPointer>
#include <QPushButton>

using test_support::await;

namespace {

// Makes a new label for each route. The height matters in the drag tests, where the distance is
// measured against half of the panel's height.
QWidget* body(int height = 120) {
    auto* w = new QLabel(QStringLiteral("Body"));
    w->setMinimumHeight(height);
    return w;
}

template <class T>
bool is(ModalRoute* route) {
    return route && dynamic_cast<T*>(&route->presentation()) != nullptr;
}

}  // namespace

TEST(SettingModalTest, PlacesThePanelUnderTheSettingsButtonForEachWidthAndDirection) {
    struct Case {
        QSize window;
        bool arabic;
        QRect panel;
        QPointF scaleFrom;
    };
    // The panel keeps 12 pixels from the side: 1400 - 12 - 320 = 1068, 1000 - 12 - 320 = 668, and
    // x = 12 in Arabic. The last window is 400 high, yet the panel keeps its 370 from y = 70. The
    // scale point is on the side where the panel stands.
    const Case cases[] = {
        {{1400, 950}, false, {1068, 70, 320, 370}, {1, 1}},
        {{1400, 950}, true, {12, 70, 320, 370}, {0, 1}},
        {{1000, 400}, false, {668, 70, 320, 370}, {1, 1}},
    };
    for (const Case& c : cases) {
        ChromeWindow w(c.window, c.arabic);
        // The task is kept and not awaited here, since it completes only when the route closes.
        // The route is read on the next line, so show must have opened it before returning.
        auto task = SettingModal::show(&w.window);
        ModalRoute* route = w.top();
        ASSERT_TRUE(is<FloatingSideSheetType>(route)) << c.window.width();
        EXPECT_EQ(route->panel()->geometry(), c.panel) << c.window.width() << (c.arabic ? " ar" : " en");
        EXPECT_EQ(static_cast<FloatingSideSheetType&>(route->presentation()).scaleAlignment(), c.scaleFrom);
        EXPECT_EQ(route->presentation().radius, 20);
        route->pop();
        // A pop without a value completes the task with an empty optional, which is how a
        // dismissed panel differs from an answered one.
        EXPECT_FALSE(await(std::move(task)).has_value());
    }
}

TEST(SettingModalTest, ALocaleOverrideDecidesTheSideWhateverTheOpenerDirection) {
    // With true the anchor is at the right edge, 1400 - 12 = 1388.
    EXPECT_EQ(SettingModal::wide({1400, 950}, true).anchor.x(), 1388);
    ChromeWindow w({1400, 950}, false);
    // The opener's window is English, but the Arabic locale in the options moves the panel to x =
    // 12, as in an Arabic window.
    auto task = SettingModal::show(&w.window, SettingModal::Options{{}, {}, QLocale(QLocale::Arabic)});
    EXPECT_EQ(w.top()->panel()->geometry().topLeft(), QPoint(12, 70));
    w.top()->pop();
    await(std::move(task));
}

TEST(SettingModalTest, IsABottomSheetWithADragHandleBelow920) {
    ChromeWindow w({800, 900});
    auto task = SettingModal::show(&w.window);
    ModalRoute* route = w.top();
    ASSERT_TRUE(is<BottomSheetPresentation>(route));
    EXPECT_NE(route->findChild<QWidget*>(QStringLiteral("settingsDragHandle")), nullptr);
    // QRect::bottom is the last row inside the rectangle, so 899 means that the sheet touches the
    // bottom of a 900 high window.
    EXPECT_EQ(route->panel()->geometry().bottom(), 899);
    EXPECT_EQ(route->panel()->width(), 800);
    route->pop();
    await(std::move(task));
}

TEST(AppModalTest, AdaptiveChoosesTheFormByDeviceClassUnlessExpandedIsGiven) {
    struct Case {
        int width;
        ModalShape desktop;
        std::optional<bool> expanded;
        const char* form;
    };
    // Without expanded, a width of 500 gives a sheet whatever the desktop shape, and 1400 gives
    // the shape asked for, with adaptive becoming a side sheet. A given expanded overrides the
    // width: true at 500 gives the dialog and false at 1400 the sheet.
    const Case cases[] = {
        {500, ModalShape::dialog, std::nullopt, "sheet"},
        {500, ModalShape::dialog, true, "dialog"},
        {500, ModalShape::sideSheet, std::nullopt, "sheet"},
        {1400, ModalShape::sideSheet, std::nullopt, "side"},
        {1400, ModalShape::dialog, std::nullopt, "dialog"},
        {1400, ModalShape::alertDialog, std::nullopt, "dialog"},
        {1400, ModalShape::adaptive, std::nullopt, "side"},
        {1400, ModalShape::dialog, false, "sheet"},
    };
    for (const Case& c : cases) {
        ChromeWindow w({c.width, 900});
        auto task = AppModal::adaptive(&w.window, body(), AppModal::AdaptiveOptions{.desktop = c.desktop, .expanded = c.expanded});
        ModalRoute* route = w.top();
        const QString form = is<BottomSheetPresentation>(route) ? "sheet"
                             : is<DialogPresentation>(route)     ? "dialog"
                             : is<SideSheetRoute>(route)         ? "side"
                                                                 : "none";
        EXPECT_EQ(form, QString::fromLatin1(c.form)) << c.width << " " << int(c.desktop);
        route->pop(QVariant(7));
        // An empty result would become an invalid QVariant and then 0, so a lost value fails the
        // comparison instead of throwing.
        EXPECT_EQ(await(std::move(task)).value_or(QVariant()).toInt(), 7);
    }
}

TEST(AppModalTest, DialogWidthFollowsTheDeviceClass) {
    // At 500 the window sets the limit: 500 - 48 = 452. The other widths leave enough room, so the
    // maximum of their device class applies.
    const std::pair<int, int> cases[] = {{500, 452}, {700, 560}, {1200, 640}, {1700, 720}};
    for (auto [width, expected] : cases) {
        ChromeWindow w({width, 900});
        auto task = AppModal::dialog(&w.window, body(), true);
        EXPECT_EQ(w.top()->panel()->width(), expected) << width;
        const QRect r = w.top()->panel()->geometry();
        // right() is inclusive, so left + right + 1 equals the window width when the panel is
        // centred: 24 + 475 + 1 = 500. One pixel is allowed for an odd remainder.
        EXPECT_LE(std::abs(r.left() + r.right() + 1 - width), 1) << width;
        w.top()->pop();
        await(std::move(task));
    }
    // Checked on the function itself, because none of the windows above shows a panel of 420 or
    // 480.
    EXPECT_EQ(AppModal::dialogMaxWidth(DeviceClass::handheld), 420);
    EXPECT_EQ(AppModal::dialogMaxWidth(DeviceClass::mobile), 480);
}

TEST(AppModalTest, SideSheetPlacementByWidthSideAndDirection) {
    struct Case {
        int width;
        bool arabic;
        SideSheetSide side;
        double fraction;
        double maxWidth;
        double radius;
        double margin;
        QRect panel;
    };
    // Infinity means no cap, so the fraction alone sets the width: a third of 1200 is 400.
    const double inf = std::numeric_limits<double>::infinity();
    // The width is the fraction of the window, cut to maxWidth: 0.4 * 1400 = 560 becomes 520,
    // while 0.4 * 1000 = 400 stays. Arabic swaps the sides, so end is on the left and start on the
    // right. A margin of 16 moves the panel to 1400 - 520 - 16 = 864 and leaves 900 - 32 = 868 of
    // height.
    const Case cases[] = {
        {1400, false, SideSheetSide::end, 0.4, 520, 0, 0, {880, 0, 520, 900}},
        {1000, false, SideSheetSide::end, 0.4, 520, 0, 0, {600, 0, 400, 900}},
        {1200, false, SideSheetSide::end, 1.0 / 3, inf, 0, 0, {800, 0, 400, 900}},
        {1400, true, SideSheetSide::end, 0.4, 520, 0, 0, {0, 0, 520, 900}},
        {1400, false, SideSheetSide::start, 0.4, 520, 0, 0, {0, 0, 520, 900}},
        {1400, true, SideSheetSide::start, 0.4, 520, 0, 0, {880, 0, 520, 900}},
        {1400, false, SideSheetSide::end, 0.4, 520, 24, 16, {864, 16, 520, 868}},
    };
    for (const Case& c : cases) {
        ChromeWindow w({c.width, 900}, c.arabic);
        auto task = AppModal::sideSheet(&w.window, body(), QString(), c.fraction,
                                        AppModal::SideSheetOptions{.borderRadius = c.radius, .margin = c.margin,
                                                                   .maxWidth = c.maxWidth, .side = c.side});
        ModalRoute* route = w.top();
        ASSERT_TRUE(is<SideSheetRoute>(route));
        EXPECT_EQ(route->panel()->geometry(), c.panel) << c.width << (c.arabic ? " ar " : " en ") << int(c.side);
        EXPECT_EQ(route->presentation().radius, c.radius);
        route->pop();
        await(std::move(task));
    }
}

TEST(AppModalTest, AnEndSideSheetSlidesInFromTheLeftInArabic) {
    SideSheetRoute sheet(SideSheetRoute::Options{});
    const QRect panel(0, 0, 400, 900);
    // At progress 0 the sheet is shifted by about its own width of 400, and the sign tells the
    // side it comes from. Comparing with 399 leaves room for rounding.
    EXPECT_LT(sheet.frame(0, false, panel, Qt::RightToLeft).offset.x(), -399);
    EXPECT_GT(sheet.frame(0, false, panel, Qt::LeftToRight).offset.x(), 399);
    EXPECT_DOUBLE_EQ(sheet.frame(1, false, panel, Qt::RightToLeft).offset.x(), 0);
    // The fade is over before the slide: at 0.6 of the way the sheet is already opaque.
    EXPECT_DOUBLE_EQ(sheet.frame(0.6, false, panel, Qt::LeftToRight).opacity, 1);
    EXPECT_EQ(sheet.enterDuration.count(), 300);
    EXPECT_EQ(sheet.exitDuration.count(), 200);
    EXPECT_EQ(sheet.barrierLabel(), QStringLiteral("Dismiss"));
    // An alpha of 138 out of 255 is black at about 54 percent.
    EXPECT_EQ(sheet.barrierColor, QColor(0, 0, 0, 138));
}

TEST(AppModalTest, FloatingBottomSheetWidths) {
    // Unless the width is fixed, it is raised to at least 700: 500 becomes 700 and 900 stays. With
    // fixedWidth, 500 is taken as it is.
    const std::tuple<double, bool, int> cases[] = {{500, false, 700}, {900, false, 900}, {500, true, 500}, {700, false, 700}};
    for (auto [width, fixed, expected] : cases) {
        FloatingBottomSheetType type({.width = width, .fixedWidth = fixed});
        // The lambda stands in for measuring the content: it gets a width and answers with the
        // height needed.
        const QRect r = type.panelRect({1600, 1000}, Qt::LeftToRight, [](int) { return 300; });
        EXPECT_EQ(r.width(), expected) << width;
        // The centre is computed from inclusive edges, so a sheet centred in 1600 gives 799: for a
        // width of 700 that is (450 + 1149) / 2, rounded down.
        EXPECT_EQ(r.center().x(), 799) << width;
    }
    FloatingBottomSheetType tall({.width = 700});
    // Content of 5000 is cut to 800, which is 80 percent of the window's height.
    EXPECT_EQ(tall.panelRect({1600, 1000}, Qt::LeftToRight, [](int) { return 5000; }).height(), 800);
    // A window narrower than the sheet keeps it inside, a margin from each side.
    const QRect narrow = tall.panelRect({599, 900}, Qt::LeftToRight, [](int) { return 300; });
    EXPECT_EQ(narrow.left(), FloatingBottomSheetType::kEdge);
    // The additional 1 is there because right() names the last column inside the sheet.
    EXPECT_EQ(narrow.right(), 599 - 1 - FloatingBottomSheetType::kEdge);
}

TEST(AppModalTest, BarrierTapsAndDragsCloseOnlyWhereAllowed) {
    for (bool dismissible : {true, false}) {
        ChromeWindow w({500, 900});
        auto task = AppModal::adaptive(&w.window, body(300), AppModal::AdaptiveOptions{.barrierDismissible = dismissible});
        ModalRoute* route = w.top();
        ASSERT_TRUE(route);
        EXPECT_EQ(route->presentation().dragToDismiss, dismissible);
        // The click goes to the route widget at a point near the top of the window, above the
        // bottom sheet, so it lands on the barrier.
        QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(250, 10));
        EXPECT_EQ(route->isClosing(), dismissible);
        if (!dismissible) {
            // A drag over half the panel's height does not close it either.
            route->dragStarted({250, 700}, 0);
            route->dragEnded({250, 899}, 1000);
            EXPECT_FALSE(route->isClosing());
            // Only the user's gestures are blocked; pop still closes the route, and without it the
            // await below would not finish.
            route->pop();
        }
        EXPECT_FALSE(await(std::move(task)).has_value());
    }
}

TEST(AppModalTest, ADragPastHalfOrAFastFlingClosesTheSheet) {
    struct Case {
        double distance;
        qint64 ms;
        bool closes;
    };
    // 200 pixels are more than half of a panel lower than 400, so a slow drag closes it. 60 pixels
    // in 1000 ms are too short and too slow, but the same 60 in 50 ms make 1200 pixels a second,
    // which counts as a fling.
    const Case cases[] = {{200, 1000, true}, {60, 1000, false}, {60, 50, true}};
    for (const Case& c : cases) {
        ChromeWindow w({500, 900});
        auto task = AppModal::sheet(&w.window, body(300));
        ModalRoute* route = w.top();
        const int h = route->panel()->height();
        // Keeps the table meaningful: for a higher panel, 200 pixels would no longer be past the
        // half.
        ASSERT_LT(h, 400);
        route->dragStarted({250, 600}, 0);
        // A sample halfway in distance and time gives the drag an even speed. The times are passed
        // in, so the result does not depend on how fast the test runs.
        route->dragMoved({250, 600 + c.distance / 2}, c.ms / 2);
        route->dragEnded({250, 600 + c.distance}, c.ms);
        EXPECT_EQ(route->isClosing(), c.closes) << c.distance << " in " << c.ms;
        // The row that leaves the sheet open must close it here, or the await would have no result
        // to wait for.
        if (!c.closes) route->pop();
        await(std::move(task));
    }
}

TEST(AppModalTest, ATitleFramesTheContentAndHidesTheDragHandle) {
    ChromeWindow w({500, 900});
    // The handle is asked for together with a title, and the title wins. The second sheet below
    // has the same option without a title and does show the handle.
    auto task = AppModal::sheet(&w.window, body(), AppModal::SheetOptions{.showDragHandle = true, .title = QStringLiteral("Filters")});
    ModalRoute* route = w.top();
    EXPECT_EQ(route->findChild<QWidget*>(QStringLiteral("sheetDragHandle")), nullptr);
    // findChild may return null, which dynamic_cast passes through, so the single assert covers
    // both a missing header and one of another type.
    auto* header = dynamic_cast<AppModalHeader*>(route->findChild<QWidget*>(QStringLiteral("appModalHeader")));
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->isCompact());
    QTest::mouseClick(header->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(await(std::move(task)).has_value());

    auto untitled = AppModal::sheet(&w.window, body(), AppModal::SheetOptions{.showDragHandle = true});
    EXPECT_NE(w.top()->findChild<QWidget*>(QStringLiteral("sheetDragHandle")), nullptr);
    w.top()->pop();
    await(std::move(untitled));
}

TEST(AppModalTest, RoutesStackAndAPopClosesTheTopOne) {
    ChromeWindow w({1400, 900});
    auto first = AppModal::dialog(&w.window, body(), true);
    ModalRoute* bottom = w.top();
    auto second = AppModal::dialog(&w.window, body(), true);
    ModalRoute* top = w.top();
    EXPECT_NE(bottom, top);
    // The host pops its top route, so the value must reach the second task while the first route
    // stays open and becomes the top again.
    ASSERT_TRUE(ModalHost::maybeOf(&w.window)->pop(QVariant(QStringLiteral("top"))));
    EXPECT_EQ(await(std::move(second)).value_or(QVariant()).toString(), QStringLiteral("top"));
    EXPECT_EQ(w.top(), bottom);
    // The content's own pop closes the route it stands in.
    ctx::safePop(bottom->content());
    EXPECT_FALSE(await(std::move(first)).has_value());
}

TEST(AppModalTest, AnOpenRouteDestroyedWithItsWindowCompletesEmpty) {
    // Held by pointer so that the window can be destroyed while the task still waits. The task
    // must then complete without a value rather than wait for a pop that cannot come.
    auto window = std::make_unique<ChromeWindow>(QSize(1400, 900));
    auto task = AppModal::dialog(&window->window, body(), true);
    window.reset();
    EXPECT_FALSE(await(std::move(task)).has_value());
}

TEST(AppModalTest, TheOpeningTransitionStartsAtItsFirstFrame) {
    // With false as the third argument the route is still in transition when the sheet call
    // returns, so the test ends each transition itself.
    ChromeWindow w({1400, 900}, false, false);
    auto task = AppModal::sideSheet(&w.window, body(), QStringLiteral("Details"), 0.4);
    ModalRoute* route = w.top();
    EXPECT_TRUE(route->isTransitioning());
    // The real panel stays hidden until the opening transition is over, so a check of its
    // visibility has to come after finishTransition.
    EXPECT_FALSE(route->panel()->isVisible());
    route->finishTransition();
    EXPECT_TRUE(route->panel()->isVisible());
    EXPECT_EQ(route->accessibleName(), QStringLiteral("Details"));
    route->pop();
    // Closing runs a transition too; this ends it at once so that the task can complete.
    route->finishTransition();
    EXPECT_FALSE(await(std::move(task)).has_value());
}

TEST(AppModalTest, APressOnAButtonWhileThePanelComesInPressesIt) {
    ChromeWindow w({1400, 900}, false, false);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* button = new QPushButton(QStringLiteral("Log Out"));
    column->addWidget(button);
    // The stretch takes the spare height, so the button keeps its own size at the top of the
    // content.
    column->addStretch(1);
    content->setMinimumHeight(200);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    auto task = AppModal::dialog(&w.window, content, true);
    ModalRoute* route = w.top();
    ASSERT_TRUE(route->isTransitioning());
    ASSERT_FALSE(button->isVisible()) << "the panel's picture fades in";
    // The button is hidden but already laid out, so its place is known. It is mapped into the
    // panel first, and the panel's position is then added to get a point in the route's
    // coordinates.
    const QPoint at = button->mapTo(route->panel(), button->rect().center()) + route->panel()->geometry().topLeft();
    // The route receives the click, since the hidden button cannot. It has to end the transition
    // and hand the press on to the button, without taking it for a tap on the barrier.
    QTest::mouseClick(route, Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(route->isTransitioning());
    EXPECT_FALSE(route->isClosing());
    EXPECT_TRUE(button->isVisible());
    route->pop();
    route->finishTransition();
    EXPECT_FALSE(await(std::move(task)).has_value());
}

TEST(AppModalShellTest, HeaderFollowsItsPartsAndTheChipWinsOverClose) {
    struct Case {
        QString title;
        bool chip;
        bool showClose;
        bool header;
        bool close;
    };
    // A title or a close button is enough to make a header. In the second row both the chip and
    // the close button are asked for, and the chip takes the place.
    const Case cases[] = {
        {{}, false, false, false, false},
        {{}, false, true, true, true},
        {"Filter", true, true, true, false},
        {"Filter", false, true, true, true},
        {"Filter", false, false, true, false},
    };
    for (const Case& c : cases) {
        QWidget host;
        // The shell belongs to host, which is destroyed at the end of each pass and takes the
        // shell with it.
        auto* shell = new AppModalShell(new QLabel("x"),
                                        AppModalShell::Options{.title = c.title,
                                                               .statusChip = c.chip ? new AppStatusChip("Open", Qt::green) : nullptr,
                                                               .showClose = c.showClose},
                                        &host);
        EXPECT_EQ(shell->header() != nullptr, c.header) << c.title.toStdString() << c.chip << c.showClose;
        EXPECT_EQ(shell->closeButton() != nullptr, c.close) << c.title.toStdString() << c.chip << c.showClose;
    }
}

TEST(AppModalShellTest, BodyPlacementAndFooterGaps) {
    using P = AppModalShell::BodyPlacement;
    // The first flag selects a scrolling placement, even when the second is set. Without it, the
    // second flag gives the body its own height whatever the third says. Otherwise the third flag
    // chooses fill over loose.
    EXPECT_EQ(AppModalShell::placementFor(false, false, false), P::loose);
    EXPECT_EQ(AppModalShell::placementFor(false, false, true), P::fill);
    EXPECT_EQ(AppModalShell::placementFor(false, true, false), P::ownHeight);
    EXPECT_EQ(AppModalShell::placementFor(false, true, true), P::ownHeight);
    EXPECT_EQ(AppModalShell::placementFor(true, true, false), P::scrollLoose);
    EXPECT_EQ(AppModalShell::placementFor(true, false, true), P::scrollFill);
    // Gaps stand between actions, so three actions have two and a single one has none. With no
    // actions there is no footer, and the gap count is 0, not -1.
    for (auto [actions, gaps] : {std::pair{0, 0}, {1, 0}, {3, 2}}) {
        std::vector<QWidget*> list;
        for (int i = 0; i < actions; ++i) list.push_back(new QLabel("a"));
        AppModalShell shell(new QLabel("x"), AppModalShell::Options{.actions = list});
        EXPECT_EQ(shell.footer() != nullptr, actions > 0);
        EXPECT_EQ(shell.footerGapCount(), gaps);
    }
}

TEST(AppModalShellTest, TheCloseButtonPopsTheRouteByDefault) {
    ChromeWindow w({1400, 900});
    // No close handler is passed, so the button must find the route that holds the shell and pop
    // it without a value.
    auto* shell = new AppModalShell(new QLabel("x"), AppModalShell::Options{.title = "Members", .showClose = true});
    auto task = AppModal::dialog(&w.window, shell, true);
    QTest::mouseClick(shell->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(await(std::move(task)).has_value());
}

namespace {

// A dialog holding a drop-down whose menu lists two items at once.
struct DialogWithDropDown {
    ChromeWindow w{{1300, 800}};
    QPointer<DropDownCustom> drop;
    // Must stay the last member. Its initialiser runs open(), which uses w and assigns drop;
    // members are initialised in declaration order, so a drop declared after it would be reset to
    // null.
    QCoro::Task<std::optional<QVariant>> task;

    DialogWithDropDown() : task(open()) {}
    // Not a coroutine itself: it runs to the end during construction and returns the dialog's
    // task, so the dialog is already open when the constructor finishes.
    QCoro::Task<std::optional<QVariant>> open() {
        DropDownCustom::Options o;
        o.label = QStringLiteral("Category");
        // The loader completes without suspending, so the items are there as soon as it is called
        // and the test need not wait for them. It captures nothing and can therefore run after
        // this function's locals are gone.
        o.loadItems = []() -> QCoro::Task<Result<QVariantList>> { co_return QVariantList{"IT", "Sales"}; };
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        drop = new DropDownCustom(o, page);
        column->addWidget(drop);
        page->setMinimumSize(400, 300);
        return AppModal::dialog(&w.window, page, true);
    }
    // Searches the whole window by object name, so it does not matter under which widget the menu
    // stands. It returns null while there is no menu.
    AnchoredPopup* menu() const { return w.window.findChild<AnchoredPopup*>(QStringLiteral("dropDownMenu")); }
    void escape() {
        // A key goes to the widget with focus, as a real one would. When nothing has focus, the
        // top route gets it.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : w.top(), Qt::Key_Escape);
    }
};

}  // namespace

TEST(AnchoredPopupInModalTest, EscapeClosesTheOpenMenuFirstThenTheDialogAndTheMenuGoesWithIt) {
    DialogWithDropDown d;
    ASSERT_TRUE(d.drop);
    d.drop->open();
    // A QPointer turns null when the menu is deleted, which is what the wait further down relies
    // on.
    QPointer<AnchoredPopup> menu = d.menu();
    ASSERT_TRUE(menu && menu->isVisible());
    // Noted while the menu exists, because the last step clicks this place after the menu is gone.
    const QPoint where = menu->geometry().center();

    d.escape();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_NE(d.w.top(), nullptr) << "the first Escape is the menu's";

    d.drop->open();
    // The pointer from the first opening must be visible again, so Escape hides the menu and the
    // drop-down uses the same one once more.
    ASSERT_TRUE(menu && menu->isVisible());
    ModalRoute* route = d.w.top();
    route->pop();
    route->finishTransition();
    EXPECT_FALSE(await(std::move(d.task)).has_value());
    // The deletion may take place in a later turn of the event loop, so it is waited for rather
    // than checked at once.
    ASSERT_TRUE(test_support::waitUntil([&] { return menu.isNull(); })) << "the menu goes with its drop-down";
    // Clicks where the menu was, to show that nothing still sends events to it. childAt gives null
    // when no child lies there, and the click then goes to the window. There is no expectation
    // after it: the step passes by completing.
    QWidget* under = d.w.window.childAt(where);
    QTest::mouseClick(under ? under : &d.w.window, Qt::LeftButton, {}, under ? under->mapFrom(&d.w.window, where) : where);
}

TEST(AnchoredPopupInModalTest, AMenuClosesWhenItsAnchorIsHiddenAndGoesWhenItIsDeleted) {
    ChromeWindow w({1000, 700});
    auto* anchor = new QPushButton(QStringLiteral("Open"), &w.window);
    anchor->show();
    QPointer<AnchoredPopup> popup = new AnchoredPopup(AnchoredPopup::hostFor(anchor), {});
    int closed = 0;
    popup->setOnClosed([&] { ++closed; });
    popup->openBelow(anchor, {200, 100});
    ASSERT_TRUE(popup->isVisible());
    // Hiding the anchor must close the popup at once and call the closed handler exactly once.
    anchor->hide();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(closed, 1);

    anchor->show();
    popup->openBelow(anchor, {200, 100});
    delete anchor;
    // The popup may already be deleted at this point, so the pointer is tested before it is used.
    // Either state is accepted, as long as nothing is left on screen.
    EXPECT_FALSE(popup && popup->isVisible());
    EXPECT_EQ(closed, 1) << "an anchor that is gone is not told";
    ASSERT_TRUE(test_support::waitUntil([&] { return popup.isNull(); }));
}

// An open route's panel and barrier colours taken from the theme follow a switch of it, their
// alpha kept; a colour of no theme role stays. Before, a sheet kept the old theme's background
// until it was opened again.
TEST(AppModalTest, AnOpenRouteTakesItsThemeColoursAgainOnAThemeSwitch) {
    ChromeWindow w({800, 900});
    const ColorScheme& light = ctx::colorScheme(&w.window);
    ASSERT_FALSE(light.dark);
    struct Case {
        std::optional<QColor> background;
        QColor barrier;
        // The expected colours are functions because the dark theme is built only later, inside
        // the loop.
        std::function<std::optional<QColor>(const AppThemeData&)> background2;
        std::function<QColor(const AppThemeData&)> barrier2;
    };
    const QColor fixed(12, 34, 56, 200);
    QColor scrim = light.scrim;
    // The alpha differs from the role's own on purpose: the barrier must still be recognised as
    // the scrim, and must have 66 again after the switch.
    scrim.setAlpha(66);
    // The first row takes both colours from the theme, the second only the background, and the
    // third has no background at all, which must stay unset. The light colours are copied here,
    // before a switch replaces the theme they come from.
    const std::vector<Case> cases{
        {ctx::pageBackground(&w.window), scrim,
         [](const AppThemeData& t) { return std::optional<QColor>(t.pageBackground()); },
         [](const AppThemeData& t) { QColor c = t.colorScheme.scrim; c.setAlpha(66); return c; }},
        {light.surfaceContainerHigh, fixed,
         [](const AppThemeData& t) { return std::optional<QColor>(t.colorScheme.surfaceContainerHigh); },
         [fixed](const AppThemeData&) { return fixed; }},
        {std::nullopt, fixed, [](const AppThemeData&) { return std::optional<QColor>(); },
         [fixed](const AppThemeData&) { return fixed; }}};
    for (const Case& c : cases) {
        // Undoes the dark theme that the row before left behind, so that the sheet opens under the
        // light colours its row was built from.
        w.holder.setTheme(nullptr);
        auto sheet = std::make_unique<BottomSheetPresentation>(
            BottomSheetPresentation::Options{.barrierColor = c.barrier, .background = c.background});
        auto task = ModalHost::show(&w.window, std::move(sheet), body());
        ModalRoute* route = w.top();
        ASSERT_NE(route, nullptr);
        // Starts from the inputs of the light theme and changes just the dark flag and the scheme
        // colours, so the rest of the theme stays the same.
        ThemeInputs inputs = defaultLightTheme().inputs;
        inputs.dark = true;
        inputs.schemeColors = SchemeColors::builtInDark();
        w.holder.setTheme(buildTheme(inputs));
        const AppThemeData& dark = ctx::theme(&w.window);
        ASSERT_TRUE(dark.colorScheme.dark);
        // Read straight after the theme was set, with no event loop in between, so the open route
        // has to take the new colours immediately.
        EXPECT_EQ(route->presentation().background, c.background2(dark));
        EXPECT_EQ(route->presentation().barrierColor, c.barrier2(dark));
        route->pop();
        route->finishTransition();
        EXPECT_FALSE(await(std::move(task)).has_value());
    }
}
