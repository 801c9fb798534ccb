/*
 * Drives the command palette through a list of commands, the input step for a chosen command, and
 * the close after a successful lookup. A test calls start(), which builds a window with holders,
 * session snapshot and router and opens the dialog on it, then sends keys or text and reads the
 * widgets back. Time belongs to a manual clock shared by the bloc and the scripted orders source,
 * so a lookup stays pending until settle() moves that clock. The helpers drain posted events after
 * acting, and waitUntil() covers changes that may need further event loop turns. Later tests check
 * motion, text direction and pictures of the dialog.
 */
#include "features/global_search/view/widgets/global_search_modal.h"

#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <tuple>

#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "core/state/root_holders.h"
#include "features/global_search/domain/search_command.h"
#include "features/global_search/domain/search_verifiers.h"
#include "features/global_search/view/state/global_search_bloc.h"
#include "features/global_search/view/widgets/command_input_view.h"
#include "features/global_search/view/widgets/command_list_view.h"
#include "features/global_search/view/widgets/command_row.h"
#include "features/global_search/view/widgets/palette_bottom_bar.h"
#include "features/global_search/view/widgets/palette_logo_tile.h"
#include "features/global_search/palette_probe.h"
#include "support/children_of_type.h"
#include "support/await.h"
#include "support/fake_realtime_session.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/posted_events.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

using test_support::waitUntil;
using namespace std::chrono_literals;

namespace {

// The orders search answering after a delay on the manual clock.
class ScriptedOrders final : public OrderSearchSource {
public:
    explicit ScriptedOrders(Clock& c) : clock(c) {}
    // Held by reference, so the clock must outlive this source; the fixture declares its clock
    // first for that reason.
    Clock& clock;
    std::chrono::milliseconds delay{100};
    // Starts as true, so a lookup finds nothing unless a test sets it to false.
    bool empty = true;
    std::optional<Failure> failure;
    int calls = 0;
    // The call is counted at once, but empty and failure are read after the sleep, so a test may
    // still change the outcome while the lookup is pending. The request itself is ignored.
    QCoro::Task<Result<OrderSearchPage>> firstPage(OrderSearchRequest) override {
        ++calls;
        co_await clock.sleep(delay);
        Result<OrderSearchPage> answer = OrderSearchPage{empty, std::any(QStringLiteral("page"))};
        // A set failure replaces the page, whatever empty says.
        if (failure) answer = std::unexpected(*failure);
        co_return answer;
    }
};

class PaletteTest : public ::testing::Test {
protected:
    // The factories capture this and read clock and orders when they run, not here; both members
    // are already built before the constructor body starts. Only the first of the three search
    // sources is filled, as the tests submit queries for orders alone.
    PaletteTest() {
        locator.registerLazySingleton<GlobalSearchBloc>([this] { return std::make_shared<GlobalSearchBloc>(clock); });
        locator.registerLazySingleton<SearchVerifiers>([this] {
            return std::make_shared<SearchVerifiers>(SearchSources{[this] { return orders; }, {}, {}});
        });
    }
    // The dialog is deleted in the destructor body, before the members are destroyed, so it goes
    // while its window, holders and clock still exist.
    ~PaletteTest() override {
        if (QDialog* d = GlobalSearchModal::current()) delete d;
    }

