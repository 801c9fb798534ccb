/*
 * Opens the tasks page in a window against scripted HTTP answers and checks what it shows and
 * which requests it sends. A test scripts the server, opens the page at a chosen width, waits for
 * the bloc's state or the list section to settle, then acts through widgets or bloc events and
 * compares request counts. The width picks the layout: 920 gives two panes, 919 gives one. Answers
 * are registered before the page opens, because opening it starts the first requests. Delays run
 * on a clock that the tests advance by hand.
 */
#include <gtest/gtest.h>

#include <QListView>
#include <QScrollBar>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "features/task_management/view/pages/task_details_pane.h"
#include "features/task_management/view/pages/task_list_section.h"
#include "features/task_management/view/pages/tasks_page.h"
#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/task_screens_world.h"
#include "features/task_management/view/widget/task_status_filter_chip.h"
#include "features/task_management/view/widget/task_tab_bar.h"
#include "features/task_management/view/widget/tasks_view.h"
#include "ui_kit/widgets/app_pagination_scroll_controller.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"

using namespace tasks_test;
using namespace std::chrono_literals;

namespace {

// Ids count up from first, so tasksFrom(5, 2) gives tasks 5 and 6, and a count of zero gives an
// empty list. Everything but the id keeps the defaults of TaskFields.
QList<TaskFields> tasksFrom(int first, int count) {
    QList<TaskFields> out;
    for (int i = 0; i < count; ++i) {
        TaskFields t;
        t.id = first + i;
        out << t;
    }
    return out;
}

class TasksPageTest : public ::testing::Test {
protected:
    TaskScreensWorld w;
    // Next pages of My Tasks (the landing's own short list aside).
    std::size_t nextPages() const {
        // A running total over the whole test: it is never reset, so a later step expects 2 where
        // an earlier one expected 1. First pages carry no cursor in their query and are left out.
        std::size_t n = 0;
        for (const auto& r : w.tasks.requestsTo("/api/tasks-user-list")) n += r.query.contains("cursor=") ? 1 : 0;
        return n;
    }
    TasksPage* open(int width, int height = 800) {
        auto* page = new TasksPage(w.services);
        return w.place(page, width, height);
    }
    bool loaded(TaskTab tab) {
        return test_support::waitUntil([&] {
            const TasksFeaturesState& s = w.tasks.bloc->state();
            // The state is read again on each poll, since every event may replace it. A tab that
            // is neither assigned nor reporter falls through to the team list.
            const TasksState& part = tab == TaskTab::assigned ? s.userTasks : tab == TaskTab::reporter ? s.reporterTasks : s.teamTasks;
            return isLoaded(part);
        });
    }
};

TEST_F(TasksPageTest, TheTeamTabAndItsRequestFollowTheTeamRight) {
    w.answerLists(tasksFrom(1, 2), tasksFrom(10, 1), tasksFrom(20, 1));
    TasksPage* page = open(919);
    ASSERT_TRUE(loaded(TaskTab::assigned) && loaded(TaskTab::reporter));
    // Settling gives a stray team request time to arrive before the count of zero is taken.
    w.settle();
    EXPECT_EQ(page->tabCount(), 2);
    EXPECT_EQ(page->tabBar()->entries().size(), 2u);
    EXPECT_EQ(w.requests("/api/tasks-team-list"), 0u);

    // Granted while the page is open: a third tab and one request.
    w.grant({QStringLiteral("manage my team tasks")});
    ASSERT_TRUE(test_support::waitUntil([&] { return page->tabCount() == 3; }));
    ASSERT_TRUE(loaded(TaskTab::leader));
    // The second grant keeps the first right and adds another one that also concerns the team. The
    // tab must not appear twice, and the request count must stay at the 1 reached by the first
    // grant.
    w.grant({QStringLiteral("manage my team tasks"), QStringLiteral("manage all tasks")});
    w.settle();
    EXPECT_EQ(page->tabBar()->entries().size(), 3u);
    EXPECT_EQ(w.requests("/api/tasks-team-list"), 1u);

    // A tab change tells the holder and reloads nothing.
    const std::size_t before = w.requests("/api/tasks-user-list") + w.requests("/api/tasks-reporter-list");
    page->tabBar()->entries()[1]->click();
    ASSERT_TRUE(test_support::waitUntil([&] { return w.tasks.bloc->currentTab() == TaskTab::reporter; }));
    // The two lists are counted as one sum, so a reload of either the tab being left or the tab
    // being entered would show here.
    EXPECT_EQ(w.requests("/api/tasks-user-list") + w.requests("/api/tasks-reporter-list"), before);
}

TEST_F(TasksPageTest, WideOpensTheFirstTaskInThePaneAndNarrowPushesTheDetails) {
    w.answerLists(tasksFrom(1, 3));
    TasksPage* page = open(920);
    ASSERT_TRUE(loaded(TaskTab::assigned));
    ASSERT_TRUE(page->isTwoPane());
    // Nothing was clicked: in the wide layout the page itself selects the first task of the list,
    // here id 1.
    ASSERT_TRUE(test_support::waitUntil([&] {
        return w.tasks.bloc->state().selectedTask && w.tasks.bloc->state().selectedTask->id == 1;
    }));
    TaskListSection* mine = page->section(TaskTab::assigned);
    // The details page follows the selection with a delay, so the test waits for it before reading
    // its object name.
    ASSERT_TRUE(test_support::waitUntil([&] { return mine->detailsPane()->page() != nullptr; }));
    EXPECT_EQ(mine->detailsPane()->page()->objectName(), QStringLiteral("task-detail-1"));

    // The list empties: the selection is cleared and the pane reads "No Tasks Available".
    w.tasks.world.server.on("GET", "/api/tasks-user-list", answer(200, tasksPage({})));
    // The second field is the next-page flag. With false the first page is asked again, and its
    // empty answer replaces the three tasks.
    w.tasks.bloc->add(GetUserTasks{std::nullopt, false, true});
    ASSERT_TRUE(test_support::waitUntil([&] { return !w.tasks.bloc->state().selectedTask && mine->detailsPane()->showsEmpty(); }));
    EXPECT_TRUE(mine->view()->showsEmpty());
    EXPECT_EQ(mine->view()->emptyText()->text(), QStringLiteral("No Tasks Available"));

    // At 919 a tap selects the task and pushes the details route.
    w.tasks.world.server.on("GET", "/api/tasks-user-list", answer(200, tasksPage(tasksFrom(5, 2))));
    // One pixel below the 920 used above is enough to leave the two-pane layout.
    w.window->resize(919, 800);
    w.settle();
    ASSERT_FALSE(page->isTwoPane());
    w.tasks.bloc->add(GetUserTasks{std::nullopt, false, true});
    // Fetched again after the layout change, so the test does not depend on the earlier section
    // object still being the one in use.
    mine = page->section(TaskTab::assigned);
    ASSERT_TRUE(test_support::waitUntil([&] { return mine->shownPart() == u"list" && mine->view()->model()->tasks().size() == 2; }));
    w.settle();
    // Index 1 is the second card. The list now holds ids 5 and 6, so the tap must select task 6.
    const QRect second = mine->view()->cardRect(1);
    // A list view receives its mouse events on the viewport, so the click is sent there and not to
    // the view itself.
    QTest::mouseClick(mine->view()->list()->viewport(), Qt::LeftButton, {}, second.center() + QPoint(0, -10));
    EXPECT_EQ(w.detailPushes, 1);
    ASSERT_TRUE(test_support::waitUntil([&] { return w.tasks.bloc->state().selectedTask && w.tasks.bloc->state().selectedTask->id == 6; }));
}

TEST_F(TasksPageTest, PagingAsksOncePerDelayAndAShortRefilteredListAsksWithoutAScroll) {
    w.answerLists(tasksFrom(1, 30), {}, {}, QStringLiteral("c2"));
    TasksPage* page = open(919, 700);
    ASSERT_TRUE(loaded(TaskTab::assigned));
    TaskListSection* mine = page->section(TaskTab::assigned);
    ASSERT_TRUE(test_support::waitUntil([&] { return mine->shownPart() == u"list"; }));
    w.settle();
    QScrollBar* bar = mine->view()->list()->verticalScrollBar();
    // The range has to be well above 150, so that the step up below really leaves the bottom
    // instead of being clamped at the top.
    ASSERT_GT(bar->maximum(), 200);
    ASSERT_EQ(nextPages(), 0u);
    // Two bottom hits within 500 ms: one next-page event.
    bar->setValue(bar->maximum());
    // Setting a scroll bar to the value it already has signals nothing. Moving 150 px up first
    // makes the next line a second real arrival at the bottom.
    bar->setValue(bar->maximum() - 150);
    bar->setValue(bar->maximum());
    w.tasks.clock.advance(499ms);
    w.settle();
    EXPECT_EQ(nextPages(), 0u);
    // 499 ms plus this 1 ms make the full 500 ms delay, and only now may the request go out.
    w.tasks.clock.advance(1ms);
    ASSERT_TRUE(test_support::waitUntil([&] { return nextPages() == 1; }));
    // Another full delay passes without a scroll. Had the second bottom hit queued its own
    // request, it would be sent here and the count would be 2.
    w.tasks.clock.advance(600ms);
    w.settle();
    EXPECT_EQ(nextPages(), 1u);

    // A status chip refilters to 3 tasks with more pages: page 2 is asked without a scroll.
    w.tasks.world.server.on("GET", "/api/tasks-user-list", answer(200, tasksPage(tasksFrom(100, 3), QStringLiteral("n2"))));
    ASSERT_TRUE(test_support::waitUntil([&] { return mine->shownPart() == u"list"; }));
    // Picks To Do while only "all" was chosen, as a tap on that chip would. The bloc then reloads
    // the list with the new filter.
    w.tasks.bloc->add(UpdateFilter{*TaskStatusFilters::filterForChoice(TaskStatusEnum::toDo, {TaskStatusEnum::all}), false, false});
    ASSERT_TRUE(test_support::waitUntil([&] { return mine->view()->model()->tasks().size() == 3; }));
    w.settle();
    // The request made without a scroll waits for the same 500 ms delay as one made by scrolling.
    w.tasks.clock.advance(500ms);
    ASSERT_TRUE(test_support::waitUntil([&] { return nextPages() == 2; }));
    bool second = false;
    // A total of 2 could also come from a leftover request with the old cursor c2. Finding n2
    // proves that the page follows the refiltered list.
    for (const auto& r : w.tasks.requestsTo("/api/tasks-user-list")) second |= r.query.contains("cursor=n2");
    EXPECT_TRUE(second);
}

// A pull past the top of the cards reloads the tab's first page, once per pull.
TEST_F(TasksPageTest, APullPastTheTopReloadsTheFirstPageOnce) {
    w.answerLists(tasksFrom(1, 5), {}, {});
    TasksPage* page = open(919, 700);
    ASSERT_TRUE(loaded(TaskTab::assigned));
    TaskListSection* mine = page->section(TaskTab::assigned);
    ASSERT_TRUE(test_support::waitUntil([&] { return mine->shownPart() == u"list"; }));
    const std::size_t before = w.requests("/api/tasks-user-list");
    QWidget* viewport = mine->view()->list()->viewport();
    for (int step = 0; step < 4; ++step) {  // the wheel turned on up at the top: 160 px of pull
        const QPointF at(20, 20);
        // The pixel delta is left empty and the angle delta is 120, one notch of an ordinary mouse
        // wheel. At 160 px for four notches, each adds 40 px of pull.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    ASSERT_TRUE(test_support::waitUntil([&] { return w.requests("/api/tasks-user-list") == before + 1; }));
    w.settle();
    // Checked again after settling: a reload for each notch would have pushed the count further
    // than one.
    EXPECT_EQ(w.requests("/api/tasks-user-list"), before + 1);
    EXPECT_EQ(nextPages(), 0u);
}

TEST_F(TasksPageTest, BackGoesToTheLandingAndAFailedListOffersRetry) {
    // This answer stays in place for later requests, so the retry below fails as well. The test
    // only counts that it was sent.
    w.tasks.world.server.on("GET", "/api/tasks-user-list",
                            answer(500, json(QJsonObject{{"message", QJsonObject{{"en", "Broken"}, {"ar", "معطل"}}}})));
    w.tasks.world.server.on("GET", "/api/tasks-reporter-list", answer(200, tasksPage({})));
    TasksPage* page = open(919);
    TaskListSection* mine = page->section(TaskTab::assigned);
    ASSERT_TRUE(test_support::waitUntil([&] { return mine->shownPart() == u"error"; }));
    auto* feedback = mine->findChild<AppFeedbackState*>(QStringLiteral("tasksError"));
    ASSERT_NE(feedback, nullptr);
    EXPECT_NE(feedback->retryLink(), nullptr);
    // The answer carries the message in two languages, and the page shows the English one.
    EXPECT_EQ(feedback->messageText()->text(), QStringLiteral("Broken"));
    const std::size_t before = w.requests("/api/tasks-user-list");
    // Calls the section's fetch directly instead of clicking the link. One call must give exactly
    // one new request.
    mine->fetch();
    ASSERT_TRUE(test_support::waitUntil([&] { return w.requests("/api/tasks-user-list") == before + 1; }));
    page->services().goLanding();
    EXPECT_EQ(w.landings, 1);
}

}  // namespace
