/*
 * Takes pictures of the tasks page and the task details page in each gallery case, checks every
 * window for display problems and saves it as an image. Each test builds its own world and themed
 * window, then brings the page into one state after another by changing the scripted answer,
 * asking the bloc to load again and waiting for the page to show the result. A picture is taken
 * after such a wait, because an earlier one would show the previous state.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "features/task_management/view/pages/task_details_page.h"
#include "features/task_management/view/pages/task_list_section.h"
#include "features/task_management/view/pages/tasks_page.h"
#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/task_screens_world.h"
#include "features/task_management/view/widget/details_widgets/task_details_section_card.h"
#include "support/answer_hold.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"

using namespace tasks_test;

namespace {

class TasksGalleryTest : public ::testing::TestWithParam<GalleryCase> {
protected:
    // Checks the window and then saves it. Problems are reported without stopping, so the picture
    // that shows them is still written. A failed ASSERT leaves only this helper, and the calling
    // test goes on.
    void shoot(QWidget& window, const GalleryCase& c, const QString& stem) {
        ASSERT_TRUE(test_support::drainPostedEvents());
        // Texts that come from the test data and not from the interface are handed to the check
        // together with the case.
        const QStringList data{"Task 1", "Task 2", "Task 3", "About 1", "About 2", "About 3", "Someone", "General", "high",
                               "Hello", "Ali", "Sara"};
        const QStringList problems = test_support::galleryProblems(window, c.picture(data));
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/tasks"), stem);
        ASSERT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
    }
    QList<TaskFields> three() {
        QList<TaskFields> out;
        for (int i = 1; i <= 3; ++i) {
            TaskFields t;
            t.id = i;
            // Only the second task gets a due date, so one list shows rows with and without it.
            t.due = i == 2 ? QStringLiteral("2026-02-10") : QString();
            out << t;
        }
        return out;
    }
};

TEST_P(TasksGalleryTest, TheTasksPageInItsStates) {
    const GalleryCase c = GetParam();
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    TaskScreensWorld w;
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    for (const int width : {919, 1400}) {
        // The answers are set before the page exists, so its first load already finds the three
        // tasks.
        w.answerLists(three(), {}, {});
        auto* session = new AppSessionScope(w.tasks.world.session.get(), nullptr, &themed.scope());
        auto* page = new TasksPage(w.services);
        session->setChild(page);
        themed.scope().setChild(session);
        themed.window().resize(width, width >= 920 ? 1400 : 860);
        themed.window().show();
        // The lambda below may run while the page is going away; a guarded pointer turns null when
        // the page is deleted, and the part then reads as an empty string.
        QPointer<TasksPage> held(page);
        auto part = [held] { return held && held->section(TaskTab::assigned) ? held->section(TaskTab::assigned)->shownPart() : QString(); };
        ASSERT_TRUE(test_support::waitUntil([&] { return part() == u"list"; }));
        if (width >= 920) {
            // From 920 on, a task becomes selected without a click. Waiting for it keeps the
            // picture from being taken too early.
            ASSERT_TRUE(test_support::waitUntil([&] { return w.tasks.bloc->state().selectedTask.has_value(); }));
        }
        shoot(themed.window(), c, QStringLiteral("tasks_page_list_%1").arg(width));

        // Empty, then failed.
        w.tasks.world.server.on("GET", "/api/tasks-user-list", answer(200, tasksPage({})));
        w.tasks.bloc->add(GetUserTasks{std::nullopt, false, true});
        // An empty list still reports "list", the same part as before the reload, so the bloc's
        // own list has to be checked too.
        ASSERT_TRUE(test_support::waitUntil([&] { return part() == u"list" && w.tasks.bloc->taskList(TaskTab::assigned).isEmpty(); }));
        shoot(themed.window(), c, QStringLiteral("tasks_page_empty_%1").arg(width));
        w.tasks.world.server.on("GET", "/api/tasks-user-list",
                                answer(500, json(QJsonObject{{"message", QJsonObject{{"en", "The server is down"}, {"ar", "الخادم متوقف"}}}})));
        w.tasks.bloc->add(GetUserTasks{std::nullopt, false, true});
        ASSERT_TRUE(test_support::waitUntil([&] { return part() == u"error"; }));
        shoot(themed.window(), c, QStringLiteral("tasks_page_error_%1").arg(width));
        // Loading: the answer waits while the picture is taken, then lands before the next width.
        auto hold = std::make_shared<test_support::AnswerHold>();
        LoopbackHttpServer::Response slow = answer(200, tasksPage(three()));
        slow.hold = hold;
        w.tasks.world.server.on("GET", "/api/tasks-user-list", slow);
        w.tasks.bloc->add(GetUserTasks{std::nullopt, false, true});
        // Both conditions are needed: the page shows its loading look, and the server really holds
        // one request that the release can answer.
        ASSERT_TRUE(test_support::waitUntil([&] { return part() == u"loading" && hold->holding() == 1; }));
        shoot(themed.window(), c, QStringLiteral("tasks_page_loading_%1").arg(width));
        hold->release();
        ASSERT_TRUE(test_support::waitUntil([&] { return part() == u"list"; }));
        // The session is detached from the scope before it is deleted, so the scope is not left
        // with a deleted child.
        themed.scope().setChild(nullptr);
        delete session;
        // The bloc outlives the page and serves the next width as well, so its initial event is
        // sent again and awaited first.
        w.tasks.bloc->add(TasksInitialEvent{});
        ASSERT_TRUE(test_support::waitUntil([&] { return isLoaded(w.tasks.bloc->state().taskDropdowns); }));
    }
}

TEST_P(TasksGalleryTest, TheDetailsAsPageAndPane) {
    const GalleryCase c = GetParam();
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    TaskScreensWorld w;
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    TaskFields fields;
    fields.due = QStringLiteral("2026-02-10");
    fields.comments = QJsonArray{commentJson(1), commentJson(2)};
    w.tasks.bloc->add(SelectedSection{TaskTab::leader});
    w.tasks.bloc->add(SelectTask{entity(fields), false, false});
    ASSERT_TRUE(w.tasks.waitFor([](const TasksFeaturesState& s) { return isLoaded(s.taskSelection); }));
    // Both looks show the one task selected above. The window is 919 wide for the page but 480 for
    // the pane, whose 1400 is not used as a size.
    for (const auto& [width, embedded] : {std::pair{919, false}, std::pair{1400, true}}) {
        auto* session = new AppSessionScope(w.tasks.world.session.get(), nullptr, &themed.scope());
        auto* page = new TaskDetailsPage(w.services, embedded);
        session->setChild(page);
        themed.scope().setChild(session);
        themed.window().resize(embedded ? 480 : width, 1600);
        themed.window().show();
        ASSERT_TRUE(test_support::waitUntil([&] { return page->shownPart() == u"loaded"; }));
        shoot(themed.window(), c, QStringLiteral("task_details_%1").arg(embedded ? "pane" : "page"));
        page->section(TaskDetailsPage::Section::details)->toggle();
        page->section(TaskDetailsPage::Section::general)->toggle();
        // Toggling starts slides, and the collapsed picture must show their end.
        test_support::finishAnimations(*page);
        ASSERT_TRUE(test_support::drainPostedEvents());
        shoot(themed.window(), c, QStringLiteral("task_details_collapsed_%1").arg(embedded ? "pane" : "page"));
        themed.scope().setChild(nullptr);
        delete session;
    }
}

// Each case is named by theme and language, for example "dark_ar", so a failing test tells which
// look to open.
INSTANTIATE_TEST_SUITE_P(AllCases, TasksGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