    // A window with the root's holders, the chrome's session snapshot and a router on the landing route.
    void start(std::optional<DeviceMode> mode, int width = 1400, const GalleryCase& c = {false, "en"}) {
        // A test may call start() several times. The previous dialog has to go first, since the
        // steps below tear down the window and holders it was opened with.
        if (QDialog* d = GlobalSearchModal::current()) delete d;
        themed.reset();  // the old window puts the application's look back when it ends
        themed = std::make_unique<ThemedWindow>(c);
        host = new QWidget;
        auto* column = new QVBoxLayout(host);
        column->setContentsMargins(0, 0, 0, 0);
        router = new AppRouter(host);
        router->setAnimated(false);
        for (AppRoute r : AppRouteNavigation::all())
            router->setPageBuilder(r, [](const RouteMatch& m) {
                auto* page = new QLabel(AppRouteNavigation::describe(m.route));
                page->setObjectName(QStringLiteral("page"));
                return page;
            });
        column->addWidget(router);
        // The old holders are replaced only after the old window is gone, so its widgets never
        // outlive what they looked up.
        holders = std::make_unique<RootHolders>(locator);
        Scope::provide<RootHolders>(host, holders.get());
        auto* hooks = new ChromeHooks(host);
        // No mode gives a null snapshot, which stands for a palette opened without a session.
        const AppSessionSnapshotPtr snapshot = mode ? FakeRealtimeSession::snapshotOf(*mode) : nullptr;
        hooks->snapshot = [snapshot] { return snapshot; };
        hooks->provideOn(host);
        themed->scope().setChild(host);
        themed->window().resize(width, 820);
        themed->window().show();
        router->go(AppRoute::landing);
        // Keyboard focus needs an active window; the hasFocus() check in the input step test
        // depends on this line.
        QApplication::setActiveWindow(&themed->window());
        // The task returned by show() is not awaited here; the waits below tell when the dialog is
        // open and its list step is built. The ASSERT macros need a void function, which is why
        // start() and the input helpers return nothing.
        detached(GlobalSearchModal::show(router->currentPage(), {holders->get<GlobalSearchBloc>(), holders->get<SearchVerifiers>()}));
        ASSERT_TRUE(waitUntil([] { return GlobalSearchModal::isOpen(); }));
        ASSERT_TRUE(waitUntil([this] { return view() && view()->listView(); }));
        ASSERT_TRUE(drain());
    }
    // The palette and its holder move only by posted events and the manual clock (motion is
    // reduced): once the posts are drained, what a key, a text or the time set going has run.
    static bool drain() { return test_support::drainPostedEvents(); }
    GlobalSearchView* view() { return palette_probe::view(); }
    GlobalSearchBloc& bloc() { return *holders->get<GlobalSearchBloc>(); }
    // Each step has its own line edit, so the field is looked up on every call. Don't keep the
    // pointer across a step switch, and call this only while the palette is open.
    QLineEdit* field() {
        if (auto* list = view()->listView()) return list->field();
        return view()->inputView()->field();
    }
    // Sends a press without a release, directly to the current field, and drains what it posted.
    // With repeat set, the event looks like a key being held down.
    void key(Qt::Key k, bool repeat = false) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(field(), &press);
        ASSERT_TRUE(drain());
    }
    void type(const QString& text) {
        QTest::keyClicks(field(), text);
        ASSERT_TRUE(drain());
    }
    // Moves time in 50 ms steps and drains after each one, so work woken by one step can start its
    // next wait before time moves on. With the default delay of 100 ms, settle(150ms) takes three
    // steps and the answer arrives on the second. A length that is no multiple of 50 ms is rounded
    // up.
    void settle(std::chrono::milliseconds by) {
        for (auto t = 0ms; t < by; t += 50ms) {
            clock.advance(50ms);
            ASSERT_TRUE(drain());
        }
    }
    QStringList toasts() { return palette_probe::toasts(); }

    // Declared first, so reduced motion is in force before the other members are built and is
    // lifted after they are destroyed.
    ReduceMotionGuard motion{true};
    ManualClock clock;
    std::shared_ptr<ScriptedOrders> orders = std::make_shared<ScriptedOrders>(clock);
    ServiceLocator locator;
    std::unique_ptr<RootHolders> holders;
    // Declared after holders and locator, so it is destroyed before them and the widgets go first.
    std::unique_ptr<ThemedWindow> themed;
    // Plain pointers into the current window, replaced by each start(); the router is a child of
    // host and goes with it.
    QWidget* host = nullptr;
    AppRouter* router = nullptr;
};

// Opens the palette three times in one test: store mode offers one order command, personal mode
// one task command, and no session shows the empty notice instead of rows.
TEST_F(PaletteTest, EachModeOpensOnItsCommands) {
    start(DeviceMode::store);
    auto rows = view()->listView()->findChildren<CommandRow*>();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->findChild<QLabel*>("commandRowTitle")->text(), "Go to order");
    EXPECT_TRUE(rows[0]->isActive());
    EXPECT_EQ(view()->listView()->findChild<QLabel*>("paletteSectionLabel")->text(), "ORDERS");

    start(DeviceMode::personal);
    rows = view()->listView()->findChildren<CommandRow*>();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->findChild<QLabel*>("commandRowTitle")->text(), "Go to task");

    start(std::nullopt);
    EXPECT_TRUE(view()->listView()->findChildren<CommandRow*>().isEmpty());
    EXPECT_TRUE(view()->listView()->findChild<QLabel*>("paletteNoCommands")->isVisible());
    // With no row to open, Enter has to leave the list step in place.
    key(Qt::Key_Return);
    EXPECT_TRUE(view()->listView());  // Enter does nothing
}

TEST_F(PaletteTest, AFilterShowsItsRowsInOrderAndEveryShownRowOpensItsCommand) {
    start(DeviceMode::store);
    // A store has a single command, too few to filter, so the list is replaced by the larger set
    // the registry gives for these arguments.
    bloc().add(GlobalSearchReset{SearchCommandRegistry::forLocale(true, nullptr)});
    // Reads the titles of the rows not hidden, in child order, and marks the active one with a
    // star. Filtered rows stay in the widget tree as hidden children, so counting children alone
    // would not show the filter's effect.
    auto shown = [this] {
        QStringList titles;
        for (CommandRow* row : view()->listView()->findChildren<CommandRow*>())
            if (!row->isHidden())
                titles << row->findChild<QLabel*>("commandRowTitle")->text() + (row->isActive() ? "*" : "");
        return titles;
    };
    ASSERT_TRUE(waitUntil([&] { return shown().size() > 2; }));
    // The unfiltered list is taken from the widgets and reused as the expected result for "go to"
    // and for the empty filter, so a new command does not break those cases.
    const QStringList all = shown();
    ASSERT_EQ(all.value(0), "Go to order*");
    // Each keystroke narrows or widens the list; the focus stays on the first row shown.
    const struct {
        const char* filter;
        // "INVENTORY" shows that case is ignored and that a match may start inside the title. The
        // case after "zz" shows that the focus comes back to the first row once there is something
        // to show again.
        QStringList rows;
    } cases[] = {{"go to t", {"Go to task*"}},
                 {"go to", all},
                 {"INVENTORY", {"Go to inventory item*"}},
                 {"zz", {}},
                 {"go to c", {"Go to customer*"}},
                 {"", all}};
    for (const auto& c : cases) {
        // setText() replaces the whole filter, so each case starts from the list the previous one
        // left behind, and the order of the cases matters.
        field()->setText(QString::fromLatin1(c.filter));
        ASSERT_TRUE(drain());
        EXPECT_EQ(shown(), c.rows) << c.filter;
        EXPECT_EQ(view()->listView()->findChild<QLabel*>("paletteNoCommands")->isVisible(), c.rows.isEmpty()) << c.filter;
    }
    // The last case left the field empty, so this text is the whole filter. One row remains, Down
    // has nowhere else to go, and the loop clicks that row.
    type("go to c");
    key(Qt::Key_Down);
    for (CommandRow* row : view()->listView()->findChildren<CommandRow*>())
        if (!row->isHidden()) QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    ASSERT_TRUE(waitUntil([this] { return view()->inputView() != nullptr; }));
    EXPECT_EQ(view()->inputView()->findChild<QLabel*>("paletteBreadcrumb")->text(), "Go to customer");
}

TEST_F(PaletteTest, TheInputStepChecksTheQueryAndKeepsItOnAFailure) {
    start(DeviceMode::store);
    type("zz");
    EXPECT_TRUE(view()->listView()->findChild<QLabel*>("paletteNoCommands")->isVisible());
    // The filter must be emptied first, because Enter needs a shown row to open.
    field()->clear();
    ASSERT_TRUE(drain());
    key(Qt::Key_Down, true);  // a held key moves nothing
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return view()->inputView() != nullptr; }));
    EXPECT_EQ(view()->inputView()->findChild<QLabel*>("paletteBreadcrumb")->text(), "Go to order");
    EXPECT_EQ(field()->placeholderText(), "Enter order ID or customer name");

    type("12");
    key(Qt::Key_Return);
    // The field turns read-only while a lookup runs, which marks the point where the second Enter
    // is sent.
    ASSERT_TRUE(waitUntil([this] { return field()->isReadOnly(); }));
    key(Qt::Key_Return);  // swallowed while checking
    // 150 ms goes past the 100 ms delay, so the lookup has answered; a count of one then proves
    // that the second Enter started no other.
    settle(150ms);
    EXPECT_EQ(orders->calls, 1);
    ASSERT_TRUE(waitUntil([this] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts().last(), "No results for \"12\"");
    // After a failed lookup the field is editable again with its text and focus kept, so the user
    // can correct the query and retry.
    EXPECT_FALSE(field()->isReadOnly());
    EXPECT_EQ(field()->text(), "12");
    EXPECT_TRUE(field()->hasFocus());

    // A server refusal shows its text; Backspace on an empty input goes back to the list.
    orders->failure = Failure::of(QStringLiteral("Closed store"), QStringLiteral("المتجر مغلق"));
    key(Qt::Key_Return);
    settle(150ms);
    ASSERT_TRUE(waitUntil([this] { return toasts().contains("Closed store"); }));
    // The field holds "12": two presses delete the characters and stay on the input step, and only
    // the third, on an empty field, goes back to the list.
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_TRUE(view()->inputView());
    key(Qt::Key_Backspace);
    ASSERT_TRUE(waitUntil([this] { return view()->listView() != nullptr; }));
    EXPECT_TRUE(field()->text().isEmpty());
    // Going back starts the list afresh, with an empty filter and the first command focused.
    EXPECT_EQ(bloc().state().list()->focusedIndex, 0);
}

TEST_F(PaletteTest, ASuccessNavigatesThenCloses) {
    start(DeviceMode::store);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return view()->inputView() != nullptr; }));
    // From here the source reports a page that is not empty, which counts as a match and lets the
    // palette navigate.
    orders->empty = false;
    // The surrounding spaces check that a padded query is still accepted.
    type(" 12 ");
    key(Qt::Key_Return);
    settle(150ms);
    ASSERT_TRUE(waitUntil([] { return !GlobalSearchModal::isOpen(); }));
    EXPECT_EQ(router->currentRoute(), AppRoute::orders);
    // The first flag of SubmitFailure selects the "no results" text, which quotes the query
    // without its outer spaces: " 12 " is shown as "12". With the flag off and no message given, a
    // general error text is used. The last argument selects Arabic.
    EXPECT_EQ(CommandInputView::failureMessage(SubmitFailure{true, {}}, " 12 ", true), QStringLiteral("لا توجد نتائج لـ \"12\""));
    EXPECT_EQ(CommandInputView::failureMessage(SubmitFailure{false, {}}, "x", true), QStringLiteral("حدث خطأ ما !"));
    EXPECT_EQ(CommandInputView::failureMessage(SubmitFailure{false, {}}, "x", false), "Something went wrong!");
}

TEST_F(PaletteTest, BothStepsLeadWithTheLogoTileAndTheirSwitchAndTheRowChevronMoveIn) {
    start(DeviceMode::store);
    auto* listTile = test_support::firstChildOf<PaletteLogoTile>(view()->listView());
    ASSERT_NE(listTile, nullptr);
    EXPECT_TRUE(listTile->outlined());
    // Both positions are mapped to the view, since x values relative to different parents could
    // not be compared.
    EXPECT_LT(listTile->mapTo(view(), QPoint()).x(), field()->mapTo(view(), QPoint()).x());  // before the field
    CommandRow* row = view()->listView()->findChildren<CommandRow*>().value(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->chevronProgress(), 1.0);  // focused; shown at once under reduced motion

    // Overrides the fixture's reduced motion for the rest of this test. The chevron check above
    // has to come first, as it relies on the end value being shown at once.
    ReduceMotionGuard moving{false};
    bloc().add(GlobalSearchReset{SearchCommandRegistry::forLocale(true, nullptr)});
    ASSERT_TRUE(waitUntil([&] { return view()->listView()->findChildren<CommandRow*>().size() > 1; }));
    // The bloc now holds several commands, and the rows are kept so that the row losing focus can
    // be compared with the one gaining it.
    const QList<CommandRow*> rows = view()->listView()->findChildren<CommandRow*>();
    key(Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return rows[1]->isActive() && !rows[0]->isActive(); }));
    // Each chevron runs its way, stepped here: in for the newly focused row, out for the old one.
    for (auto [r, from, to] : {std::tuple{rows[1], 0.0, 1.0}, std::tuple{rows[0], 1.0, 0.0}}) {
        QVariantAnimation* way = r->chevronAnimation();
        ASSERT_EQ(way->state(), QAbstractAnimation::Running);
        // Once paused, the animation moves only through setCurrentTime(), so the values checked do
        // not depend on how fast the test runs. Half way, the progress must lie strictly between
        // both ends, whichever direction the chevron takes.
        way->pause();
        way->setCurrentTime(0);
        EXPECT_DOUBLE_EQ(r->chevronProgress(), from);
        way->setCurrentTime(way->duration() / 2);
        EXPECT_GT(r->chevronProgress(), std::min(from, to));
        EXPECT_LT(r->chevronProgress(), std::max(from, to));
        way->setCurrentTime(way->duration());
        EXPECT_DOUBLE_EQ(r->chevronProgress(), to);
    }

    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return view()->inputView() != nullptr; }));
    CommandInputView* input = view()->inputView();
    auto* inputTile = test_support::firstChildOf<PaletteLogoTile>(input);
    ASSERT_NE(inputTile, nullptr);
    EXPECT_FALSE(inputTile->outlined());
    // While the switch runs, the step being left still exists beside the new one, so both can be
    // measured.
    QWidget* old = view()->outgoingStep();
    ASSERT_NE(old, nullptr);
    QVariantAnimation* step = view()->stepSwitch();
    ASSERT_EQ(step->state(), QAbstractAnimation::Running);
    step->pause();
    // A widget without an opacity effect is fully opaque, hence 1.0 when there is none.
    auto opacity = [](QWidget* w) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    step->setCurrentTime(0);
    EXPECT_DOUBLE_EQ(opacity(input), 0.0);
    EXPECT_DOUBLE_EQ(opacity(old), 1.0);
    // The offset depends on the height and is rounded to whole pixels; a step 400 pixels high
    // would start 16 pixels down.
    EXPECT_EQ(input->y(), int(std::lround(0.04 * input->height())));  // 4 % below its place
    // 100 of 200 ms is half way, and an ease-out cubic gives 1 - (1 - 0.5)^3 = 0.875 there.
    step->setCurrentTime(100);
    EXPECT_NEAR(opacity(input), 0.875, 0.01);  // ease-out cubic at half time
    EXPECT_LT(opacity(old), 0.5);              // ease-in: the old step is mostly gone
    EXPECT_GT(opacity(old), 0.0);
    EXPECT_LT(input->y(), int(std::lround(0.04 * input->height())));
    // Reaching the end removes the opacity effect and the offset, so the finished step is drawn
    // plainly in its final place.
    step->setCurrentTime(200);
    EXPECT_EQ(input->graphicsEffect(), nullptr);
    EXPECT_EQ(input->y(), 0);
    // The old step may disappear in a later event loop turn, so its removal is awaited, not
    // checked at once.
    EXPECT_TRUE(waitUntil([&] { return view()->outgoingStep() == nullptr; }));
    EXPECT_TRUE(waitUntil([&] {
        return inputTile->mapTo(input, QPoint()).x() < input->findChild<QLabel*>("paletteBreadcrumb")->mapTo(input, QPoint()).x();
    }));
    // The chip is as high as its text and stands level with the tile, whatever the row's height.
    auto* chip = input->findChild<QLabel*>("paletteBreadcrumb");
    EXPECT_EQ(chip->height(), chip->sizeHint().height());
    // One pixel of tolerance covers centres that fall between pixels when the heights differ in
    // parity.
    EXPECT_NEAR(chip->geometry().center().y(), inputTile->geometry().center().y(), 1);
}

// Typed Latin text must follow the interface's direction: in Arabic the line starts at the right
// edge even though its letters run left to right.
TEST_F(PaletteTest, ALatinQueryStartsAtTheFieldsStartEdgeInEitherLanguage) {
    for (const GalleryCase& c : {GalleryCase{false, "en"}, GalleryCase{false, "ar"}})
        for (const char* step : {"list", "input"}) {
            start(DeviceMode::store, 1400, c);
            if (QString::fromLatin1(step) == "input") {
                key(Qt::Key_Return);
                ASSERT_TRUE(waitUntil([this] { return view()->inputView() != nullptr; }));
            }
            // Short texts keep the caret near the edge where the line starts; a long one could
            // carry it past the middle and the check would say nothing.
            type(QString::fromLatin1(QString::fromLatin1(step) == "input" ? "12" : "ord"));
            // The caret after the typed text stands in the half of the field where the line starts.
            QLineEdit* f = field();
            // The caret is read through the input method query, which reports its rectangle in the
            // field's own coordinates.
            const int caret = f->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            const std::string where = std::string(step) + " " + c.language + " caret " + std::to_string(caret) + " of " +
                                      std::to_string(f->width());
            if (c.arabic()) EXPECT_GT(caret, f->width() / 2) << where;
            else EXPECT_LT(caret, f->width() / 2) << where;
        }
}

TEST_F(PaletteTest, TheBottomBarRunsFromTheStartEdgeWithTheSameTextsInEitherLanguage) {
    for (const GalleryCase& c : {GalleryCase{false, "en"}, GalleryCase{false, "ar"}})
        for (const char* step : {"list", "input"}) {
            start(DeviceMode::store, 1400, c);
            QWidget* shown = view()->listView();
            if (QString::fromLatin1(step) == "input") {
                key(Qt::Key_Return);
                // Also waits for the step being left to go, so the bar is measured after the
                // switch has ended.
                ASSERT_TRUE(waitUntil([this] { return view()->inputView() != nullptr && view()->outgoingStep() == nullptr; }));
                shown = view()->inputView();
            }
            auto* bar = test_support::firstChildOf<PaletteBottomBar>(shown);
            ASSERT_NE(bar, nullptr);
            const std::string where = std::string(step) + " " + c.language;
            // Reading order, start edge first: in Arabic it runs right to left.
            auto before = [&](QWidget* a, QWidget* b) {
                // Centres are mapped to the bar because the labels sit in different parents. In
                // Arabic the earlier item has the larger x.
                const int ax = a->mapTo(bar, a->rect().center()).x(), bx = b->mapTo(bar, b->rect().center()).x();
                return c.arabic() ? ax > bx : ax < bx;
            };
            auto* jump = bar->findChild<QWidget*>("paletteJump");
            auto* esc = bar->findChild<QLabel*>("paletteEscHint");
            ASSERT_NE(jump, nullptr);
            ASSERT_NE(esc, nullptr);
            EXPECT_EQ(esc->text(), "esc to close") << where;
            EXPECT_TRUE(before(jump, esc)) << where;
            const QList<QLabel*> jumpTexts = jump->findChildren<QLabel*>();
            ASSERT_EQ(jumpTexts.size(), 2);
            EXPECT_EQ(jumpTexts[0]->text(), "⏎") << where;
            EXPECT_EQ(jumpTexts[1]->text(), "Jump") << where;
            EXPECT_TRUE(before(jumpTexts[0], jumpTexts[1])) << where;
            auto* back = bar->findChild<QWidget*>("paletteBack");
            // The way back to the commands belongs to the input step alone; the list step must not
            // have it.
            EXPECT_EQ(back != nullptr, QString::fromLatin1(step) == "input") << where;
            if (back) {
                EXPECT_TRUE(before(jump, back)) << where;
                EXPECT_TRUE(before(back, esc)) << where;
                const QList<QLabel*> backTexts = back->findChildren<QLabel*>();
                // Two key labels come before the word, so index 2 is "Commands"; child order and
                // position on screen are both checked.
                ASSERT_EQ(backTexts.size(), 3);
                EXPECT_EQ(backTexts[2]->text(), "Commands") << where;
                EXPECT_TRUE(before(backTexts[0], backTexts[1]) && before(backTexts[1], backTexts[2])) << where;
            }
        }
}

// Takes a picture of each scene at two widths in each gallery case, saves it, and checks the
// dialog for display problems.
TEST_F(PaletteTest, Gallery) {
    const QStringList data{"⏎", "Jump", "Ctrl", "↩", "Commands", "esc to close", "/", "12", "ORDERS"};
    for (int width : {1400, 919})
        for (const GalleryCase& c : allGalleryCases())
            for (const char* scene : {"list", "input", "verifying", "toast"}) {
                // The orders source is shared by all rounds and start() does not reset it, so each
                // round sets it up again.
                orders->delay = 100ms;
                orders->failure.reset();
                orders->empty = true;
                start(DeviceMode::store, width, c);
                if (QString::fromLatin1(scene) != "list") {
                    key(Qt::Key_Return);
                    ASSERT_TRUE(waitUntil([this] { return view()->inputView() != nullptr; }));
                    type("12");
                }
                // The clock is not moved after this Enter, so the lookup is still pending when the
                // picture is taken.
                if (QString::fromLatin1(scene) == "verifying") key(Qt::Key_Return);
                if (QString::fromLatin1(scene) == "toast") {
                    key(Qt::Key_Return);
                    settle(150ms);
                    ASSERT_TRUE(waitUntil([this] { return !toasts().isEmpty(); }));
                    ASSERT_TRUE(waitUntil([] {  // the toast's slide-in, if any, has ended
                        for (auto* a : GlobalSearchModal::current()->findChildren<QAbstractAnimation*>())
                            if (a->state() == QAbstractAnimation::Running) return false;
                        return true;
                    }));
                }
                QDialog* dialog = GlobalSearchModal::current();
                const QString stem = QStringLiteral("palette_%1_%2").arg(QString::fromLatin1(scene)).arg(width);
                // The picture is saved before the check, so it is there to look at when the check
                // reports problems.
                dialog->grab().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), stem));
                const QStringList problems = test_support::galleryProblems(*dialog, c.picture(data));
                EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << " " << c.language << (c.dark ? " dark" : " light")
                                                << "\n" << problems.join('\n').toStdString();
                // In the verifying scene a lookup is still waiting. One second is ten times its
                // delay, so it finishes before the next start() deletes the dialog.
                settle(1s);
            }
}

}  // namespace
